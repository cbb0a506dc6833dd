// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drawing under construction, shared by the build steps of drawing/: the
// picture's proportions, its lines and symbols, the labels asked for (placed
// together at the end, by priority) and the lines written under it. Internal
// to drawing/; no Qt.

#include "drawing/drawing.h"
#include "drawing/geometry.h"
#include "drawing/placement.h"

#include <array>
#include <numbers>
#include <string>
#include <vector>

namespace drawing {

// Picture proportions, as fractions of the structure's size or of the symbol unit.
inline constexpr double kUnitOfSize = 0.03;       // symbol unit against the structure's size
inline constexpr double kUnitOfMember = 0.25;     // ... and against the typical member length
inline constexpr double kDiagramOfSize = 0.15;    // largest diagram ordinate against the size
inline constexpr double kDiagramOfMember = 0.35;  // ... and against the typical member length
inline constexpr double kDeflectionOfSize = 0.1;  // largest drawn displacement against the size
inline constexpr double kTextOfUnit = 0.9;        // text height
inline constexpr double kNodeRadiusOfUnit = 0.16;
inline constexpr double kHeadOfUnit = 0.45;    // arrow head length
inline constexpr double kForceOfUnit = 3.0;    // length of a point-force arrow
inline constexpr double kLoadRowOfUnit = 2.0;  // longest arrow of a distributed load
inline constexpr double kCoupleOfUnit = 1.0;   // radius of a couple's arc
inline constexpr double kGapOfText = 1.0 / 3;  // least gap between two labels, of the text height

// The line written when values had no free place.
inline constexpr const char* kOmittedNote = "部分数值未显示";
// The line written when a load reached past its member's ends (its value marked *).
inline constexpr const char* kBeyondNote = "*荷载超出杆件长度，只画杆上部分";
// The line written instead of a picture whose structure has no readable scale.
inline constexpr const char* kUnreadableNote = "结构尺寸过大或相差悬殊，无法按可读比例绘制";

// Median member length (0 without members of usable length).
double typicalMemberLength(const Structure& s);
// Largest side of the structure's bounds (1 when it has none).
double structureSize(const Structure& s);
// The structure's bounds, or the unit box.
Box labelArea(const Structure& s);
// True when the structure can be drawn at a readable scale: finite bounds,
// and members not vanishingly short against its size.
bool readable(const Structure& s);
// The picture of a structure that cannot be drawn readably: one line saying so.
Drawing unreadablePicture();

struct Context {
    const Structure& structure;
    Drawing drawing;
    SpatialIndex placer;
    double unit;
    double text;
    // Height already taken by distributed loads on each side of each member
    // (+y' side, -y' side), so a second load is stacked on the first.
    std::vector<std::array<double, 2>> stacked;
    std::vector<LabelRequest> requests;
    std::vector<std::string> footnotes;  // written under the picture, in order
    std::string header;                  // written above the picture's top-left corner, labels placed
    int priority = 0;                    // of the labels asked for with place()
    bool beyondLoads = false;            // a load reached past its member's ends

    Context(const Structure& s, double u, const Box& area);
    // A picture of the structure at its own symbol size: its members in
    // `memberInk`, its supports, ties and hinges.
    Context(const Structure& s, Ink memberInk);

    // Asks for a centred label at the first of `centres` clear of everything,
    // belonging to `anchor` (a leader line goes there if it has to move).
    void ask(const std::string& str, TextStyle style, std::vector<Point> centres, Point anchor, int prio,
             double height = 0);

    // ask() with the current priority, belonging to the first candidate.
    template <class Candidates>
    void place(const std::string& str, TextStyle style, const Candidates& centres, double height = 0)
    {
        if (std::empty(centres) || str.empty())
            return;
        ask(str, style, std::vector<Point>(std::begin(centres), std::end(centres)), *std::begin(centres), priority,
            height);
    }

    // Candidate centres for a label of text `str` beside point `p`, pushed
    // out along `out` (unit), first leaning along `along` by `lean`.
    std::array<Point, 10> around(const std::string& str, Point p, Point out, Point along, double lean,
                                 double height = 0) const;

    void line(std::vector<Point> pts, Ink ink, bool dashed = false, bool closed = false)
    {
        drawing.lines.push_back({std::move(pts), ink, dashed, closed});
    }

    void members(Ink ink);
    void supports();
    // Asks for the node numbers and the boxed member numbers, each where there is room.
    void numbers(int nodePriority, int memberPriority);
    void arrow(Point tail, Point head, Ink ink = Ink::Load, bool both = false)
    {
        drawing.arrows.push_back({tail, head, ink, both});
    }
    void arc(Point centre, double radius, double start, double sweep, bool head = true)
    {
        drawing.arcs.push_back({centre, radius, start, sweep, Ink::Load, head});
    }
    // A couple as a curved arrow around p, counter-clockwise when ccw.
    void couple(Point p, bool ccw, double radius)
    {
        constexpr double kPi = std::numbers::pi;
        const double start = ccw ? -0.75 * kPi : 0.75 * kPi;
        arc(p, radius, start, ccw ? 1.5 * kPi : -1.5 * kPi);
    }

    // Places the labels asked for, writes the footnotes, leaves out anything
    // not finite, and sets the bounds.
    Drawing finish();
};

}  // namespace drawing
