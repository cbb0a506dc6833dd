// SPDX-License-Identifier: GPL-3.0-or-later
// Label placement on crowded frames: no two labels closer than the gap, none
// crossed by a member, every end value written (beside its ordinate or moved
// off with a leader line) or the picture says values were left out; equal
// values once; shear and axial pictures independent of node order.
#include "common/member_statics.h"
#include "drawing/drawing.h"
#include "drawing/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace drawing;

namespace {

bool crosses(const Box& b, Point p, Point q)
{
    if (std::max(p.x, q.x) < b.left || std::min(p.x, q.x) > b.right || std::max(p.y, q.y) < b.bottom
        || std::min(p.y, q.y) > b.top)
        return false;
    for (int i = 0; i <= 400; ++i) {
        const double f = i / 400.0;
        const double x = p.x + (q.x - p.x) * f, y = p.y + (q.y - p.y) * f;
        if (x > b.left && x < b.right && y > b.bottom && y < b.top)
            return true;
    }
    return false;
}

// No two labels within `gap` of each other, no member through a label.
void expectClear(const Drawing& d, const Structure& s, double gap)
{
    std::vector<Box> boxes;
    for (const Label& l : d.labels) {
        if (l.style == TextStyle::Note)
            continue;
        boxes.push_back(labelBox(l));
    }
    int clashes = 0, crossed = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            if (a.left < b.right + gap && b.left < a.right + gap && a.bottom < b.top + gap && b.bottom < a.top + gap)
                ++clashes;
        }
        for (const Member& m : s.members)
            if (crosses(a, m.start, m.end))
                ++crossed;
    }
    EXPECT_EQ(clashes, 0);
    EXPECT_EQ(crossed, 0);
}

bool omittedNote(const Drawing& d)
{
    return std::any_of(d.labels.begin(), d.labels.end(), [](const Label& l) { return l.text == "部分数值未显示"; });
}

std::size_t leaders(const Drawing& d)
{
    return static_cast<std::size_t>(
        std::count_if(d.lines.begin(), d.lines.end(), [](const Polyline& l) { return l.ink == Ink::Leader; }));
}

std::size_t labelsWith(const Drawing& d, const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(d.labels.begin(), d.labels.end(), [&](const Label& l) { return l.text == text; }));
}

// A moment diagram with distinct, non-round end values on every member.
Diagram momentsOf(const Structure& s)
{
    Diagram m{DiagramKind::Moment, {}};
    for (std::size_t k = 0; k < s.members.size(); ++k) {
        const double a = 3101.1 + 17.3 * static_cast<double>(k), b = -188.23 - 5.1 * static_cast<double>(k);
        m.members.push_back(
            {k,
             {{0, a},
              {std::hypot(s.members[k].end.x - s.members[k].start.x, s.members[k].end.y - s.members[k].start.y) / 2,
               (a + b) / 3},
              {std::hypot(s.members[k].end.x - s.members[k].start.x, s.members[k].end.y - s.members[k].start.y), b}},
             -1});
    }
    return m;
}

// Every end value is written, or the picture says some were left out.
void expectEndValuesOrNote(const Drawing& d, const Diagram& m)
{
    std::multiset<std::string> written;
    for (const Label& l : d.labels)
        if (l.style == TextStyle::DiagramValue)
            written.insert(l.text);
    std::size_t missing = 0;
    for (const MemberDiagram& md : m.members) {
        for (const Station* st : {&md.stations.front(), &md.stations.back()}) {
            if (written.count(valueText(std::abs(st->value))) == 0)
                ++missing;
        }
    }
    if (missing > 0) {
        EXPECT_TRUE(omittedNote(d)) << missing << " end values neither written nor noted";
    }
}

Structure grid(int bays, int storeys)
{
    Structure s;
    auto at = [&](int level, int i) { return Point{6.0 * i, 3.5 * level}; };
    for (int level = 0; level <= storeys; ++level)
        for (int i = 0; i <= bays; ++i)
            s.nodes.push_back({at(level, i), level * (bays + 1) + i + 1});
    int number = 1;
    for (int level = 1; level <= storeys; ++level) {
        for (int i = 0; i <= bays; ++i)
            s.members.push_back({at(level - 1, i), at(level, i), number++});
        for (int i = 0; i < bays; ++i)
            s.members.push_back({at(level, i), at(level, i + 1), number++});
    }
    for (int i = 0; i <= bays; ++i)
        s.supports.push_back({at(0, i), SupportKind::Fixed});
    return s;
}

Structure star(int arms)
{
    Structure s;
    s.nodes.push_back({{0, 0}, 1});
    for (int k = 0; k < arms; ++k) {
        const double a = 2 * 3.141592653589793 * k / arms;
        const Point end{5 * std::cos(a), 5 * std::sin(a)};
        s.nodes.push_back({end, k + 2});
        s.members.push_back({{0, 0}, end, k + 1});
        s.supports.push_back({end, SupportKind::Pin, {std::cos(a), std::sin(a)}});
    }
    return s;
}

}  // namespace

TEST(Placement, CrowdedFramesNeverOverprint)
{
    struct Case {
        const char* name;
        Structure s;
    } cases[] = {{"10 x 10 grid", grid(10, 10)}, {"24 members at one node", star(24)}, {"three storeys", grid(2, 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Diagram m = momentsOf(c.s);
        const Drawing d = drawDiagram(c.s, m);
        const double text = 0.9 * symbolUnit(c.s);
        expectClear(d, c.s, text / 3 - 1e-9);
        expectEndValuesOrNote(d, m);
        // The shear picture with its sign marks too.
        Diagram q = m;
        q.kind = DiagramKind::Shear;
        const Drawing dq = drawDiagram(c.s, q);
        expectClear(dq, c.s, text / 3 - 1e-9);
        const Drawing st = drawStructure(c.s, {});
        expectClear(st, c.s, text / 3 - 1e-9);
    }
}

TEST(Placement, TheStarMovesValuesWithLeadersRatherThanDroppingThemAll)
{
    const Structure s = star(24);
    const Diagram m = momentsOf(s);
    const Drawing d = drawDiagram(s, m);
    // The hub is too crowded for 24 values beside their ordinates.
    EXPECT_GT(leaders(d), 0u);
    for (const Polyline& l : d.lines)
        if (l.ink == Ink::Leader) {
            ASSERT_EQ(l.points.size(), 2u);
            EXPECT_TRUE(std::isfinite(l.points[0].x) && std::isfinite(l.points[1].y));
        }
}

TEST(Placement, TwoSpanBeamWholeNumberSupportMomentsStayApart)
{
    // Two spans of 6 with 45 at the middle support from both sides.
    Structure s;
    s.nodes = {{{0, 0}, 1}, {{6, 0}, 2}, {{12, 0}, 3}};
    s.members = {{{0, 0}, {6, 0}, 1}, {{6, 0}, {12, 0}, 2}};
    s.supports = {{{0, 0}, SupportKind::Pin}, {{6, 0}, SupportKind::Roller}, {{12, 0}, SupportKind::Roller}};
    Diagram m{DiagramKind::Moment, {}};
    m.members.push_back({0, {{0, 0}, {2.25, 25.3125}, {6, -45}}, -1});
    m.members.push_back({1, {{0, -45}, {3.75, 25.3125}, {6, 0}}, -1});
    const Drawing d = drawDiagram(s, m);
    std::vector<const Label*> fortyFive;
    for (const Label& l : d.labels)
        if (l.text == "45")
            fortyFive.push_back(&l);
    ASSERT_EQ(fortyFive.size(), 2u);
    // Each on its own span's side of the support, a gap apart: never "4545".
    const Box a = labelBox(*fortyFive[0]), b = labelBox(*fortyFive[1]);
    const Box& left = a.left < b.left ? a : b;
    const Box& right = a.left < b.left ? b : a;
    EXPECT_LE(left.right, 6);
    EXPECT_GE(right.left, 6);
    EXPECT_GE(right.left - left.right, 0.9 * symbolUnit(s) / 3 - 1e-9);
}

TEST(Placement, EqualValuesInTheDigitsShownAreWrittenOnce)
{
    // Under a point force the two sides of M differ in the last bits only.
    Structure s;
    s.members = {{{0, 0}, {8, 0}, 1}};
    Diagram m{DiagramKind::Moment, {}};
    m.members.push_back({0, {{0, 0}, {4, 30.92000000001, true}, {4, 30.92, true}, {8, 0}}, -1});
    const Drawing d = drawDiagram(s, m);
    EXPECT_EQ(std::count_if(d.labels.begin(), d.labels.end(), [](const Label& l) { return l.text == "30.92"; }), 1);
}

TEST(Placement, AskedInPriorityOrderTheLeastImportantIsLeftOut)
{
    // One free place only: a box walled in by segments.
    SpatialIndex index({0, 0, 10, 10}, 1);
    for (double y : {4.0, 6.0})
        index.addSegment({0, y}, {10, y});
    Drawing out;
    std::vector<LabelRequest> asks;
    asks.push_back({"load", TextStyle::DiagramValue, 1, {{5, 5}}, {5, 5}, 4, false});
    asks.push_back({"end", TextStyle::DiagramValue, 1, {{5, 5}}, {5, 5}, 0, false});
    const PlacementOutcome r = placeLabels(index, asks, 0.3, out);
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0].text, "end");
    EXPECT_EQ(r.omittedValues, 1u);
    // With a leader allowed it goes farther off instead, its line from its own point.
    Drawing again;
    asks[0].leader = true;
    asks[0].anchor = {8, 5};
    SpatialIndex fresh({0, 0, 10, 10}, 1);
    for (double y : {4.0, 6.0})
        fresh.addSegment({0, y}, {10, y});
    const PlacementOutcome r2 = placeLabels(fresh, asks, 0.3, again);
    EXPECT_EQ(again.labels.size(), 2u);
    EXPECT_EQ(r2.withLeader, 1u);
    EXPECT_EQ(r2.omitted, 0u);
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_EQ(again.lines[0].ink, Ink::Leader);
    EXPECT_NEAR(std::hypot(again.lines[0].points[0].x - 8, again.lines[0].points[0].y - 5), 0.3, 1e-12);
}

TEST(Placement, ALabelMovingOffDoesNotTakeThePlaceBesideAnotherOnesPoint)
{
    // "a" has no place beside its point; the first place a leader would take
    // is the only place beside "b"'s point, and "b" was asked after "a".
    SpatialIndex index({0, 0, 20, 20}, 1);
    index.addSegment({4, 4}, {6, 6});  // through "a"'s own place
    Drawing out;
    const double h = 1, w = textWidth("a", h);
    const Point first{5 + 2.5 * h + w / 2, 5};  // ring 1, direction 0
    std::vector<LabelRequest> asks;
    asks.push_back({"a", TextStyle::DiagramValue, h, {{5, 5}}, {5, 5}, 0, true});
    asks.push_back({"b", TextStyle::DiagramValue, h, {first}, first, 0, false});
    const PlacementOutcome r = placeLabels(index, asks, 0.3, out);
    EXPECT_EQ(r.omitted, 0u);
    EXPECT_EQ(r.withLeader, 1u);
    ASSERT_EQ(out.labels.size(), 2u);
    for (const Label& l : out.labels) {
        if (l.text == "b") {
            EXPECT_EQ(l.at.x, first.x);
            EXPECT_EQ(l.at.y, first.y);
        }
    }
}

TEST(Placement, TwoSidesOfAMomentEqualInTheDigitsShownAreNoJump)
{
    // Thousands of point forces on one member: the moment's two sides under
    // each differ in the last bits only. Its values there are load-point
    // values, left out before any end value and never moved off on leaders.
    Structure s;
    s.members = {{{0, 0}, {10, 0}, 1}};
    Diagram m{DiagramKind::Moment, {}};
    MemberDiagram md{0, {}, -1};
    md.stations.push_back({0, 1000});
    for (int i = 1; i < 400; ++i) {
        const double x = 10.0 * i / 400, v = 1000 - 2.5 * i;
        md.stations.push_back({x, v * (1 + 1e-15), true});
        md.stations.push_back({x, v, true});
    }
    md.stations.push_back({10, 0});
    m.members.push_back(md);
    const Drawing d = drawDiagram(s, m);
    EXPECT_EQ(leaders(d), 0u);
    EXPECT_EQ(labelsWith(d, "1000"), 1u);
    EXPECT_EQ(labelsWith(d, "0"), 1u);
    EXPECT_TRUE(omittedNote(d));
    expectClear(d, s, 0.9 * symbolUnit(s) / 3 - 1e-9);
}

TEST(Sides, AContinuousBeamNumberedEitherWayGivesTheSameShearAndAxialPictures)
{
    // Span 2 of a two-span beam once from left to right and once reversed;
    // its section forces from the shared statics from either start end.
    using common::SpanLoad;
    const double P = 12, a = 2, L = 6;  // a point force 2 from the middle support, down
    const common::MemberStatics forward(L, {-5, P * (L - a) / L, 0}, {-5, -P * a / L, 0},
                                        {{SpanLoad::Kind::Transverse, a, a, -P, 0}});
    const common::MemberStatics backward(L, {-5, P * (L - a) / L - P, 0}, {-5, P * (L - a) / L, 0},
                                         {{SpanLoad::Kind::Transverse, L - a, L - a, P, 0}});
    // In the reversed member y' points down: the force is along +y'.
    for (DiagramKind kind : {DiagramKind::Shear, DiagramKind::Axial}) {
        auto drawOne = [&](bool reversed) {
            Structure s;
            s.members = {{{0, 0}, {6, 0}, 1}, reversed ? Member{{12, 0}, {6, 0}, 2} : Member{{6, 0}, {12, 0}, 2}};
            Diagram d{kind, {}};
            d.members.push_back({0, {{0, 3}, {6, 3}}, 1});
            MemberDiagram md{1, {}, 1};
            for (const auto& st : (reversed ? backward : forward).stations(4))
                md.stations.push_back({st.x, kind == DiagramKind::Shear ? st.forces.Q : st.forces.N, st.label});
            d.members.push_back(md);
            return drawDiagram(s, d);
        };
        const Drawing one = drawOne(false), other = drawOne(true);
        std::multiset<std::tuple<long, long, int>> a, b;
        for (const Polygon& p : one.polygons)
            for (const Point& q : p.points)
                a.insert({std::lround(q.x * 1e6), std::lround(q.y * 1e6), int(p.ink)});
        for (const Polygon& p : other.polygons)
            for (const Point& q : p.points)
                b.insert({std::lround(q.x * 1e6), std::lround(q.y * 1e6), int(p.ink)});
        EXPECT_EQ(a, b);
        std::multiset<std::string> la, lb;
        for (const Label& l : one.labels)
            la.insert(l.text);
        for (const Label& l : other.labels)
            lb.insert(l.text);
        EXPECT_EQ(la, lb);
        EXPECT_EQ(la.count(kSideRule), 1u);
    }
}

TEST(Robustness, CoordinatesNearTheLargestDoubleGiveOneLineAndNothingNotFinite)
{
    Structure s;
    s.members = {{{-1.7e308, 0}, {1.7e308, 0}, 1}};
    s.nodes = {{{-1.7e308, 0}, 1}, {{1.7e308, 0}, 2}};
    Diagram m{DiagramKind::Moment, {}};
    m.members.push_back({0, {{0, 1}, {std::numeric_limits<double>::max(), 2}}, -1});
    for (const Drawing& d : {drawDiagram(s, m), drawStructure(s, {}), drawDeformed(s, {})}) {
        ASSERT_EQ(d.labels.size(), 1u);
        EXPECT_EQ(d.labels[0].text, "结构尺寸过大或相差悬殊，无法按可读比例绘制");
        EXPECT_TRUE(std::isfinite(d.bounds.width()) && std::isfinite(d.bounds.height()));
    }
}
