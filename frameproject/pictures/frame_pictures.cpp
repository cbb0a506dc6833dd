// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameproject/pictures/frame_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace frameproject::pictures {

namespace {

using drawing::Point;

bool inRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Integer part of a stored double inside lo..hi, or 0.
std::size_t indexIn(double value, std::size_t hi)
{
    const double part = std::floor(value);
    return inRange(part, 1, static_cast<double>(hi)) ? static_cast<std::size_t>(part) : 0;
}

// A negative count counts as 0, so loops over it run no times.
std::size_t count(std::int16_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// value() returns 0 outside 1..NJ, so an invalid node number is placed at the origin.
Point nodeAt(const ProjectModel& m, std::size_t node) { return {m.X.value(node), m.Y.value(node)}; }

struct Geometry {
    // L, C and S are the length, cosine and sine. An element of zero length keeps C = 1 and S = 0.
    double L = 0, C = 1, S = 0;
};

Geometry geometry(const ProjectModel& m, std::size_t e)
{
    // Negative node numbers become 0, and value(0) reads as 0. For example, nodes (0,0) and (3,4)
    // give L = 5, C = 0.6 and S = 0.8.
    const auto a = static_cast<std::size_t>(std::max<std::int16_t>(m.JE.value(e, 1), 0));
    const auto b = static_cast<std::size_t>(std::max<std::int16_t>(m.JE.value(e, 2), 0));
    const double dx = m.X.value(b) - m.X.value(a);
    const double dy = m.Y.value(b) - m.Y.value(a);
    Geometry g;
    g.L = std::sqrt(dy * dy + dx * dx);
    // A zero or non-finite length keeps the default direction rather than dividing by it.
    if (g.L > 0 && std::isfinite(g.L)) {
        g.C = dx / g.L;
        g.S = dy / g.L;
    }
    return g;
}

// What the member loads of one element amount to for the pictures.
struct ElementLoads {
    std::vector<SpanLoad> span;  // types 1 to 6
    EndDisplacements imposed{};  // types 8 to 10 with codes that fit them
    double strainFree = 0;       // type 11
    double curvatureFree = 0;    // type 12
};

// One pass over the member-load table, in table order.
std::vector<ElementLoads> loadsByElement(const ProjectModel& m)
{
    const std::size_t ne = count(m.NE);
    // The result is indexed by element number 1..NE, with entry 0 unused. Rows naming an element
    // outside that range are skipped.
    std::vector<ElementLoads> out(ne + 1);
    for (std::size_t j = 1; j <= count(m.NPF); ++j) {
        const std::size_t e = indexIn(m.PF.value(j, 1), ne);
        if (e == 0)
            continue;
        const double ind = std::floor(m.PF.value(j, 2));
        const double A = m.PF.value(j, 3);
        const double Q = m.PF.value(j, 4);
        ElementLoads& el = out[e];
        SpanLoad span;
        // Rows that spanLoadOf accepts are kept as span loads; all other rows are sorted by type
        // below.
        if (spanLoadOf(ind, A, Q, span)) {
            el.span.push_back(span);
            continue;
        }
        // The code k picks the end value imposed[k-1]: codes 1..3 are u, v and rotation at the
        // start, and 4..6 the same at the end. Type 8 takes only codes 1 and 4, type 9 only 2 and
        // 5, and type 10 only 3 and 6. For example, type 9 with A = 5 and Q = 0.01 adds 0.01 to
        // imposed[4]. Several rows add together, and type 7 rows are not used here.
        const double k = std::floor(A);
        // An imposed end displacement is the element's own end moving
        // against its node; codes that do not fit the type have no such meaning.
        if ((ind == 8 && (k == 1 || k == 4)) || (ind == 9 && (k == 2 || k == 5)) || (ind == 10 && (k == 3 || k == 6)))
            el.imposed[static_cast<std::size_t>(k) - 1] += Q;
        else if (ind == 11)
            el.strainFree += A * Q;
        else if (ind == 12)
            el.curvatureFree += -2 * A * Q;
    }
    return out;
}

ElementStatics staticsOf(const FrameResults& r, std::size_t e, std::vector<SpanLoad> loads)
{
    // An element with no reported end forces is treated as having all of them 0.
    const solver::EndForces F = e < r.endForces.size() ? r.endForces[e] : solver::EndForces{};
    return ElementStatics(geometry(r.model, e).L, F, std::move(loads));
}

// The node displacements (global u, v and rotation in D[1..3]) are turned into the element's own
// axes, and the imposed end values are added. For example, a vertical element (C = 0, S = 1) whose
// node moves Du = 0.01 gets local u = 0 and v = -0.01.
EndDisplacements endsOf(const FrameResults& r, std::size_t e, const ElementLoads& loads)
{
    const ProjectModel& m = r.model;
    const Geometry g = geometry(m, e);
    EndDisplacements d{};
    for (std::size_t end = 0; end < 2; ++end) {
        const auto node = static_cast<std::size_t>(std::max<std::int16_t>(m.JE.value(e, end + 1), 0));
        std::array<double, 4> D{};
        // A node outside the captured displacements counts as not moving.
        if (node < r.displacement.size())
            D = r.displacement[node];
        d[3 * end + 0] = g.C * D[1] + g.S * D[2];
        d[3 * end + 1] = -g.S * D[1] + g.C * D[2];
        d[3 * end + 2] = D[3];
    }
    for (std::size_t i = 0; i < 6; ++i)
        d[i] += loads.imposed[i];
    return d;
}

// Only neighbouring equal positions merge, so stations at 0, 2, 2, 5 give 0, 2, 5. The two
// stations at one point, before and after a jump, give a single position.
std::vector<double> positionsOf(const std::vector<ForceStation>& stations)
{
    std::vector<double> xs;
    xs.reserve(stations.size());
    for (const ForceStation& s : stations)
        if (xs.empty() || xs.back() != s.x)
            xs.push_back(s.x);
    return xs;
}

// Of the four axis directions, the one pointing most away from the members at a node.
Point awayFrom(const std::vector<Point>& dirs, std::initializer_list<Point> candidates)
{
    Point best = *candidates.begin();
    // A starting value of 2 is above any possible score, so the first candidate is always taken
    // before it is compared.
    double bestDot = 2;
    for (Point c : candidates) {
        double worst = -1;
        for (Point d : dirs)
            worst = std::max(worst, c.x * d.x + c.y * d.y);
        if (worst < bestDot - 1e-9) {
            bestDot = worst;
            best = c;
        }
    }
    return best;
}

struct Restraint {
    bool present = false;
    std::array<std::int16_t, 4> code{};  // [1..3] U, V, Z
};

// The codes of every node, the last special-node entry of a node counting.
std::vector<Restraint> restraints(const ProjectModel& m)
{
    // The vector is indexed by node 1..NJ. Entries naming a node outside that range are skipped,
    // and a later entry for the same node overwrites an earlier one.
    const std::size_t nj = count(m.NJ);
    std::vector<Restraint> r(nj + 1);
    for (std::size_t s = 1; s <= count(m.NS); ++s) {
        const std::int16_t node = m.JS.value(s, 1);
        if (node < 1 || static_cast<std::size_t>(node) > nj)
            continue;
        Restraint& x = r[static_cast<std::size_t>(node)];
        x.present = true;
        for (std::size_t k = 1; k <= 3; ++k)
            x.code[k] = m.JS.value(s, k + 1);
    }
    return r;
}

// "⑦ " ... "⑫ ": the type in a circle.
std::string typeMark(int type)
{
    static const char* marks[] = {"⑦", "⑧", "⑨", "⑩", "⑪", "⑫"};
    // The type must be 7..12, since type-7 indexes the six marks directly.
    return std::string(marks[type - 7]) + " ";
}

// A rotation held alone has no support symbol: say so beside the node.
void addRotationNotes(drawing::Drawing& d, const ProjectModel& m)
{
    const std::vector<Restraint> r = restraints(m);
    for (std::size_t i = 1; i < r.size(); ++i) {
        const auto& c = r[i].code;
        // This note is drawn only when the rotation code is 1 and neither translation code is 1.
        // It sits half a unit right of and below the node, 0.9 unit high, with its top-left corner
        // there.
        if (r[i].present && c[3] == 1 && c[1] != 1 && c[2] != 1) {
            const double h = 0.9 * d.unit;
            const Point at = nodeAt(m, i);
            drawing::addLabel(d, {{at.x + 0.5 * d.unit, at.y - 0.5 * d.unit},
                                  "转角约束",
                                  drawing::Anchor::TopLeft,
                                  h,
                                  drawing::TextStyle::Note});
        }
    }
}

}  // namespace

FrameResults captureResults(const ProjectModel& model, const solver::PlaneFrameSolver& solver)
{
    FrameResults r;
    // The model is copied into the results, so resultsFor can later check that they still belong
    // to the current project.
    r.model = model;
    const std::size_t nj = count(model.NJ);
    r.displacement.assign(nj + 1, std::array<double, 4>{});
    for (std::size_t i = 1; i <= nj && i < solver.JN.size(); ++i)
        for (std::size_t k = 1; k <= 3; ++k) {
            // JN maps a node direction to an equation number. Only a positive number within P
            // gives a displacement, and every other direction stays 0.
            const std::int32_t w = solver.JN[i][k];
            if (w > 0 && static_cast<std::size_t>(w) < solver.P.size())
                r.displacement[i][k] = solver.P[static_cast<std::size_t>(w)];
        }
    r.endForces = solver.ElementForces;
    // The end forces are resized to NE+1, so every element 1..NE has an entry even when the solver
    // gave fewer.
    r.endForces.resize(count(model.NE) + 1);
    return r;
}

std::optional<FrameResults>& lastResults()
{
    // There is one result set for the whole program, empty until one is stored through this
    // reference.
    static std::optional<FrameResults> results;
    return results;
}

bool sameProject(const ProjectModel& a, const ProjectModel& b)
{
    // Only the counts and the entries 1..count are compared, so rows beyond a count do not matter.
    // Comparisons are exact, so a NaN anywhere makes the projects differ.
    if (a.NE != b.NE || a.NJ != b.NJ || a.NS != b.NS || a.NPJ != b.NPJ || a.NPF != b.NPF)
        return false;
    for (std::size_t i = 1; i <= count(a.NJ); ++i)
        if (a.X.value(i) != b.X.value(i) || a.Y.value(i) != b.Y.value(i))
            return false;
    for (std::size_t s = 1; s <= count(a.NS); ++s)
        for (std::size_t k = 1; k <= 4; ++k)
            if (a.JS.value(s, k) != b.JS.value(s, k))
                return false;
    for (std::size_t e = 1; e <= count(a.NE); ++e)
        if (a.JE.value(e, 1) != b.JE.value(e, 1) || a.JE.value(e, 2) != b.JE.value(e, 2)
            || a.EA.value(e) != b.EA.value(e) || a.EI.value(e) != b.EI.value(e))
            return false;
    for (std::size_t j = 1; j <= count(a.NPJ); ++j)
        for (std::size_t k = 1; k <= 2; ++k)
            if (a.PJ.value(j, k) != b.PJ.value(j, k))
                return false;
    for (std::size_t j = 1; j <= count(a.NPF); ++j)
        for (std::size_t k = 1; k <= 4; ++k)
            if (a.PF.value(j, k) != b.PF.value(j, k))
                return false;
    return true;
}

const FrameResults* resultsFor(const ProjectModel& model)
{
    const auto& r = lastResults();
    // The pointer refers to the stored results and stays valid until they are replaced. It is null
    // when nothing is stored or the project has changed since.
    return r && sameProject(r->model, model) ? &*r : nullptr;
}

drawing::Structure frameStructure(const ProjectModel& m, std::vector<std::size_t>* memberOf)
{
    drawing::Structure s;
    const std::size_t nj = count(m.NJ);
    const std::size_t ne = count(m.NE);
    s.nodes.reserve(nj);
    // Every node is drawn, including nodes that no element uses.
    for (std::size_t i = 1; i <= nj; ++i)
        s.nodes.push_back({nodeAt(m, i), static_cast<int>(i)});

    // map[e] is the index of element e among the drawn members, or npos when the element names an
    // invalid node and is not drawn.
    std::vector<std::size_t> map(ne + 1, npos);
    std::vector<std::vector<Point>> directions(nj + 1);
    s.members.reserve(ne);
    for (std::size_t e = 1; e <= ne; ++e) {
        const std::int16_t a = m.JE.value(e, 1);
        const std::int16_t b = m.JE.value(e, 2);
        if (a < 1 || b < 1 || static_cast<std::size_t>(a) > nj || static_cast<std::size_t>(b) > nj)
            continue;
        const auto ia = static_cast<std::size_t>(a);
        const auto ib = static_cast<std::size_t>(b);
        map[e] = s.members.size();
        s.members.push_back({nodeAt(m, ia), nodeAt(m, ib), static_cast<int>(e)});
        const Geometry g = geometry(m, e);
        // Each member adds its unit direction leaving both of its nodes, which awayFrom uses. A
        // member of zero length adds no direction.
        if (g.L > 0 && std::isfinite(g.L)) {
            directions[ia].push_back({g.C, g.S});
            directions[ib].push_back({-g.C, -g.S});
        }
    }

    const std::vector<Restraint> r = restraints(m);
    static const char* names[] = {"", "x位移", "y位移", "转角"};
    for (std::size_t i = 1; i <= nj; ++i) {
        if (!r[i].present)
            continue;
        const auto& c = r[i].code;
        // Only code 1 counts as held. Holding both translations gives a fixed support or a pin,
        // one translation gives a sliding support or a roller, and rotation alone gives no symbol.
        const bool u = c[1] == 1, v = c[2] == 1, z = c[3] == 1;
        const Point at = nodeAt(m, i);
        const auto& dirs = directions[i];
        using drawing::SupportKind;
        if (u && v) {
            const SupportKind kind = z ? SupportKind::Fixed : SupportKind::Pin;
            // A pin stands on the ground unless a member comes down onto it;
            // a clamp goes where no member is.
            // A pin always stands on the ground below its node, whatever the
            // members meeting there (never hanging from a ceiling).
            const Point g =
                kind == SupportKind::Pin ? Point{0, -1} : awayFrom(dirs, {{0, -1}, {-1, 0}, {1, 0}, {0, 1}});
            s.supports.push_back({at, kind, g});
        } else if (u || v) {
            const SupportKind kind = z ? SupportKind::Sliding : SupportKind::Roller;
            // Holding y: on the ground below; holding x: on the wall away from the members.
            const Point g = v ? Point{0, -1} : awayFrom(dirs, {{-1, 0}, {1, 0}});
            s.supports.push_back({at, kind, g});
        }
        // Ties: one dashed link per partner node, naming what is shared.
        for (std::size_t k = 1; k <= 3; ++k) {
            const std::int16_t target = c[k];
            // Codes 0 and 1 mean free and fixed, so only codes above 1 name a partner node. A
            // partner outside 1..NJ, or the node itself, draws nothing.
            if (target <= 1 || static_cast<std::size_t>(target) > nj || static_cast<std::size_t>(target) == i)
                continue;
            // Only the first code naming a partner draws a tie, and the later codes naming the
            // same partner are listed in its text. For example, node 2 with codes 5, 5, 0 draws
            // one tie whose text lists x位移 and y位移.
            bool first = true;
            for (std::size_t k0 = 1; k0 < k; ++k0)
                first = first && c[k0] != target;
            if (!first)
                continue;
            const Point to = nodeAt(m, static_cast<std::size_t>(target));
            // The positions must match exactly for the nodes to count as together.
            const bool together = to.x == at.x && to.y == at.y;
            // Coincident nodes sharing both translations: a hinge when the
            // rotation is their own, one rigid joint when it is shared too.
            if (together && c[1] == target && c[2] == target) {
                if (c[3] != target)
                    s.hinges.push_back(at);
                continue;
            }
            drawing::Tie tie;
            tie.from = at;
            tie.to = to;
            // Only a y tie is marked vertical; an x tie and a rotation tie both use the x
            // direction.
            tie.direction = k == 2 ? Point{0, 1} : Point{1, 0};
            tie.text = "节点" + std::to_string(i) + "、" + std::to_string(target) + "：";
            std::string shared;
            for (std::size_t k1 = k; k1 <= 3; ++k1)
                if (c[k1] == target)
                    shared += (shared.empty() ? "" : "、") + std::string(names[k1]);
            tie.text += shared;
            s.ties.push_back(std::move(tie));
        }
    }
    // The element-to-member map is handed out only when asked for, and frameLoads needs it.
    if (memberOf)
        *memberOf = std::move(map);
    return s;
}

drawing::Loads frameLoads(const ProjectModel& m, const std::vector<std::size_t>& memberOf)
{
    drawing::Loads loads;
    const std::size_t nj = count(m.NJ);
    const std::size_t ne = count(m.NE);
    for (std::size_t j = 1; j <= count(m.NPJ); ++j) {
        const double datum = m.PJ.value(j, 1);
        const double value = m.PJ.value(j, 2);
        // The integer part of the datum is the node and the first decimal digit is the direction.
        // For example, 3.2 gives node 3, and (3.2-3)·10 is about 2, which means y.
        const std::size_t node = indexIn(datum, nj);
        if (node == 0 || !std::isfinite(value))
            continue;
        // Adding 0.0001 before the floor absorbs rounding, so 1.9999999999999996 still becomes 2.
        // Direction digits other than 1 to 3 draw nothing.
        const double direction = std::floor((datum - static_cast<double>(node)) * 10 + 0.0001);
        const Point at = nodeAt(m, node);
        if (direction == 1)
            loads.forces.push_back({at, {1, 0}, value, {}});
        else if (direction == 2)
            loads.forces.push_back({at, {0, 1}, value, {}});
        else if (direction == 3)
            loads.couples.push_back({at, -value, {}});  // clockwise positive here, counter-clockwise in the drawing
    }

    for (std::size_t j = 1; j <= count(m.NPF); ++j) {
        const std::size_t e = indexIn(m.PF.value(j, 1), ne);
        // Loads on elements that are not drawn are skipped, as are rows with a non-finite A or Q.
        if (e == 0 || e >= memberOf.size() || memberOf[e] == npos)
            continue;
        const std::size_t member = memberOf[e];
        const double ind = std::floor(m.PF.value(j, 2));
        const double A = m.PF.value(j, 3);
        const double Q = m.PF.value(j, 4);
        if (!std::isfinite(A) || !std::isfinite(Q))
            continue;
        const Geometry g = geometry(m, e);
        // Load positions are clamped onto the member, 0..L.
        auto onMember = [&](double x) { return std::clamp(x, 0.0, g.L); };
        SpanLoad span;
        if (spanLoadOf(ind, A, Q, span)) {
            using K = SpanLoad::Kind;
            using drawing::MemberLoadKind;
            drawing::MemberLoad l;
            l.member = member;
            l.from = onMember(span.from);
            l.to = onMember(span.to);
            l.value = span.value;
            l.value2 = span.value2;
            switch (span.kind) {
            case K::Transverse: l.kind = MemberLoadKind::Force; break;
            case K::Couple:
                l.kind = MemberLoadKind::Couple;
                l.value = -span.value;  // clockwise positive here
                break;
            case K::Axial: l.kind = MemberLoadKind::Axial; break;
            case K::Distributed: l.kind = MemberLoadKind::Distributed; break;
            case K::AxialSpread: l.kind = MemberLoadKind::AxialDistributed; break;
            }
            loads.memberLoads.push_back(l);
            continue;
        }
        // Rows not accepted as span loads are drawn only for types 7 to 12, and other types are
        // skipped.
        if (!(ind >= 7 && ind <= 12))
            continue;
        const int type = static_cast<int>(ind);
        // The effect on the member is opposite to its fixed-end forces.
        const solver::FixedEndResult fixed = solver::FixedEndForces(ind, A, Q, g.L, m.EA.value(e), m.EI.value(e));
        const solver::EndForces& FO = fixed.FO;
        using drawing::MarkerSymbol;
        auto marker = [&](bool atEnd, MarkerSymbol symbol, double value, Point direction, std::string text) {
            drawing::EndMarker mk;
            mk.member = member;
            mk.atEnd = atEnd;
            mk.symbol = symbol;
            mk.value = value;
            mk.direction = direction;
            mk.text = std::move(text);
            loads.markers.push_back(std::move(mk));
        };
        const std::string mark = typeMark(type);
        const double k = std::floor(A);
        switch (type) {
        case 7: {
            const std::string text = mark + drawing::valueText(std::abs(Q));
            // Type 7 draws a transverse marker at each end with the negated FO values. Both
            // markers carry the magnitude of Q.
            marker(false, MarkerSymbol::Transverse, -FO[2], {}, text);
            marker(true, MarkerSymbol::Transverse, -FO[5], {}, text);
            break;
        }
        case 8:
        case 9:
            // For types 8 and 9, any code from 1 to 6 draws a marker: codes above 3 put it at the
            // end, otherwise at the start. Type 8 points along x and type 9 along y.
            if (k >= 1 && k <= 6)
                marker(k > 3, MarkerSymbol::Displacement, Q, type == 8 ? Point{1, 0} : Point{0, 1},
                       mark + drawing::valueText(std::abs(Q)));
            break;
        case 10:
            if (k >= 1 && k <= 6)
                marker(k > 3, MarkerSymbol::Rotation, -Q, {}, mark + drawing::valueText(std::abs(Q)));
            break;
        case 11: {
            const std::string text = mark + "A·Q=" + drawing::valueText(std::abs(A * Q));
            marker(false, MarkerSymbol::Axial, -FO[1], {}, text);
            marker(true, MarkerSymbol::Axial, -FO[4], {}, text);
            break;
        }
        case 12: {
            // Moments on the member are -FO, clockwise positive: counter-clockwise FO.
            const std::string text = mark + "A·Q=" + drawing::valueText(std::abs(A * Q));
            marker(false, MarkerSymbol::Couple, FO[3], {}, text);
            marker(true, MarkerSymbol::Couple, FO[6], {}, text);
            break;
        }
        default: break;
        }
    }
    return loads;
}

std::vector<SpanLoad> spanLoads(const ProjectModel& model, std::size_t element)
{
    std::vector<SpanLoad> out;
    // Each member-load row whose integer element number equals element is kept in table order,
    // provided spanLoadOf accepts it.
    for (std::size_t j = 1; j <= count(model.NPF); ++j) {
        SpanLoad l;
        if (indexIn(model.PF.value(j, 1), count(model.NE)) == element
            && spanLoadOf(model.PF.value(j, 2), model.PF.value(j, 3), model.PF.value(j, 4), l))
            out.push_back(l);
    }
    return out;
}

ElementStatics elementStatics(const FrameResults& results, std::size_t element)
{
    // Statics are built from the end forces in results and this element's span loads.
    return staticsOf(results, element, spanLoads(results.model, element));
}

EndDisplacements elementEnds(const FrameResults& results, std::size_t element)
{
    // All element loads are gathered on every call. An element outside 1..NE gets no imposed end
    // values.
    const std::vector<ElementLoads> loads = loadsByElement(results.model);
    return endsOf(results, element, element < loads.size() ? loads[element] : ElementLoads{});
}

drawing::Diagram frameDiagram(const FrameResults& results, drawing::DiagramKind kind)
{
    drawing::Diagram d;
    d.kind = kind;
    // Each element's span list is moved out of loads, since it is used only once.
    std::vector<ElementLoads> loads = loadsByElement(results.model);
    const std::size_t ne = count(results.model.NE);
    d.members.reserve(ne);
    for (std::size_t e = 1; e <= ne; ++e) {
        const ElementStatics statics = staticsOf(results, e, std::move(loads[e].span));
        drawing::MemberDiagram md;
        // Member index e-1 assumes element e is the e-th member of the structure drawing.
        md.member = e - 1;
        // M is positive when it stretches the -ȳ side: that is where it is drawn.
        md.positiveSide = kind == drawing::DiagramKind::Moment ? -1 : 1;
        const std::vector<ForceStation> stations = statics.stations();
        md.stations.reserve(stations.size());
        for (const ForceStation& s : stations) {
            // The diagram value is taken from M, Q or N of each station according to the kind, and
            // the station labels are kept.
            const double v = kind == drawing::DiagramKind::Moment  ? s.forces.M
                             : kind == drawing::DiagramKind::Shear ? s.forces.Q
                                                                   : s.forces.N;
            md.stations.push_back({s.x, v, s.label});
        }
        d.members.push_back(std::move(md));
    }
    return d;
}

std::array<double, 3> closureError(const FrameResults& results, std::size_t element)
{
    const ProjectModel& m = results.model;
    // element must lie in 1..NE, because loads is indexed here without a check.
    const std::vector<ElementLoads> loads = loadsByElement(m);
    const ElementLoads& el = loads[element];
    const ElementStatics statics = staticsOf(results, element, el.span);
    const EndDisplacements ends = endsOf(results, element, el);
    // The integration runs only to L. The difference from the far-end displacements is 0 when the
    // line closes there.
    const auto reached = integrateDeflection(statics, ends, m.EA.value(element), m.EI.value(element), el.strainFree,
                                             el.curvatureFree, {statics.length()});
    const DeflectionSample& s = reached.back();
    return {s.u - ends[3], s.v - ends[4], s.theta - ends[5]};
}

namespace {

// The elastic line of element e at positions xs (sorted) in global axes.
// An element whose integration misses its far end (loads of types 7 to 10
// whose codes or forces are not in equilibrium) is bent back onto it by a
// straight correction; one so long that its integration overflows (L³ beyond
// the doubles) is straight between its end displacements.
std::vector<Point> globalLine(const FrameResults& results, std::size_t e, const ElementStatics& statics,
                              const ElementLoads& el, const std::vector<double>& xs)
{
    const ProjectModel& m = results.model;
    const EndDisplacements ends = endsOf(results, e, el);
    const double L = statics.length();
    const Geometry g = geometry(m, e);
    // The far end decides the correction, so it is integrated too.
    std::vector<double> positions = xs;
    // The far end is added only when the last requested position falls short of L, so the last
    // sample is always at L.
    if (positions.empty() || positions.back() < L)
        positions.push_back(L);
    std::vector<DeflectionSample> line =
        integrateDeflection(statics, ends, m.EA.value(e), m.EI.value(e), el.strainFree, el.curvatureFree, positions);
    if (line.empty() || !(L > 0))
        return {};
    // The miss at the far end is removed in proportion to x/L, giving nothing at the start and the
    // whole miss at the end. For example, with L = 4, missV = 0.02 and x = 1, the correction is
    // 0.005.
    const double missU = line.back().u - ends[3];
    const double missV = line.back().v - ends[4];
    // The added far-end sample is dropped, leaving at most one sample per requested position.
    line.resize(std::min(line.size(), xs.size()));
    // If any corrected sample is not finite, the whole line falls back to a straight line between
    // the end displacements.
    const bool overflowed = !std::all_of(line.begin(), line.end(), [&](const DeflectionSample& p) {
        return std::isfinite(p.u - missU * p.x / L) && std::isfinite(p.v - missV * p.x / L);
    });
    std::vector<Point> out;
    out.reserve(line.size());
    for (const DeflectionSample& p : line) {
        const double t = p.x / L;
        const double u = overflowed ? ends[0] + (ends[3] - ends[0]) * t : p.u - missU * t;
        const double v = overflowed ? ends[1] + (ends[4] - ends[1]) * t : p.v - missV * t;
        // The local (u, v) is turned back into global axes with the element's C and S.
        out.push_back({g.C * u - g.S * v, g.S * u + g.C * v});
    }
    return out;
}

}  // namespace

std::vector<drawing::DeformedMember> frameDeformed(const FrameResults& results)
{
    std::vector<ElementLoads> loads = loadsByElement(results.model);
    const std::size_t ne = count(results.model.NE);
    std::vector<drawing::DeformedMember> out;
    out.reserve(ne);
    for (std::size_t e = 1; e <= ne; ++e) {
        const ElementStatics statics = staticsOf(results, e, std::move(loads[e].span));
        const std::vector<double> xs = positionsOf(statics.stations());
        const std::vector<Point> line = globalLine(results, e, statics, loads[e], xs);
        // An element with no line is left out, so the result may hold fewer than NE members.
        if (line.empty())
            continue;
        drawing::DeformedMember dm;
        dm.member = e - 1;
        dm.points.reserve(line.size());
        // The i-th point belongs to xs[i], since the line never has more points than xs.
        for (std::size_t i = 0; i < line.size(); ++i)
            dm.points.push_back({xs[i], line[i]});
        out.push_back(std::move(dm));
    }
    return out;
}

std::size_t ProjectSectionQuery::memberCount() const { return count(results_.model.NE); }

Point ProjectSectionQuery::memberStart(std::size_t e) const
{
    // A negative node number becomes 0, which places the point at the origin.
    return nodeAt(results_.model, static_cast<std::size_t>(std::max<std::int16_t>(results_.model.JE.value(e, 1), 0)));
}

Point ProjectSectionQuery::memberEnd(std::size_t e) const
{
    return nodeAt(results_.model, static_cast<std::size_t>(std::max<std::int16_t>(results_.model.JE.value(e, 2), 0)));
}

double ProjectSectionQuery::memberLength(std::size_t e) const { return geometry(results_.model, e).L; }

drawing::SectionValues ProjectSectionQuery::section(std::size_t e, double x) const
{
    const ProjectModel& m = results_.model;
    const std::vector<ElementLoads> loads = loadsByElement(m);
    const ElementLoads& el = loads[e];
    const ElementStatics statics = staticsOf(results_, e, el.span);
    const double L = statics.length();
    drawing::SectionValues out;
    // The values just before and just after x differ only where a load acts at x.
    out.before = statics.at(x, false);
    out.after = statics.at(x, true);
    if (x >= L) {
        // The far end as the report gives it (statics from the start lands
        // there only up to rounding, or not at all with end effects of types 7 to 12).
        const solver::EndForces F = e < results_.endForces.size() ? results_.endForces[e] : solver::EndForces{};
        // At the far end, the reported end forces are used with the signs shown. The before side
        // keeps its own value only where the statics show a jump there.
        const SectionForces end{F[4], -F[5], -F[6]};
        const bool pointLoad =
            out.before.N != out.after.N || out.before.Q != out.after.Q || out.before.M != out.after.M;
        out.after = end;
        if (!pointLoad)
            out.before = end;
    }
    const EndDisplacements& imposed = el.imposed;
    const std::vector<Point> line = globalLine(results_, e, statics, el, {x});
    // When no line can be built, u and v keep the defaults of SectionValues.
    if (!line.empty()) {
        out.u = line.front().x;
        out.v = line.front().y;
    }
    // At a node the node's own displacement, unless the element's end is moved against it.
    const bool atStart = x <= 0, atEnd = x >= L;
    // When L is 0, x is both at the start and at the end, and the start node is used.
    const std::size_t end = atStart ? 1 : 2;
    // Only the translations matter here: an imposed rotation alone still takes the node's u and v.
    if ((atStart || atEnd) && imposed[3 * (end - 1)] == 0 && imposed[3 * (end - 1) + 1] == 0) {
        const auto node = static_cast<std::size_t>(std::max<std::int16_t>(m.JE.value(e, end), 0));
        if (node < results_.displacement.size()) {
            out.u = results_.displacement[node][1];
            out.v = results_.displacement[node][2];
        }
    }
    return out;
}

drawing::Drawing drawStructurePicture(const ProjectModel& model, const drawing::Options& options)
{
    std::vector<std::size_t> memberOf;
    // frameStructure fills memberOf, which frameLoads needs to place member loads on the drawn
    // members.
    const drawing::Structure s = frameStructure(model, &memberOf);
    drawing::Drawing d = drawing::drawStructure(s, frameLoads(model, memberOf), options);
    addRotationNotes(d, model);
    return d;
}

drawing::Drawing drawPicture(const FrameResults& results, Picture picture, const drawing::Options& options)
{
    if (picture == Picture::StructureAndLoads)
        return drawStructurePicture(results.model, options);
    const drawing::Structure s = frameStructure(results.model);
    drawing::Drawing d;
    switch (picture) {
    case Picture::Deformed: d = drawing::drawDeformed(s, frameDeformed(results), options); break;
    case Picture::Moment:
        d = drawing::drawDiagram(s, frameDiagram(results, drawing::DiagramKind::Moment), options);
        break;
    case Picture::Shear:
        d = drawing::drawDiagram(s, frameDiagram(results, drawing::DiagramKind::Shear), options);
        break;
    // Every picture not listed above, Axial included, draws the axial-force diagram.
    default: d = drawing::drawDiagram(s, frameDiagram(results, drawing::DiagramKind::Axial), options); break;
    }
    addRotationNotes(d, results.model);
    return d;
}

drawing::Drawing ProjectPictureSet::build(drawing::PictureKind kind, const drawing::Options& options) const
{
    // Without results, every kind draws the structure and its loads from the model.
    if (!results_)
        return drawStructurePicture(model_, options);
    using K = drawing::PictureKind;
    switch (kind) {
    case K::StructureAndLoads: return drawPicture(*results_, Picture::StructureAndLoads, options);
    case K::Deformed: return drawPicture(*results_, Picture::Deformed, options);
    case K::Moment: return drawPicture(*results_, Picture::Moment, options);
    case K::Shear: return drawPicture(*results_, Picture::Shear, options);
    case K::Axial: return drawPicture(*results_, Picture::Axial, options);
    }
    return {};
}

}  // namespace frameproject::pictures
