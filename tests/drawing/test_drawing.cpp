// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing layer: value texts, scales, diagram geometry and label placement,
// judged in structure coordinates without any window.
#include "drawing/drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace drawing;

namespace {

std::vector<const Label*> labelsWith(const Drawing& d, const std::string& text)
{
    std::vector<const Label*> out;
    for (const Label& l : d.labels)
        if (l.text == text)
            out.push_back(&l);
    return out;
}

bool boxCrossesSegment(const Box& b, Point p, Point q)
{
    // Sample the segment finely; good enough for a test of clear placement.
    for (int i = 0; i <= 200; ++i) {
        const double f = i / 200.0;
        const double x = p.x + (q.x - p.x) * f, y = p.y + (q.y - p.y) * f;
        if (x > b.left && x < b.right && y > b.bottom && y < b.top)
            return true;
    }
    return false;
}

// A portal frame 6 wide and 4 high: columns 0 and 2, beam 1.
Structure portal()
{
    Structure s;
    s.nodes = {{{0, 0}, 1}, {{6, 0}, 2}, {{0, 4}, 3}, {{6, 4}, 4}};
    s.members = {{{0, 0}, {0, 4}, 1}, {{0, 4}, {6, 4}, 2}, {{6, 0}, {6, 4}, 3}};
    s.supports = {{{0, 0}, SupportKind::Fixed}, {{6, 0}, SupportKind::Fixed}};
    return s;
}

// A horizontal cantilever 4 long, clamped at x = 0.
Structure cantilever()
{
    Structure s;
    s.nodes = {{{0, 0}, 1}, {{4, 0}, 2}};
    s.members = {{{0, 0}, {4, 0}, 1}};
    s.supports = {{{0, 0}, SupportKind::Fixed, {-1, 0}}};
    return s;
}

}  // namespace

TEST(ValueText, FourSignificantDigitsNeverMinusZero)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {25.2151, "25.22"},
        {-9.6871, "-9.687"},
        {22.5, "22.5"},
        {0, "0"},
        {-0.0, "0"},
        {-1e-20, "-1E-20"},
        {0.5, "0.5"},
        {60, "60"},
        // Positional with every integer digit up to 999,999; exponent form from a million.
        {1234567, "1.235E+06"},
        {99999.5, "100000"},
        {9999.5, "10000"},
        {12345, "12345"},
        {9999.4, "9999"},
        {123456, "123456"},
        {1234.56, "1235"},
        {12345.6, "12346"},
        {-14380.2, "-14380"},
        {999949.4, "999949"},
        {999950, "1E+06"},
        {-2.5e6, "-2.5E+06"},
        {0.001, "0.001"},
        {0.00099996, "0.001"},
        {-0.00012346, "-1.235E-04"},
        {0.0022596, "0.00226"},
        {-0.00004999999, "-5E-05"},
        {1e300, "1E+300"},
        {-31.754, "-31.75"},
        {1, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueText(c.value), c.text) << c.value;
}

TEST(Thinned, DropsOnlyPointsWithinTheToleranceOfTheirChord)
{
    struct Case {
        const char* name;
        std::vector<Point> points;
        double tolerance;
        std::vector<Point> expected;
    } cases[] = {
        {"a straight run with noise", {{0, 0}, {1, 0.001}, {2, -0.001}, {3, 0}}, 0.01, {{0, 0}, {3, 0}}},
        {"a corner stays", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, 0.01, {{0, 0}, {2, 0}, {2, 2}}},
        // Back along the same line: the turning point is off the chord.
        {"a turn back stays", {{0, 0}, {2, 0}, {1, 0}}, 0.01, {{0, 0}, {2, 0}, {1, 0}}},
        {"two points", {{0, 0}, {1, 1}}, 0.5, {{0, 0}, {1, 1}}},
        {"no tolerance keeps all", {{0, 0}, {1, 0}, {2, 0}}, 0, {{0, 0}, {1, 0}, {2, 0}}},
    };
    std::vector<Point> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thinned(c.points, c.tolerance, out);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].x, c.expected[i].x);
            EXPECT_EQ(out[i].y, c.expected[i].y);
        }
    }
    // A long straight run keeps a point every 16 at most: the work stays linear.
    std::vector<Point> line;
    for (int i = 0; i <= 1000; ++i)
        line.push_back({double(i), 0});
    thinned(line, 0.1, out);
    EXPECT_GE(out.size(), 1000u / 16);
    EXPECT_LE(out.size(), 1000u / 15 + 2);
}

TEST(Magnification, RoundNumberNearATenthOfTheSize)
{
    EXPECT_DOUBLE_EQ(magnification(10, 0.01), 100);   // exactly a tenth
    EXPECT_DOUBLE_EQ(magnification(10, 0.03), 50);    // 33.3 -> 50 (nearer on a log scale than 20)
    EXPECT_DOUBLE_EQ(magnification(6, 0.0023), 200);  // 261 -> 200
    EXPECT_DOUBLE_EQ(magnification(10, 0), 0);        // nothing moves
    EXPECT_DOUBLE_EQ(magnification(10, 1e-300), magnification(10, 1e-300));
}

TEST(Diagram, CantileverMomentOnTheTensionSideAtTheRightHeight)
{
    // Tip force 10 downwards: M(x) = -10 (4 - x) in a convention where a
    // negative moment stretches the +y' side; so positive values go to -y'.
    const Structure s = cantilever();
    Diagram m{DiagramKind::Moment, {}};
    MemberDiagram md{0, {}, -1};
    for (int i = 0; i <= 16; ++i)
        md.stations.push_back({i * 0.25, -10 * (4 - i * 0.25)});
    m.members.push_back(md);
    const Drawing d = drawDiagram(s, m);

    ASSERT_FALSE(d.polygons.empty());
    double top = 0, bottom = 0;
    for (const Polygon& p : d.polygons)
        for (const Point& q : p.points) {
            top = std::max(top, q.y);
            bottom = std::min(bottom, q.y);
        }
    EXPECT_NEAR(top, diagramHeight(s), 1e-12);  // the largest ordinate, above the axis
    EXPECT_GE(bottom, 0);                       // nothing on the compression side
    // Magnitude at the support, above the axis; no sign on a moment.
    const auto at40 = labelsWith(d, "40");
    ASSERT_EQ(at40.size(), 1u);
    EXPECT_GT(at40[0]->at.y, 0);
    EXPECT_LT(at40[0]->at.x, 2);
    EXPECT_TRUE(labelsWith(d, "-40").empty());
    EXPECT_EQ(labelsWith(d, "0").size(), 1u);  // the free end
}

TEST(Diagram, ScaleDoesNotDependOnTheSizeOfTheForces)
{
    const Structure s = portal();
    auto build = [&](double f) {
        Diagram m{DiagramKind::Moment, {}};
        m.members.push_back({1, {{0, 25 * f}, {3, -20 * f, true}, {6, 25 * f}}, 1});
        return drawDiagram(s, m);
    };
    const Drawing small = build(1e-3), big = build(1e6);
    ASSERT_EQ(small.polygons.size(), big.polygons.size());
    for (std::size_t i = 0; i < small.polygons.size(); ++i)
        for (std::size_t k = 0; k < small.polygons[i].points.size(); ++k) {
            EXPECT_NEAR(small.polygons[i].points[k].x, big.polygons[i].points[k].x, 1e-9);
            EXPECT_NEAR(small.polygons[i].points[k].y, big.polygons[i].points[k].y, 1e-9);
        }
    EXPECT_EQ(labelsWith(small, "0.025").size(), 2u);
    EXPECT_EQ(labelsWith(big, "2.5E+07").size(), 2u);
}

TEST(Diagram, ShearRegionsCarryTheirSignAndJumpsAreLabelledOnBothSides)
{
    // Simply supported beam 4 long, point force 10 at 1: Q = 7.5 then -2.5.
    Structure s = cantilever();
    Diagram q{DiagramKind::Shear, {}};
    q.members.push_back({0, {{0, 7.5}, {1, 7.5}, {1, -2.5}, {4, -2.5}}, 1});
    const Drawing d = drawDiagram(s, q);
    int positive = 0, negative = 0;
    for (const Polygon& p : d.polygons) {
        positive += p.ink == Ink::DiagramPositive;
        negative += p.ink == Ink::DiagramNegative;
        for (const Point& pt : p.points)
            EXPECT_TRUE(p.ink == Ink::DiagramPositive ? pt.y >= -1e-12 : pt.y <= 1e-12);
    }
    EXPECT_EQ(positive, 1);
    EXPECT_EQ(negative, 1);
    EXPECT_EQ(labelsWith(d, "⊕").size(), 1u);
    EXPECT_EQ(labelsWith(d, "⊖").size(), 1u);
    EXPECT_EQ(labelsWith(d, "7.5").size(), 2u);   // start, and just before the load
    EXPECT_EQ(labelsWith(d, "-2.5").size(), 2u);  // just after the load, and the end
}

TEST(Diagram, SignChangeInsideAMemberSplitsTheAreaAtTheZero)
{
    Structure s = cantilever();
    Diagram q{DiagramKind::Shear, {}};
    q.members.push_back({0, {{0, 10}, {4, -30}}, 1});
    const Drawing d = drawDiagram(s, q);
    ASSERT_EQ(d.polygons.size(), 2u);
    // The zero of the straight line 10 - 10x lies at x = 1.
    bool found = false;
    for (const Point& p : d.polygons[0].points)
        found = found || (std::abs(p.x - 1) < 1e-12 && std::abs(p.y) < 1e-12);
    EXPECT_TRUE(found);
}

TEST(Diagram, ValueLabelsStayClearOfMembersAndOfEachOther)
{
    const Structure s = portal();
    Diagram m{DiagramKind::Moment, {}};
    // Moments of the worked portal frame (member ends), drawn on some side.
    m.members.push_back({0, {{0, 6.2251}, {2, -8.3}, {2, 1.7}, {4, -22.523}}, -1});
    m.members.push_back({1, {{0, -22.523}, {2, 8.1, true}, {3, 25.215, true}, {6, -25.047}}, -1});
    m.members.push_back({2, {{0, -13.701}, {4, 25.047}}, -1});
    const Drawing d = drawDiagram(s, m);
    std::vector<Box> boxes;
    for (const Label& l : d.labels) {
        const Box b = labelBox(l);
        for (const Member& mem : s.members)
            EXPECT_FALSE(boxCrossesSegment(b, mem.start, mem.end)) << l.text;
        for (const Box& o : boxes)
            EXPECT_FALSE(b.left < o.right && o.left < b.right && b.bottom < o.top && o.bottom < b.top) << l.text;
        boxes.push_back(b);
    }
    for (const char* t : {"6.225", "8.3", "1.7", "22.52", "8.1", "25.21", "25.05", "13.7"})
        EXPECT_FALSE(labelsWith(d, t).empty()) << t;
    // Everything drawn lies inside the bounds.
    for (const Box& b : boxes) {
        EXPECT_GE(b.left, d.bounds.left);
        EXPECT_LE(b.right, d.bounds.right);
    }
}

TEST(Diagram, ValuesOffDrawsTheAreasWithoutLabels)
{
    const Structure s = cantilever();
    Diagram n{DiagramKind::Axial, {}};
    n.members.push_back({0, {{0, -3}, {4, -3}}, 1});
    Options o;
    o.showValues = false;
    const Drawing d = drawDiagram(s, n, o);
    EXPECT_FALSE(d.polygons.empty());
    EXPECT_TRUE(labelsWith(d, "-3").empty());
}

// Changed with the end-value pictures: ordinates at the ends and nothing
// between (no dashed line that suggests a shape), shear values marked ⊕ / ⊖.
TEST(Diagram, EndValuesOnlyAsOrdinatesWithANote)
{
    // A beam of two spans known only by its end moments.
    Structure s;
    s.members = {{{0, 0}, {4, 0}, 1}, {{4, 0}, {10, 0}, 2}};
    Diagram m{DiagramKind::Moment, {}, "跨中弯矩需叠加简支梁弯矩"};
    m.members.push_back({0, {{0, 0}, {4, -22.5}}, -1, true});
    m.members.push_back({1, {{0, -22.5}, {6, 0}}, -1, true});
    const Drawing d = drawDiagram(s, m);
    EXPECT_TRUE(d.polygons.empty());
    // Four ordinates, each a straight line from the axis; none spans a member.
    std::size_t ordinates = 0;
    for (const Polyline& p : d.lines) {
        if (p.ink != Ink::DiagramOutline)
            continue;
        EXPECT_FALSE(p.dashed);
        ASSERT_EQ(p.points.size(), 2u);
        EXPECT_EQ(p.points[0].x, p.points[1].x);
        ++ordinates;
    }
    EXPECT_EQ(ordinates, 4u);
    EXPECT_EQ(labelsWith(d, "22.5").size(), 2u);
    const auto note = labelsWith(d, "跨中弯矩需叠加简支梁弯矩");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_GT(note[0]->at.y, diagramHeight(s));  // above the picture

    Diagram q{DiagramKind::Shear, {}, "跨中剪力需叠加简支梁剪力"};
    q.members.push_back({0, {{0, 26.25}, {4, -33.75}}, 1, true});
    const Drawing dq = drawDiagram(s, q);
    // The note goes above the value labels, not over them.
    const auto shearNote = labelsWith(dq, "跨中剪力需叠加简支梁剪力");
    ASSERT_EQ(shearNote.size(), 1u);
    const Box nb = labelBox(*shearNote[0]);
    for (const Label& l : dq.labels) {
        if (&l == shearNote[0])
            continue;
        const Box b = labelBox(l);
        EXPECT_FALSE(b.left < nb.right && nb.left < b.right && b.bottom < nb.top && nb.bottom < b.top) << l.text;
    }
    EXPECT_EQ(labelsWith(dq, "⊕26.25").size(), 1u);
    EXPECT_EQ(labelsWith(dq, "⊖33.75").size(), 1u);
}

TEST(Structure, LoadsBySymbolAndSupportsByKind)
{
    Structure s = portal();
    s.supports = {{{0, 0}, SupportKind::Pin}, {{6, 0}, SupportKind::Roller}};
    s.supports.push_back({{0, 4}, SupportKind::Sliding, {-1, 0}});
    s.ties.push_back({{0, 4}, {6, 4}, {1, 0}, ""});
    Loads l;
    l.memberLoads.push_back({1, MemberLoadKind::Distributed, 0, 6, -10, -10, ""});
    l.memberLoads.push_back({0, MemberLoadKind::Force, 2, 0, -5, 0, ""});
    l.memberLoads.push_back({1, MemberLoadKind::Couple, 2, 0, -8, 0, ""});
    l.memberLoads.push_back({2, MemberLoadKind::Axial, 1, 0, 3, 0, ""});
    l.memberLoads.push_back({2, MemberLoadKind::AxialDistributed, 0, 4, 1.5, 0, ""});
    l.markers.push_back({1, true, MarkerSymbol::Displacement, 0.01, {0, 1}, ""});
    l.forces.push_back({{0, 4}, {1, 0}, 20, ""});
    l.couples.push_back({{6, 4}, 7, ""});
    const Drawing d = drawStructure(s, l);

    for (const char* t : {"10", "5", "8", "3", "1.5", "0.01", "20", "7", "1", "2", "3", "4"})
        EXPECT_FALSE(labelsWith(d, t).empty()) << t;
    // The point force on column 1 (x' up, y' to the left) pushes along -y',
    // i.e. to the right: its head sits on the member at height 2.
    bool pointForce = false;
    for (const Arrow& a : d.arrows)
        if (std::abs(a.head.x) < 1e-12 && std::abs(a.head.y - 2) < 1e-12 && a.tail.x < 0)
            pointForce = true;
    EXPECT_TRUE(pointForce);
    // The distributed load's arrows point down onto the beam from above.
    int onBeam = 0;
    for (const Arrow& a : d.arrows)
        if (std::abs(a.head.y - 4) < 1e-12 && a.tail.y > 4 && a.head.x > 0 && a.head.x < 6 + 1e-12)
            ++onBeam;
    EXPECT_GE(onBeam, 5);
    // Two couples, one of each sense.
    ASSERT_GE(d.arcs.size(), 2u);
    EXPECT_TRUE(std::any_of(d.arcs.begin(), d.arcs.end(), [](const Arc& a) { return a.sweep > 0; }));
    EXPECT_TRUE(std::any_of(d.arcs.begin(), d.arcs.end(), [](const Arc& a) { return a.sweep < 0; }));
    EXPECT_TRUE(std::any_of(d.lines.begin(), d.lines.end(), [](const Polyline& p) { return p.dashed; }));
    EXPECT_EQ(std::count_if(d.circles.begin(), d.circles.end(), [](const Circle& c) { return c.ink == Ink::Node; }), 4);
}

TEST(Deformed, MagnifiedShapeWithItsNote)
{
    const Structure s = cantilever();
    std::vector<DeformedMember> dm(1);
    for (int i = 0; i <= 8; ++i) {
        const double x = i * 0.5;
        dm[0].points.push_back({x, {0, -0.001 * x * x}});
    }
    const Drawing d = drawDeformed(s, dm);
    // Largest displacement 0.016 on a size of 4: 25 -> a round 20.
    EXPECT_EQ(labelsWith(d, "放大系数 ×20").size(), 1u);
    const auto deformed =
        std::find_if(d.lines.begin(), d.lines.end(), [](const Polyline& p) { return p.ink == Ink::Deformed; });
    ASSERT_NE(deformed, d.lines.end());
    EXPECT_NEAR(deformed->points.back().y, -0.016 * 20, 1e-12);
    EXPECT_NEAR(deformed->points.back().x, 4, 1e-12);
    // Nothing moves: no magnification to write.
    for (auto& p : dm[0].points)
        p.d = {0, 0};
    EXPECT_EQ(labelsWith(drawDeformed(s, dm), "无变形").size(), 1u);
}

TEST(Robustness, EmptyDegenerateAndNonFiniteInputsDrawWithoutFailing)
{
    Structure s;
    EXPECT_NO_THROW(drawStructure(s, {}));
    s.members.push_back({{1, 1}, {1, 1}, 1});  // zero length
    s.nodes.push_back({{NAN, 0}, 1});
    Loads l;
    l.memberLoads.push_back({0, MemberLoadKind::Distributed, 0, 1, 1, 1, ""});
    l.memberLoads.push_back({7, MemberLoadKind::Force, 0, 0, 1, 0, ""});
    const Drawing d = drawStructure(s, l);
    EXPECT_FALSE(d.bounds.empty());
    Diagram m{DiagramKind::Moment, {}};
    m.members.push_back({0, {{0, INFINITY}, {1, 2}}, 1});
    m.members.push_back({3, {{0, 1}}, 1});
    EXPECT_NO_THROW(drawDiagram(s, m));
    EXPECT_NO_THROW(drawDeformed(s, {{0, {{0, {NAN, 1}}}}}));
}

TEST(Structure, LoadsBeyondTheirMemberDrawnOnItWithTrueIntensitiesAndMarked)
{
    // A point force at 9 on a 6-long member, and a load rising from 0 at 0
    // to 14 at 7 on a 4-long one: on the member it reaches 8 at its end.
    Structure s;
    s.nodes = {{{0, 0}, 1}, {{6, 0}, 2}, {{6, 4}, 3}};
    s.members = {{{0, 0}, {6, 0}, 1}, {{6, 0}, {6, 4}, 2}};
    Loads l;
    l.memberLoads.push_back({0, MemberLoadKind::Force, 9, 9, -5, 0, ""});
    l.memberLoads.push_back({1, MemberLoadKind::Distributed, 0, 7, 0, -14, ""});
    const Drawing d = drawStructure(s, l);
    for (const Arrow& a : d.arrows) {
        // Every arrow head lies on the drawn members.
        EXPECT_GE(a.head.x, -1e-9);
        EXPECT_LE(a.head.x, 6 + 1e-9);
        EXPECT_LE(a.head.y, 4 + 1e-9);
    }
    EXPECT_EQ(labelsWith(d, "5*").size(), 1u);
    EXPECT_EQ(labelsWith(d, "8*").size(), 1u);
    EXPECT_EQ(labelsWith(d, "*荷载超出杆件长度，只画杆上部分").size(), 1u);
    // Loads on their members are not marked.
    Loads inside;
    inside.memberLoads.push_back({0, MemberLoadKind::Force, 3, 3, -5, 0, ""});
    const Drawing plain = drawStructure(s, inside);
    EXPECT_EQ(labelsWith(plain, "5").size(), 1u);
    EXPECT_TRUE(labelsWith(plain, "*荷载超出杆件长度，只画杆上部分").empty());
}
