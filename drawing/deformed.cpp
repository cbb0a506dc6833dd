// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/context.h"

#include <algorithm>
#include <cmath>

namespace drawing {

// Displacements are magnified by one factor for the whole frame, taken from the structure's size
// and the largest finite displacement; the Options are not read.
Drawing drawDeformed(const Structure& structure, const std::vector<DeformedMember>& deformed, const Options&)
{
    if (!readable(structure))
        return unreadablePicture();
    Context cx(structure, Ink::Undeformed);
    double largest = 0;
    for (const DeformedMember& dm : deformed)
        for (const DeflectionPoint& p : dm.points)
            if (finite(p.d))
                largest = std::max(largest, length(p.d));
    const double factor = magnification(structureSize(structure), largest);
    for (const DeformedMember& dm : deformed) {
        // A member index past the structure's members is skipped, and a member with fewer than two
        // points draws nothing.
        if (dm.member >= structure.members.size())
            continue;
        const Member& m = structure.members[dm.member];
        std::vector<Point> pts;
        pts.reserve(dm.points.size());
        for (const DeflectionPoint& p : dm.points)
            pts.push_back(along(m, p.x) + p.d * factor);
        if (pts.size() >= 2)
            cx.line(std::move(pts), Ink::Deformed);
    }
    // The note goes above the picture's top-left corner.
    Box b = emptyBox();
    // The box spans the undeformed members and the deformed lines; the note is added straight to
    // the labels rather than asked for, so placement never moves it.
    for (const auto& l : cx.drawing.lines)
        for (const auto& q : l.points)
            extend(b, q);
    if (b.empty())
        b = {0, 0, 1, 1};
    // A frame that does not move has nothing to magnify.
    const std::string note = factor > 0 ? "放大系数 ×" + valueText(factor) : std::string("无变形");
    cx.drawing.labels.push_back({{b.left, b.top + 1.5 * cx.text}, note, Anchor::BottomLeft, cx.text, TextStyle::Note});
    return cx.finish();
}

}  // namespace drawing
