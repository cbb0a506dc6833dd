// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/context.h"

#include <algorithm>
#include <cmath>

namespace drawing {

double typicalMemberLength(const Structure& s)
{
    std::vector<double> lengths;
    lengths.reserve(s.members.size());
    for (const Member& m : s.members) {
        const double l = length(m.end - m.start);
        if (l > 0 && std::isfinite(l))
            lengths.push_back(l);
    }
    if (lengths.empty())
        return 0;
    auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    return *mid;
}

double structureSize(const Structure& s)
{
    const Box b = structureBounds(s);
    const double size = b.empty() ? 0 : std::max(b.width(), b.height());
    return size > 0 && std::isfinite(size) ? size : 1;
}

Box labelArea(const Structure& s)
{
    Box b = structureBounds(s);
    return b.empty() ? Box{0, 0, 1, 1} : b;
}

bool readable(const Structure& s)
{
    const Box b = structureBounds(s);
    if (b.empty())
        return true;
    const double size = std::max(b.width(), b.height());
    // Coordinates so large that their differences overflow, or a frame whose
    // members are too short against its size to show.
    if (!std::isfinite(size) || size > 1e150
        || std::max({std::abs(b.left), std::abs(b.right), std::abs(b.top), std::abs(b.bottom)}) > 1e150)
        return false;
    const double typical = typicalMemberLength(s);
    return !(typical > 0) || size / typical < 1e7;
}

Drawing unreadablePicture()
{
    Drawing d;
    addLabel(d, {{0, 0}, kUnreadableNote, Anchor::BottomLeft, 1, TextStyle::Note});
    return d;
}

Box structureBounds(const Structure& s)
{
    Box b = emptyBox();
    for (const Member& m : s.members) {
        extend(b, m.start);
        extend(b, m.end);
    }
    for (const Node& n : s.nodes)
        extend(b, n.at);
    for (const Support& sp : s.supports)
        extend(b, sp.at);
    return b;
}

namespace {

// A length for the picture: a fraction of the structure's size, kept below
// another fraction of the typical member length; 1 when there is none.
double proportion(const Structure& s, double ofSize, double ofMember)
{
    double v = ofSize * structureSize(s);
    const double typical = typicalMemberLength(s);
    if (typical > 0)
        v = std::min(v, ofMember * typical);
    return v > 0 && std::isfinite(v) ? v : 1;
}

}  // namespace

double symbolUnit(const Structure& s) { return proportion(s, kUnitOfSize, kUnitOfMember); }

double diagramHeight(const Structure& s) { return proportion(s, kDiagramOfSize, kDiagramOfMember); }

double diagramScale(const Structure& s, const Diagram& diagram)
{
    double largest = 0;
    for (const MemberDiagram& md : diagram.members)
        for (const Station& st : md.stations)
            if (std::isfinite(st.value))
                largest = std::max(largest, std::abs(st.value));
    return largest > 0 ? diagramHeight(s) / largest : 0;
}

double magnification(double size, double largest)
{
    if (!(largest > 0) || !std::isfinite(largest) || !(size > 0) || !std::isfinite(size))
        return 0;
    const double raw = kDeflectionOfSize * size / largest;
    if (!std::isfinite(raw) || raw <= 0)
        return 0;
    // The round number (1, 2 or 5 times a power of ten) nearest to raw on a log scale.
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double best = decade;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (std::abs(std::log(f * decade / raw)) < std::abs(std::log(best / raw)))
            best = f * decade;
    }
    return best;
}

}  // namespace drawing
