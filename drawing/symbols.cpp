// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/context.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

void hatch(Context& cx, Point a, Point b, Point toGround)
{
    // Short strokes on the ground side of the line a-b.
    const double len = length(b - a);
    const int n = std::max(2, static_cast<int>(std::lround(len / (0.35 * cx.unit))));
    const Point g = unitOf(toGround, {0, -1});
    const Point t = unitOf(b - a);
    // Each stroke leans 0.45 units towards the ground and 0.35 units back along a-b, giving the
    // slanted hatch.
    const Point stroke = (g * 0.45 * cx.unit) + (t * (-0.35 * cx.unit));
    for (int i = 0; i <= n; ++i) {
        const Point p = a + (b - a) * (static_cast<double>(i) / n);
        cx.line({p, p + stroke}, Ink::Support);
    }
}

// An empty text falls back to the value's magnitude; the sign is shown by the symbol's direction
// instead.
std::string loadText(const std::string& text, double value) { return text.empty() ? valueText(std::abs(value)) : text; }

// The part of a load that lies on a member of length L, with its true
// intensities at the cut; `beyond` tells whether anything was cut off. A
// point load past an end is put at that end.
MemberLoad partOnMember(const MemberLoad& load, double L, bool& beyond)
{
    MemberLoad l = load;
    beyond = false;
    if (load.kind == MemberLoadKind::Distributed || load.kind == MemberLoadKind::AxialDistributed) {
        // Orders the ends so that from ≤ to, swapping the intensities with them so each stays with
        // its end.
        if (l.to < l.from) {
            std::swap(l.from, l.to);
            std::swap(l.value, l.value2);
        }
        const double a = l.from, b = l.to, wa = l.value, wb = l.value2;
        // w interpolates the intensity linearly between the original ends. The b > a test avoids
        // dividing by zero on a zero-length span.
        auto w = [&](double x) { return b > a ? wa + (wb - wa) * (x - a) / (b - a) : wa; };
        if (a < 0 || b > L) {
            beyond = true;
            l.from = std::clamp(a, 0.0, L);
            l.to = std::clamp(b, 0.0, L);
            // Only a transverse distributed load gets new intensities at its cut ends. Example:
            // from -1 to 3 with values 2 to 6 on L=2 gives w(x)=x+3, so the part 0..2 carries 3 to
            // 5. An axial distributed load keeps its values.
            if (load.kind == MemberLoadKind::Distributed) {
                l.value = w(l.from);
                l.value2 = w(l.to);
            }
        }
    } else if (l.from < 0 || l.from > L) {
        beyond = true;
        l.from = std::clamp(l.from, 0.0, L);
    }
    if (beyond && std::isfinite(l.from) && std::isfinite(l.to)) {
        const double big = load.kind == MemberLoadKind::Distributed ? std::max(std::abs(l.value), std::abs(l.value2))
                                                                    : std::abs(l.value);
        // A cut load's label gets a trailing "*". A transverse distributed load always shows its
        // largest remaining intensity, since a given text may describe the uncut load; other kinds
        // keep their own text if they have one.
        l.text = (load.text.empty() || load.kind == MemberLoadKind::Distributed ? valueText(big) : load.text) + "*";
    }
    return l;
}

void memberLoad(Context& cx, const MemberLoad& asked, bool values)
{
    // A member that memberAxes cannot resolve has its load skipped entirely.
    const auto axes = memberAxes(cx.structure, asked.member);
    if (!axes)
        return;
    bool beyond = false;
    const MemberLoad load = partOnMember(asked, axes->L, beyond);
    // Sets the flag that drawStructure reads after all loads to add one footnote.
    if (beyond)
        cx.beyondLoads = true;
    const Member& m = *axes->member;
    const Point t = axes->t, n = axes->n;
    const double u = cx.unit;
    switch (load.kind) {
    case MemberLoadKind::Force: {
        const Point p = along(m, load.from);
        const Point dir = n * (load.value < 0 ? -1.0 : 1.0);
        // The arrow's head touches the member, and its tail lies kForceOfUnit units out along the
        // member normal, on the side given by the value's sign.
        const Point tail = p - dir * (kForceOfUnit * u);
        cx.arrow(tail, p);
        // Each drawn piece goes into the placer, so labels placed later keep off it.
        cx.placer.addSegment(tail, p);
        if (values) {
            const std::string s = loadText(load.text, load.value);
            cx.place(s, TextStyle::LoadValue, cx.around(s, tail, dir * -1.0, t, 0));
        }
        break;
    }
    case MemberLoadKind::Distributed: {
        const double big = std::max(std::abs(load.value), std::abs(load.value2));
        if (!(big > 0) || !std::isfinite(big))
            break;
        const double x0 = load.from, x1 = load.to;
        const double span = std::abs(x1 - x0);
        // The count gives count+1 ordinates, one per unit of span and clamped to 1..20. Example: a
        // span of 7.4 units gives 7 intervals and 8 arrows.
        const int count = std::clamp(static_cast<int>(std::lround(span / u)), 1, 20);
        const double dominant = std::abs(load.value) >= std::abs(load.value2) ? load.value : load.value2;
        if (cx.stacked.size() < cx.structure.members.size())
            cx.stacked.resize(cx.structure.members.size(), {0.0, 0.0});
        // Per member and per side (0 for a negative dominant value, 1 otherwise), the distance at
        // which the next distributed load starts. Each load pushes it out by kLoadRowOfUnit+0.4
        // units, so several loads on one side draw as separate rows rather than over each other.
        double& stack = cx.stacked[load.member][dominant < 0 ? 0 : 1];
        const double base = stack;
        stack += kLoadRowOfUnit * u + 0.4 * u;
        std::vector<Point> outline;
        outline.reserve(static_cast<std::size_t>(count) + 1);
        Point farTail = along(m, x0);
        double farOrdinate = -1;
        for (int i = 0; i <= count; ++i) {
            const double f = static_cast<double>(i) / count;
            const double x = x0 + (x1 - x0) * f;
            const double w = load.value + (load.value2 - load.value) * f;
            const Point p = along(m, x);
            // Arrow length is proportional to |w|/big, so the largest ordinate is kLoadRowOfUnit
            // units long.
            const double len = kLoadRowOfUnit * u * std::abs(w) / big;
            const Point dir = n * (w < 0 ? -1.0 : 1.0);
            const bool sameSide = (w < 0) == (dominant < 0);
            // Only ordinates on the dominant side are pushed out by the stack offset; those of
            // opposite sign start at the member.
            const Point head = sameSide ? p - dir * base : p;
            const Point tail = head - dir * len;
            outline.push_back(tail);
            // Ordinates shorter than half an arrowhead are drawn as plain lines, and zero-length
            // ones are not drawn at all, though the outline still passes through their tails.
            if (len > 0.5 * cx.drawing.headLength)
                cx.arrow(tail, head);
            else if (len > 0)
                cx.line({tail, head}, Ink::Load);
            if (len > 0)
                cx.placer.addSegment(tail, head);
            // Strict `>` keeps the first of equally long ordinates. farTail is where a varying
            // load's label goes, at its largest end; a uniform load is labelled at the middle of
            // its outline.
            if (len > farOrdinate) {
                farOrdinate = len;
                farTail = tail;
            }
        }
        cx.line(outline, Ink::Load);
        for (std::size_t i = 1; i < outline.size(); ++i)
            cx.placer.addSegment(outline[i - 1], outline[i]);
        if (values) {
            const std::string s = load.text.empty() ? valueText(big) : load.text;
            const double sign =
                (std::abs(load.value) >= std::abs(load.value2) ? load.value : load.value2) < 0 ? -1.0 : 1.0;
            const Point mid = load.value == load.value2 ? (outline.front() + outline.back()) * 0.5 : farTail;
            cx.place(s, TextStyle::LoadValue, cx.around(s, mid, n * -sign, t, 0));
        }
        break;
    }
    case MemberLoadKind::Axial: {
        // Drawn half a unit off the member, so the arrow along the member's axis stays visible
        // beside it.
        const Point p = along(m, load.from) + n * (0.5 * u);
        const Point dir = t * (load.value < 0 ? -1.0 : 1.0);
        const Point tail = p - dir * (kForceOfUnit * 0.7 * u);
        cx.arrow(tail, p);
        cx.placer.addSegment(tail, p);
        if (values) {
            const std::string s = loadText(load.text, load.value);
            cx.place(s, TextStyle::LoadValue, cx.around(s, (tail + p) * 0.5, n, t, 0));
        }
        break;
    }
    case MemberLoadKind::AxialDistributed: {
        const double x0 = load.from, x1 = load.to;
        const double span = std::abs(x1 - x0);
        // One arrow per 1.2 units of span, clamped to 1..16, each centred in its step. Arrow
        // length is capped at 0.8 of a step so neighbours keep apart, and at 0.9 units. Example: a
        // span of 6 units gives 5 arrows 0.9 units long.
        const int count = std::clamp(static_cast<int>(std::lround(span / (1.2 * u))), 1, 16);
        const Point dir = t * (load.value < 0 ? -1.0 : 1.0);
        const Point off = n * (0.5 * u);
        const double step = span / count;
        const double head = std::min(0.8 * step, 0.9 * u);
        for (int i = 0; i < count; ++i) {
            const double xa = std::min(x0, x1) + step * (i + 0.5);
            const Point c = along(m, xa) + off;
            cx.arrow(c - dir * (head / 2), c + dir * (head / 2));
        }
        cx.line({along(m, x0) + off, along(m, x1) + off}, Ink::Load);
        cx.placer.addSegment(along(m, x0) + off, along(m, x1) + off);
        if (values) {
            const std::string s = loadText(load.text, load.value);
            cx.place(s, TextStyle::LoadValue, cx.around(s, along(m, (x0 + x1) / 2) + off, n, t, 0));
        }
        break;
    }
    case MemberLoadKind::Couple: {
        const Point p = along(m, load.from);
        const double r = kCoupleOfUnit * u;
        cx.couple(p, load.value >= 0, r);
        // A box of twice the radius covers the arc, so labels avoid the whole couple.
        cx.placer.addBox(boxAround(p, 2 * r, 2 * r));
        if (values) {
            // Beside the arc first, where no other load's label is expected.
            const std::string s = loadText(load.text, load.value);
            cx.place(s, TextStyle::LoadValue, cx.around(s, p + t * r, t, n, -1));
        }
        break;
    }
    }
}

void endMarker(Context& cx, const EndMarker& mk, bool values)
{
    const auto axes = memberAxes(cx.structure, mk.member);
    if (!axes)
        return;
    const Member& m = *axes->member;
    const double L = axes->L;
    const Point t = axes->t, n = axes->n;
    const double u = cx.unit;
    // Symbols sit a little inside the member so that the two ends of a
    // member and the members meeting at a node keep apart.
    const double inset = std::min(0.25 * L, 1.6 * u);
    const Point inward = mk.atEnd ? t * -1.0 : t;
    const Point p = (mk.atEnd ? m.end : m.start) + inward * inset;
    const double sign = mk.value < 0 ? -1.0 : 1.0;
    // Each symbol below replaces this default with a label point just beyond its own drawing.
    Point labelAt = p + n * u;
    switch (mk.symbol) {
    case MarkerSymbol::Axial: {
        const Point q = p + n * (0.5 * u);
        cx.arrow(q - t * (sign * 0.6 * u), q + t * (sign * 0.6 * u));
        labelAt = q;
        break;
    }
    case MarkerSymbol::Transverse: {
        cx.arrow(p - n * (sign * 1.6 * u), p);
        labelAt = p - n * (sign * 1.6 * u);
        break;
    }
    case MarkerSymbol::Couple:
    case MarkerSymbol::Rotation: {
        const double r = 0.7 * u;
        cx.couple(p, mk.value >= 0, r);
        if (mk.symbol == MarkerSymbol::Rotation)
            cx.line({p - n * (1.2 * r), p + n * (1.2 * r)}, Ink::Load);
        labelAt = p + n * r;
        break;
    }
    case MarkerSymbol::Displacement: {
        // The displacement direction is given in member axes, x along the member and y along its
        // normal. The short bar drawn across the tail marks it apart from a force arrow.
        const Point dir = unitOf(t * mk.direction.x + n * mk.direction.y, t) * sign;
        const Point tail = p - dir * (1.4 * u);
        cx.arrow(tail, p);
        const Point bar = perp(dir) * (0.35 * u);
        cx.line({tail - bar, tail + bar}, Ink::Load);
        labelAt = tail;
        break;
    }
    }
    // The same 1.4-unit box is added whatever the symbol.
    cx.placer.addBox(boxAround(p, 1.4 * u, 1.4 * u));
    if (values) {
        const std::string s = loadText(mk.text, mk.value);
        cx.place(s, TextStyle::LoadValue, cx.around(s, labelAt, n, t, 0));
    }
}

}  // namespace

void Context::supports()
{
    const double u = unit;
    for (const Support& s : structure.supports) {
        if (!finite(s.at))
            continue;
        // t runs along the ground line, and g points from the support point into the ground.
        const Point g = unitOf(s.toGround, {0, -1});
        const Point t = perp(g);
        switch (s.kind) {
        case SupportKind::Fixed: {
            const Point a = s.at + t * (-1.1 * u), b = s.at + t * (1.1 * u);
            line({a, b}, Ink::Support);
            hatch(*this, a, b, g);
            break;
        }
        case SupportKind::Pin:
        case SupportKind::Roller: {
            // The triangle runs from the support point down 1.2 units to a base 1.4 units wide. A
            // roller adds two rollers of radius 0.18 units under the base and moves the ground
            // line down by their diameter.
            const Point base = s.at + g * (1.2 * u);
            const Point l = base + t * (-0.7 * u), r = base + t * (0.7 * u);
            line({s.at, l, r}, Ink::Support, false, true);
            Point ground = base;
            if (s.kind == SupportKind::Roller) {
                const double rr = 0.18 * u;
                drawing.circles.push_back({base + t * (-0.4 * u) + g * rr, rr, Ink::Support, false});
                drawing.circles.push_back({base + t * (0.4 * u) + g * rr, rr, Ink::Support, false});
                ground = base + g * (2 * rr);
            }
            const Point a = ground + t * (-1.0 * u), b = ground + t * (1.0 * u);
            line({a, b}, Ink::Support);
            hatch(*this, a, b, g);
            break;
        }
        case SupportKind::Sliding: {
            const double rr = 0.14 * u;
            // Two links 0.9 units apart, each ending in a small circle, joined by a bar at the
            // support point, over a hatched ground line.
            for (double side : {-0.45, 0.45}) {
                const Point top = s.at + t * (side * u);
                const Point bottom = top + g * (1.2 * u);
                line({top, bottom - g * rr}, Ink::Support);
                drawing.circles.push_back({bottom - g * rr, rr, Ink::Support, false});
            }
            line({s.at + t * (-0.45 * u), s.at + t * (0.45 * u)}, Ink::Support);
            const Point base = s.at + g * (1.2 * u);
            const Point a = base + t * (-1.0 * u), b = base + t * (1.0 * u);
            line({a, b}, Ink::Support);
            hatch(*this, a, b, g);
            break;
        }
        }
        // Keep labels off the symbol.
        placer.addBox(boxAround(s.at + g * (1.25 * u), 2.4 * u, 2.4 * u));
    }
    for (const Tie& tie : structure.ties) {
        if (!finite(tie.from) || !finite(tie.to))
            continue;
        // A bow beside the straight line between the nodes: a member along
        // that line stays solid, and the tie reads as its own thing.
        const Point chord = tie.to - tie.from;
        const double span = length(chord);
        const Point side = perp(unitOf(chord, {1, 0}));
        // Example: a span of 10 units gives a bow of 2 units; a short span still bows at least 1.5
        // units.
        const double bow = std::max(0.2 * span, 1.5 * unit);
        std::vector<Point> curve;
        curve.reserve(17);
        for (int i = 0; i <= 16; ++i) {
            const double f = i / 16.0;
            // The offset 4f(1-f)·bow is zero at both ends and reaches the full bow at f = 0.5,
            // which is point 8 of the 17.
            curve.push_back(tie.from + chord * f + side * (4 * f * (1 - f) * bow));
        }
        for (std::size_t i = 1; i < curve.size(); ++i)
            placer.addSegment(curve[i - 1], curve[i]);
        // The midpoint must be read before the curve is moved into the drawing.
        const Point mid = curve[8];
        line(std::move(curve), Ink::Tie, true);
        const Point d = unitOf(tie.direction);
        const Point off = side * (0.6 * unit);
        // The direction arrow, 1.4 units long, sits 0.6 units beside the apex of the bow.
        arrow(mid + off - d * (0.7 * unit), mid + off + d * (0.7 * unit), Ink::Tie, true);
        if (!tie.text.empty())
            ask(
                tie.text, TextStyle::LoadValue,
                [&] {
                    // The tie's label is asked with candidates farther out than the arrow,
                    // anchored at the bow's apex, so a leader line runs there if it has to move
                    // off.
                    const auto c = around(tie.text, mid + off * 2, side, d, 0);
                    return std::vector<Point>(c.begin(), c.end());
                }(),
                mid, 0);
    }
    for (const Point& h : structure.hinges) {
        if (!finite(h))
            continue;
        // Each hinge is an open circle of radius 0.45 units, with a 0.9-unit box kept clear of
        // labels.
        drawing.circles.push_back({h, 0.45 * unit, Ink::Structure, false});
        placer.addBox(boxAround(h, 0.9 * unit, 0.9 * unit));
    }
}

Drawing drawStructure(const Structure& structure, const Loads& loads, const Options& options)
{
    // A structure too large or too fine to draw gets a picture holding only the note.
    if (!readable(structure))
        return unreadablePicture();
    Context cx(structure, Ink::Structure);
    const double u = cx.unit;
    for (const Node& n : structure.nodes) {
        if (!finite(n.at))
            continue;
        // A hinge's open circle stands for its nodes.
        const bool hinge = std::any_of(structure.hinges.begin(), structure.hinges.end(),
                                       [&](Point h) { return h.x == n.at.x && h.y == n.at.y; });
        if (!hinge)
            cx.drawing.circles.push_back({n.at, kNodeRadiusOfUnit * u, Ink::Node, true});
    }
    // Loads before the numbers: loads sit where they act, numbers go where there is room.
    for (const NodalForce& f : loads.forces) {
        if (!finite(f.at))
            continue;
        const Point dir = unitOf(f.direction, {0, -1}) * (f.value < 0 ? -1.0 : 1.0);
        // The head stops at the edge of the node's circle, so the circle does not cover it.
        const Point head = f.at - dir * (kNodeRadiusOfUnit * u);
        const Point tail = head - dir * (kForceOfUnit * u);
        cx.arrow(tail, head);
        cx.placer.addSegment(tail, head);
        if (options.showValues) {
            const std::string s = loadText(f.text, f.value);
            cx.place(s, TextStyle::LoadValue, cx.around(s, tail, dir * -1.0, perp(dir), 0));
        }
    }
    for (const NodalCouple& c : loads.couples) {
        if (!finite(c.at))
            continue;
        const double r = 1.3 * kCoupleOfUnit * u;
        cx.couple(c.at, c.value >= 0, r);
        // Only a square of half the radius at the top of the arc is kept clear, not the whole
        // circle.
        cx.placer.addBox(boxAround(c.at + Point{0, r}, 0.5 * r, 0.5 * r));
        if (options.showValues) {
            const std::string s = loadText(c.text, c.value);
            cx.place(s, TextStyle::LoadValue, cx.around(s, c.at + Point{r, r}, {0.7071, 0.7071}, {1, 0}, 0));
        }
    }
    for (const MemberLoad& l : loads.memberLoads)
        memberLoad(cx, l, options.showValues);
    for (const EndMarker& mk : loads.markers)
        endMarker(cx, mk, options.showValues);
    // By now every symbol and load is in the placer, so the numbers are placed around all of them.
    cx.numbers(1, 2);
    // Added once, after all loads, however many of them were cut.
    if (cx.beyondLoads)
        cx.footnotes.push_back(kBeyondNote);
    return cx.finish();
}

}  // namespace drawing
