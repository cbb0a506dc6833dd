// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/context.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

// True for an empty list too, so an item with no points is kept and only a non-finite coordinate
// removes it.
bool allFinite(const std::vector<Point>& pts)
{
    return std::all_of(pts.begin(), pts.end(), [](Point p) { return finite(p); });
}

// Nothing that is not finite reaches a painter.
void dropNonFinite(Drawing& d)
{
    std::erase_if(d.polygons, [](const Polygon& p) { return !allFinite(p.points); });
    std::erase_if(d.lines, [](const Polyline& l) { return !allFinite(l.points); });
    std::erase_if(d.circles, [](const Circle& c) { return !finite(c.centre) || !std::isfinite(c.radius); });
    std::erase_if(d.arrows, [](const Arrow& a) { return !finite(a.tail) || !finite(a.head); });
    std::erase_if(d.arcs, [](const Arc& a) {
        return !finite(a.centre) || !std::isfinite(a.radius) || !std::isfinite(a.startAngle) || !std::isfinite(a.sweep);
    });
    std::erase_if(d.labels, [](const Label& l) { return !finite(l.at) || !std::isfinite(l.height); });
}

}  // namespace

Context::Context(const Structure& s, double u, const Box& area)
    : structure(s), placer(area, 1.5 * u), unit(u), text(u * kTextOfUnit)
{
    drawing.unit = u;
    drawing.headLength = u * kHeadOfUnit;
    drawing.lineWidth = u * 0.08;
}

// Members go into the placer before anything else is asked for, so every later label keeps clear
// of them; supports are drawn after the members.
Context::Context(const Structure& s, Ink memberInk) : Context(s, symbolUnit(s), labelArea(s))
{
    members(memberInk);
    supports();
}

void Context::ask(const std::string& str, TextStyle style, std::vector<Point> centres, Point anchor, int prio,
                  double height)
{
    // A request with no candidate place or no text is dropped without trace.
    if (centres.empty() || str.empty())
        return;
    // Only the more important labels may move off with a leader line.
    requests.push_back({str, style, height > 0 ? height : text, std::move(centres), anchor, prio, prio <= 1});
}

// The first candidate sits out along `out` by a gap of 0.3 h plus the label's reach, shifted along
// by lean times its reach; the rest go 1.2 h further either way along, a line (1.1 h) or two
// further out, or to the opposite side.
std::array<Point, 10> Context::around(const std::string& str, Point p, Point out, Point along, double lean,
                                      double height) const
{
    const double h = height > 0 ? height : text;
    const double w = textWidth(str, h);
    const double gap = 0.3 * h;
    const double o = gap + reach(out, w, h);
    const double a = reach(along, w, h);
    return {
        p + out * o + along * (lean * a),
        p + out * o + along * (lean * (a + 1.2 * h) + (lean == 0 ? 1.2 * h : 0)),
        p + out * o + along * (-lean * a + (lean == 0 ? -1.2 * h : 0)),
        p + out * (o + 1.1 * h) + along * (lean * a),
        p + out * (-o) + along * (lean * a),
        p + out * (o + 2.2 * h) + along * (lean * a),
        // Farther off, for crowded corners.
        p + out * (o + 1.1 * h) + along * (lean * (a + 1.2 * h) + (lean == 0 ? 1.2 * h : 0)),
        p + out * (o + 1.1 * h) + along * (-lean * a + (lean == 0 ? -1.2 * h : 0)),
        p + out * o + along * (lean * (a + 2.4 * h) + (lean == 0 ? 2.4 * h : 0)),
        p + out * o + along * (-lean * (a + 1.2 * h) + (lean == 0 ? -2.4 * h : 0)),
    };
}

void Context::members(Ink ink)
{
    for (const Member& m : structure.members) {
        line({m.start, m.end}, ink);
        placer.addSegment(m.start, m.end);
    }
}

void Context::numbers(int nodePriority, int memberPriority)
{
    const double u = unit;
    for (const Node& n : structure.nodes) {
        // Nodes numbered 0, and nodes at no finite place, get no number.
        if (n.number == 0 || !finite(n.at))
            continue;
        const std::string s = std::to_string(n.number);
        const double h = text;
        std::vector<Point> c;
        // Eight directions, diagonals first, each of unit length (0.7071 is about 1/√2), so every
        // candidate lies 0.4 u beyond the label's reach from the node.
        for (Point dir : {Point{0.7071, 0.7071}, Point{-0.7071, 0.7071}, Point{0.7071, -0.7071},
                          Point{-0.7071, -0.7071}, Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
            c.push_back(n.at + dir * (0.4 * u + reach(dir, textWidth(s, h), h)));
        ask(s, TextStyle::NodeNumber, std::move(c), n.at, nodePriority);
    }
    for (const Member& m : structure.members) {
        if (m.number == 0)
            continue;
        const std::string s = std::to_string(m.number);
        const Point t = unitOf(m.end - m.start);
        const Point n = perp(t);
        const Point mid = (m.start + m.end) * 0.5;
        std::vector<Point> c;
        // Ten candidates: the member's middle, then 1.5 u and 3 u either way along it, each on
        // both sides; the reach is taken of a box 0.3 u wider and 1.2 times as high as the text.
        for (double lean : {0.0, 1.5, -1.5, 3.0, -3.0}) {
            const Point p = mid + t * (lean * u);
            for (double side : {1.0, -1.0})
                c.push_back(p + n * (side * (0.35 * u + reach(n, textWidth(s, text) + 0.3 * u, text * 1.2))));
        }
        ask(s, TextStyle::MemberNumber, std::move(c), mid, memberPriority);
    }
}

Drawing Context::finish()
{
    const PlacementOutcome placed = placeLabels(placer, std::move(requests), kGapOfText * text, drawing);
    // The note about omitted values depends on how many labels found no place, so the labels are
    // placed first; the note goes after any footnotes already written.
    if (placed.omittedValues > 0)
        footnotes.push_back(kOmittedNote);
    if (!footnotes.empty() || !header.empty()) {
        // Header and footnotes are set against the lines and placed labels only: with text 1 and a
        // bottom at 0, footnotes stand at y = -0.8, -2.2, -3.6.
        Box b = emptyBox();
        for (const auto& l : drawing.lines)
            for (const auto& q : l.points)
                extend(b, q);
        for (const auto& l : drawing.labels)
            extend(b, labelBox(l));
        if (b.empty())
            b = {0, 0, 1, 1};
        if (!header.empty())
            drawing.labels.push_back({{b.left, b.top + 0.8 * text}, header, Anchor::BottomLeft, text, TextStyle::Note});
        double y = b.bottom - 0.8 * text;
        for (const std::string& f : footnotes) {
            drawing.labels.push_back({{b.left, y}, f, Anchor::TopLeft, text, TextStyle::Note});
            y -= 1.4 * text;
        }
    }
    // Non-finite items go before the bounds are taken, so the bounds stay finite; circles and arcs
    // count with their full square, whatever the sweep.
    dropNonFinite(drawing);
    Box b = emptyBox();
    for (const auto& p : drawing.polygons)
        for (const auto& q : p.points)
            extend(b, q);
    for (const auto& l : drawing.lines)
        for (const auto& q : l.points)
            extend(b, q);
    for (const auto& c : drawing.circles) {
        extend(b, c.centre - Point{c.radius, c.radius});
        extend(b, c.centre + Point{c.radius, c.radius});
    }
    for (const auto& a : drawing.arrows) {
        extend(b, a.tail);
        extend(b, a.head);
    }
    for (const auto& a : drawing.arcs) {
        extend(b, a.centre - Point{a.radius, a.radius});
        extend(b, a.centre + Point{a.radius, a.radius});
    }
    for (const auto& l : drawing.labels)
        extend(b, labelBox(l));
    if (b.empty())
        b = {-1, -1, 1, 1};
    drawing.bounds = b;
    // The drawing is moved out, so finish() is the last call on a Context.
    return std::move(drawing);
}

}  // namespace drawing
