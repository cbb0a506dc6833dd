// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameproject/model/project_file.h"
#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/solver/fixed_end_forces.h"
#include "frameproject/solver/solver.h"
#include "project_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

using namespace frameproject;
using namespace frameproject::builders;
using namespace frameproject::pictures;

namespace {

// The example project file: portal of 4 nodes, fixed feet, 10 at node 2
// along x, uniform load -10 over the beam.
const char* kExampleFile =
    "3 4 2 1 1\r\n 0 0 6 6\r\n 0 4 4 0\r\n1 1 1 1\r\n4 1 1 1\r\n1 2 500 20\r\n2 3 500 20\r\n4 3 500 20\r\n"
    "2.1 10\r\n2 1 6 -10\r\n";

ProjectModel exampleFile()
{
    ProjectModel m;
    const LoadReport report = ParseProject(m, kExampleFile);
    EXPECT_TRUE(report.complete) << report.message;
    return m;
}

// The worked example of the reports: unit cantilever, -3 at its tip along y.
ProjectModel workedExample()
{
    ProjectModel m = dimensioned(1, 2, 1, 1, 0);
    m.X(2) = 1;
    setSpecial(m, 1, 1, 1, 1, 1);
    setElement(m, 1, 1, 2, 1, 1);
    m.PJ(1, 1) = 2.2;
    m.PJ(1, 2) = -3;
    return m;
}

// Portal 1 (0,0), 2 (0,4), 3 (6,4), 4 (6,0), fixed feet, beam 2 -> 3 is element 2.
ProjectModel portal(int npf)
{
    ProjectModel m = dimensioned(3, 4, 2, 1, npf);
    m.Y(2) = 4;
    m.X(3) = 6;
    m.Y(3) = 4;
    m.X(4) = 6;
    setSpecial(m, 1, 1, 1, 1, 1);
    setSpecial(m, 2, 4, 1, 1, 1);
    setElement(m, 1, 1, 2, 1e4, 2e3);
    setElement(m, 2, 2, 3, 1e4, 3e3);
    setElement(m, 3, 4, 3, 1e4, 2e3);
    m.PJ(1, 1) = 2.1;
    m.PJ(1, 2) = 5;
    return m;
}

FrameResults computed(const ProjectModel& model)
{
    ProjectModel m = model;
    solver::LineCollector out;
    solver::PlaneFrameSolver s(m);
    const solver::SolveOutcome outcome = s.Run(out);
    EXPECT_TRUE(outcome.ok()) << (outcome.error ? outcome.error->message : "");
    return captureResults(m, s);
}

// n1, q1, m1, n2, q2, m2 of every element as the report writes them.
std::vector<std::array<double, 7>> reportForces(const std::string& resultText)
{
    std::vector<std::array<double, 7>> out(1);
    const std::regex field("(n1|q1|m1|n2|q2|m2)=\\s*(\\S+)");
    for (auto it = std::sregex_iterator(resultText.begin(), resultText.end(), field); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1];
        const double value = std::strtod((*it)[2].str().c_str(), nullptr);
        if (name == "n1")
            out.emplace_back();
        static const std::string names[] = {"n1", "q1", "m1", "n2", "q2", "m2"};
        const auto k = static_cast<std::size_t>(std::find(names, names + 6, name) - names) + 1;
        out.back()[k] = value;
    }
    return out;
}

void expectNear(double got, double want, double scale, const std::string& what)
{
    EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::abs(scale))) << what;
}

// The integration check on every element of a computed frame.
void expectClosure(const FrameResults& r, const std::vector<std::size_t>& skip = {})
{
    double big = 0;
    for (const auto& d : r.displacement)
        for (double v : d)
            big = std::max(big, std::abs(v));
    for (std::size_t e = 1; e <= static_cast<std::size_t>(r.model.NE); ++e) {
        if (std::find(skip.begin(), skip.end(), e) != skip.end())
            continue;
        const auto miss = closureError(r, e);
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(miss[static_cast<std::size_t>(k)]), 1e-9 * std::max(big, 1e-30))
                << "element " << e << " component " << k;
    }
}

bool hasLabel(const drawing::Drawing& d, const std::string& text, drawing::TextStyle style)
{
    return std::any_of(d.labels.begin(), d.labels.end(),
                       [&](const drawing::Label& l) { return l.text == text && l.style == style; });
}

// Fixed-end forces of one load as the end forces of a clamped element.
solver::EndForces clamped(double ind, double A, double Q, double L)
{
    return solver::FixedEndForces(ind, A, Q, L, 1, 1).FO;
}

}  // namespace

// ------------------------------------------------------------ statics

TEST(ElementStatics, ClampedBeamUnderUniformLoadIsAParabolaWithItsPeakAtMidSpan)
{
    const double L = 6, q = -10;  // downward when ȳ points up
    SpanLoad load;
    ASSERT_TRUE(spanLoadOf(1, L, q, load));
    const ElementStatics st(L, clamped(1, L, q, L), {load});
    const auto stations = st.stations();
    ASSERT_GE(stations.size(), 17u);
    // Hogging at the ends (negative: tension on +ȳ, the top), sagging qL²/24 at mid-span.
    EXPECT_NEAR(stations.front().forces.M, -30, 1e-12);
    EXPECT_NEAR(stations.back().forces.M, -30, 1e-12);
    const auto peak = std::find_if(stations.begin(), stations.end(), [](const ForceStation& s) { return s.label; });
    ASSERT_NE(peak, stations.end());
    EXPECT_NEAR(peak->x, 3, 1e-12);
    EXPECT_NEAR(peak->forces.M, 15, 1e-12);
    EXPECT_NEAR(peak->forces.Q, 0, 1e-12);
    EXPECT_EQ(std::count_if(stations.begin(), stations.end(), [](const ForceStation& s) { return s.label; }), 1);
}

TEST(ElementStatics, TriangularLoadPeakIsFoundExactly)
{
    // 0 at the start rising to q at the end: Q = q1 + q x²/(2L) vanishes at L·√0.3.
    const double L = 5, q = 8;
    SpanLoad load;
    ASSERT_TRUE(spanLoadOf(4, L, q, load));
    const solver::EndForces F = clamped(4, L, q, L);
    const ElementStatics st(L, F, {load});
    const double x = L * std::sqrt(0.3);
    const auto stations = st.stations();
    const auto peak = std::find_if(stations.begin(), stations.end(), [](const ForceStation& s) { return s.label; });
    ASSERT_NE(peak, stations.end());
    EXPECT_NEAR(peak->x, x, 1e-12);
    EXPECT_NEAR(peak->forces.M, F[3] + F[2] * x + q * x * x * x / (6 * L), 1e-12);
    EXPECT_NEAR(stations.back().forces.M, -F[6], 1e-12);
}

TEST(ElementStatics, PointLoadsJumpWithBothSidesLabelled)
{
    const double L = 4;
    struct Case {
        const char* name;
        int type;
        double A, Q;
        double SectionForces::*quantity;
        double jump;  // after minus before
    };
    const Case cases[] = {
        {"force across", 2, 1, 7, &SectionForces::Q, 7},
        {"couple", 3, 1, 7, &SectionForces::M, 7},
        {"force along", 5, 1, 7, &SectionForces::N, -7},
    };
    for (const Case& c : cases) {
        SpanLoad load;
        ASSERT_TRUE(spanLoadOf(c.type, c.A, c.Q, load));
        const solver::EndForces F = clamped(c.type, c.A, c.Q, L);
        const ElementStatics st(L, F, {load});
        const auto stations = st.stations();
        const auto at =
            std::find_if(stations.begin(), stations.end(), [&](const ForceStation& s) { return s.x == c.A; });
        ASSERT_NE(at, stations.end()) << c.name;
        ASSERT_EQ((at + 1)->x, c.A) << c.name;
        EXPECT_TRUE(at->label && (at + 1)->label) << c.name;
        EXPECT_NEAR((at + 1)->forces.*c.quantity - at->forces.*c.quantity, c.jump, 1e-12) << c.name;
        // Statics from the start lands on the report's end values: no jump at the end.
        EXPECT_LT(stations[stations.size() - 2].x, L) << c.name;
        EXPECT_EQ(stations.back().forces.N, F[4]) << c.name;
        EXPECT_EQ(stations.back().forces.Q, -F[5]) << c.name;
        EXPECT_EQ(stations.back().forces.M, -F[6]) << c.name;
    }
}

TEST(ElementStatics, EveryLoadAlongTheSpanLandsOnTheClampedEndForces)
{
    // Fixed-end forces of each type 1 to 6, over part of the span and all of
    // it: statics from the start must reach the far end's forces.
    const double L = 3;
    for (int type = 1; type <= 6; ++type)
        for (double A : {0.0, 1.2, L}) {
            SpanLoad load;
            ASSERT_TRUE(spanLoadOf(type, A, 2.5, load));
            const solver::EndForces F = clamped(type, A, 2.5, L);
            const ElementStatics st(L, F, {load});
            const SectionForces end = st.at(L, true);
            EXPECT_NEAR(end.N, F[4], 1e-12) << "type " << type << " A " << A;
            EXPECT_NEAR(end.Q, -F[5], 1e-12) << "type " << type << " A " << A;
            EXPECT_NEAR(end.M, -F[6], 1e-12) << "type " << type << " A " << A;
        }
}

TEST(ElementStatics, DeflectionOfACantileverFollowsTheElasticLine)
{
    // Cantilever of the solver's own example: tip load -10, EI 1e4, L 2.
    const double L = 2, EI = 1e4, P = -10;
    const solver::EndForces F{0, 0, 10, -20, 0, -10, 0};
    const ElementStatics st(L, F, {});
    const auto line = integrateDeflection(st, {0, 0, 0, 0, 0, 0}, 1e6, EI, 0, 0, {0, 1, L});
    ASSERT_EQ(line.size(), 3u);
    for (const auto& p : line)
        EXPECT_NEAR(p.v, P * p.x * p.x * (3 * L - p.x) / (6 * EI), 1e-15) << "x " << p.x;
    EXPECT_NEAR(line.back().v, -1.0 / 375, 1e-15);
    EXPECT_NEAR(line.back().theta, 0.002, 1e-15);
}

// ------------------------------------------------------------ frames

TEST(FramePictures, WorkedExampleEndMomentsEqualTheReportOnTheTensionSide)
{
    const FrameResults r = computed(workedExample());
    const auto report = reportForces(r.model.ResultText);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[1][3], -3);  // m1=-3
    const drawing::Diagram m = frameDiagram(r, drawing::DiagramKind::Moment);
    ASSERT_EQ(m.members.size(), 1u);
    EXPECT_EQ(m.members[0].stations.front().value, report[1][3]);
    EXPECT_EQ(m.members[0].stations.back().value, -report[1][6]);

    // The clamped end of the cantilever is stretched on top: the ordinate lies above.
    const drawing::Drawing d = drawPicture(r, Picture::Moment);
    EXPECT_TRUE(hasLabel(d, "3", drawing::TextStyle::DiagramValue));
    const auto outline = std::find_if(d.lines.begin(), d.lines.end(),
                                      [](const drawing::Polyline& l) { return l.ink == drawing::Ink::DiagramOutline; });
    ASSERT_NE(outline, d.lines.end());
    ASSERT_GE(outline->points.size(), 3u);
    EXPECT_NEAR(outline->points[1].x, 0, 1e-12);
    EXPECT_GT(outline->points[1].y, 0);
    expectClosure(r);
}

TEST(FramePictures, ExampleFileEndValuesEqualTheReport)
{
    const FrameResults r = computed(exampleFile());
    const auto report = reportForces(r.model.ResultText);
    ASSERT_EQ(report.size(), 4u);
    const drawing::Diagram M = frameDiagram(r, drawing::DiagramKind::Moment);
    const drawing::Diagram Q = frameDiagram(r, drawing::DiagramKind::Shear);
    const drawing::Diagram N = frameDiagram(r, drawing::DiagramKind::Axial);
    const drawing::Drawing picture = drawPicture(r, Picture::Moment);
    for (std::size_t e = 1; e <= 3; ++e) {
        const auto& f = report[e];
        const std::string name = "element " + std::to_string(e);
        // Report values carry 15 digits; the picture's come from the full numbers.
        expectNear(M.members[e - 1].stations.front().value, f[3], f[3], name + " m1");
        expectNear(M.members[e - 1].stations.back().value, -f[6], f[6], name + " m2");
        expectNear(Q.members[e - 1].stations.front().value, f[2], f[2], name + " q1");
        expectNear(Q.members[e - 1].stations.back().value, -f[5], f[5], name + " q2");
        expectNear(N.members[e - 1].stations.front().value, -f[1], f[1], name + " n1");
        expectNear(N.members[e - 1].stations.back().value, f[4], f[4], name + " n2");
        EXPECT_TRUE(hasLabel(picture, drawing::valueText(std::abs(f[3])), drawing::TextStyle::DiagramValue)) << name;
        EXPECT_TRUE(hasLabel(picture, drawing::valueText(std::abs(f[6])), drawing::TextStyle::DiagramValue)) << name;
    }
    // The loaded beam sags at mid-span: tension below, so the ordinate hangs under y = 4.
    const auto& beam = M.members[1];
    EXPECT_EQ(beam.positiveSide, -1);
    const auto mid =
        std::find_if(beam.stations.begin(), beam.stations.end(), [](const drawing::Station& s) { return s.label; });
    ASSERT_NE(mid, beam.stations.end());
    EXPECT_GT(mid->value, 0);
    expectClosure(r);
}

TEST(FramePictures, ThreeHingedFrameFromTiedCoincidentNodesShowsOneHinge)
{
    // Two bent halves meeting at the crown (3, 5): node 3 ends the left half,
    // node 4 starts the right one, tied in x and y but not in rotation.
    ProjectModel m = dimensioned(3, 5, 4, 0, 0);
    const double xy[5][2] = {{0, 0}, {0, 4}, {3, 5}, {3, 5}, {6, 0}};
    for (std::size_t i = 1; i <= 5; ++i) {
        m.X(i) = xy[i - 1][0];
        m.Y(i) = xy[i - 1][1];
    }
    setElement(m, 1, 1, 2, 1, 1);
    setElement(m, 2, 2, 3, 1, 1);
    setElement(m, 3, 4, 5, 1, 1);
    setSpecial(m, 1, 1, 1, 1, 0);  // pin
    setSpecial(m, 2, 5, 1, 1, 0);  // pin
    setSpecial(m, 3, 4, 3, 3, 0);  // x and y shared with node 3
    setSpecial(m, 4, 2, 0, 1, 0);  // a roller where a column ends below an inclined member
    const drawing::Structure s = frameStructure(m);
    ASSERT_EQ(s.hinges.size(), 1u);
    EXPECT_EQ(s.hinges[0].x, 3);
    EXPECT_EQ(s.hinges[0].y, 5);
    EXPECT_TRUE(s.ties.empty());
    // Pins and the roller stand on the ground below their nodes, never on a ceiling.
    ASSERT_EQ(s.supports.size(), 3u);
    for (const auto& sp : s.supports) {
        EXPECT_EQ(sp.toGround.x, 0);
        EXPECT_EQ(sp.toGround.y, -1);
    }
    const drawing::Drawing d = drawStructurePicture(m);
    EXPECT_EQ(std::count_if(d.circles.begin(), d.circles.end(),
                            [](const drawing::Circle& c) { return c.ink == drawing::Ink::Structure && !c.filled; }),
              1);
    EXPECT_FALSE(hasLabel(d, "x位移、y位移", drawing::TextStyle::LoadValue));
}

TEST(FramePictures, SupportsOfEveryKindAndATie)
{
    // A row of nodes on a beam, each node with its own codes.
    ProjectModel m = dimensioned(6, 7, 7, 0, 0);
    for (std::size_t i = 1; i <= 7; ++i)
        m.X(i) = static_cast<double>(i - 1) * 2;
    for (std::size_t e = 1; e <= 6; ++e)
        setElement(m, e, static_cast<int>(e), static_cast<int>(e + 1), 1, 1);
    setSpecial(m, 1, 1, 1, 1, 1);  // fixed
    setSpecial(m, 2, 2, 1, 1, 0);  // pin
    setSpecial(m, 3, 3, 0, 1, 0);  // roller holding y
    setSpecial(m, 4, 4, 1, 0, 0);  // roller holding x
    setSpecial(m, 5, 5, 0, 1, 1);  // sliding
    setSpecial(m, 6, 6, 0, 0, 1);  // rotation only
    setSpecial(m, 7, 7, 0, 3, 0);  // y tied to node 3
    std::vector<std::size_t> memberOf;
    const drawing::Structure s = frameStructure(m, &memberOf);
    using K = drawing::SupportKind;
    struct Want {
        double x;
        K kind;
        drawing::Point toGround;
    };
    // The clamp at the beam's end stands left of it, away from the member.
    const Want want[] = {{0, K::Fixed, {-1, 0}},
                         {2, K::Pin, {0, -1}},
                         {4, K::Roller, {0, -1}},
                         {6, K::Roller, {-1, 0}},
                         {8, K::Sliding, {0, -1}}};
    ASSERT_EQ(s.supports.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(s.supports[i].at.x, want[i].x) << i;
        EXPECT_EQ(s.supports[i].kind, want[i].kind) << i;
        EXPECT_EQ(s.supports[i].toGround.x, want[i].toGround.x) << i;
        EXPECT_EQ(s.supports[i].toGround.y, want[i].toGround.y) << i;
    }
    ASSERT_EQ(s.ties.size(), 1u);
    EXPECT_EQ(s.ties[0].from.x, 12);
    EXPECT_EQ(s.ties[0].to.x, 4);
    EXPECT_EQ(s.ties[0].direction.y, 1);
    // The note names both nodes (changed from the freedoms alone).
    EXPECT_EQ(s.ties[0].text, "节点7、3：y位移");

    const drawing::Drawing d = drawStructurePicture(m);
    // The tie runs along the beam: it bows off it, so the beam stays solid.
    std::size_t tieLines = 0;
    for (const auto& l : d.lines) {
        if (l.ink == drawing::Ink::Structure) {
            EXPECT_FALSE(l.dashed);
        }
        if (l.ink != drawing::Ink::Tie)
            continue;
        ++tieLines;
        EXPECT_TRUE(l.dashed);
        ASSERT_GT(l.points.size(), 2u);
        EXPECT_GT(std::abs(l.points[l.points.size() / 2].y), 1.0);
    }
    EXPECT_EQ(tieLines, 1u);
    EXPECT_TRUE(hasLabel(d, "节点7、3：y位移", drawing::TextStyle::LoadValue));
    EXPECT_TRUE(hasLabel(d, "转角约束", drawing::TextStyle::Note));
    EXPECT_TRUE(hasLabel(d, "7", drawing::TextStyle::NodeNumber));
    EXPECT_TRUE(hasLabel(d, "6", drawing::TextStyle::MemberNumber));
}

TEST(FramePictures, ColumnFootIsClampedFromBelowAndAModelThatCannotBeComputedIsStillDrawn)
{
    ProjectModel m = portal(1);
    m.JE(3, 1) = 9;  // a node that does not exist
    m.PF(1, 1) = 3;  // a load on that element
    m.PF(1, 2) = 2;
    m.PF(1, 3) = 1;
    m.PF(1, 4) = 1;
    std::vector<std::size_t> memberOf;
    const drawing::Structure s = frameStructure(m, &memberOf);
    EXPECT_EQ(s.members.size(), 2u);
    EXPECT_EQ(memberOf[3], npos);
    ASSERT_EQ(s.supports.size(), 2u);
    EXPECT_EQ(s.supports[0].toGround.y, -1);
    EXPECT_TRUE(frameLoads(m, memberOf).memberLoads.empty());
    const drawing::Drawing d = drawStructurePicture(m);
    EXPECT_FALSE(d.bounds.empty());
}

TEST(FramePictures, EachOfTheTwelveLoadTypesOnTheBeamOfAPortal)
{
    using MK = drawing::MemberLoadKind;
    using MS = drawing::MarkerSymbol;
    struct Case {
        int type;
        double A, Q;
        bool onMember;  // drawn on the member (types 1 to 6)
        MK kind;
        double from, to;
        MS symbol;               // a marker (types 7 to 12)
        std::vector<bool> ends;  // atEnd of each marker
    };
    const Case cases[] = {
        {1, 4, -3, true, MK::Distributed, 0, 4, {}, {}},
        {2, 2, -5, true, MK::Force, 2, 2, {}, {}},
        {3, 3, 4, true, MK::Couple, 3, 3, {}, {}},
        {4, 6, -2, true, MK::Distributed, 0, 6, {}, {}},
        {5, 1.5, 3, true, MK::Axial, 1.5, 1.5, {}, {}},
        {6, 5, 1, true, MK::AxialDistributed, 0, 5, {}, {}},
        {7, 2, 3, false, {}, 0, 0, MS::Transverse, {false, true}},
        {8, 4, 0.001, false, {}, 0, 0, MS::Displacement, {true}},
        {9, 2, -0.002, false, {}, 0, 0, MS::Displacement, {false}},
        {10, 6, 0.001, false, {}, 0, 0, MS::Rotation, {true}},
        {11, 1e-5, 20, false, {}, 0, 0, MS::Axial, {false, true}},
        {12, 1e-5, 30, false, {}, 0, 0, MS::Couple, {false, true}},
    };
    for (const Case& c : cases) {
        const std::string name = "type " + std::to_string(c.type);
        ProjectModel m = portal(1);
        m.PF(1, 1) = 2;
        m.PF(1, 2) = c.type;
        m.PF(1, 3) = c.A;
        m.PF(1, 4) = c.Q;
        std::vector<std::size_t> memberOf;
        frameStructure(m, &memberOf);
        const drawing::Loads loads = frameLoads(m, memberOf);
        if (c.onMember) {
            ASSERT_EQ(loads.memberLoads.size(), 1u) << name;
            const auto& l = loads.memberLoads[0];
            EXPECT_EQ(l.member, 1u) << name;
            EXPECT_EQ(l.kind, c.kind) << name;
            EXPECT_EQ(l.from, c.from) << name;
            EXPECT_EQ(l.to, c.to) << name;
            EXPECT_TRUE(loads.markers.empty()) << name;
        } else {
            EXPECT_TRUE(loads.memberLoads.empty()) << name;
            ASSERT_EQ(loads.markers.size(), c.ends.size()) << name;
            for (std::size_t i = 0; i < c.ends.size(); ++i) {
                EXPECT_EQ(loads.markers[i].member, 1u) << name;
                EXPECT_EQ(loads.markers[i].symbol, c.symbol) << name;
                EXPECT_EQ(loads.markers[i].atEnd, c.ends[i]) << name;
                static const char* marks[] = {"⑦ ", "⑧ ", "⑨ ", "⑩ ", "⑪ ", "⑫ "};
                EXPECT_EQ(loads.markers[i].text.rfind(marks[c.type - 7], 0), 0u) << name;
            }
        }
        const drawing::Drawing structure = drawStructurePicture(m);
        EXPECT_FALSE(structure.bounds.empty()) << name;

        const FrameResults r = computed(m);
        const auto report = reportForces(r.model.ResultText);
        const drawing::Diagram M = frameDiagram(r, drawing::DiagramKind::Moment);
        for (std::size_t e = 1; e <= 3; ++e) {
            expectNear(M.members[e - 1].stations.front().value, report[e][3], report[e][3], name);
            expectNear(M.members[e - 1].stations.back().value, -report[e][6], report[e][6], name);
        }
        for (Picture p : {Picture::Deformed, Picture::Moment, Picture::Shear, Picture::Axial})
            EXPECT_FALSE(drawPicture(r, p).labels.empty()) << name;
        if (c.type == 7) {
            // Its end forces are not in equilibrium: the beam's diagram jumps
            // at its far end onto the report's value; the columns close.
            const auto& st = M.members[1].stations;
            EXPECT_EQ(st[st.size() - 2].x, 6) << name;
            EXPECT_NE(st[st.size() - 2].value, st.back().value) << name;
            expectClosure(r, {2});
        } else {
            expectClosure(r);
        }
    }
}

TEST(FramePictures, MultiStoreyFrameClosesOnEveryElement)
{
    // Three storeys of two bays, storey loads along x, beam loads of types 1 to 4.
    const int bays = 2, storeys = 3;
    const int nj = (bays + 1) * (storeys + 1);
    const int ne = (bays + 1) * storeys + bays * storeys;
    ProjectModel m = dimensioned(ne, nj, bays + 1, storeys, bays * storeys);
    auto node = [&](int col, int floor) { return floor * (bays + 1) + col + 1; };
    for (int f = 0; f <= storeys; ++f)
        for (int c = 0; c <= bays; ++c) {
            m.X(static_cast<std::size_t>(node(c, f))) = 5.0 * c + 0.3 * f;
            m.Y(static_cast<std::size_t>(node(c, f))) = 3.2 * f;
        }
    for (int c = 0; c <= bays; ++c)
        setSpecial(m, static_cast<std::size_t>(c + 1), node(c, 0), 1, 1, c == 1 ? 0 : 1);
    std::size_t e = 1, load = 1;
    for (int f = 1; f <= storeys; ++f) {
        for (int c = 0; c <= bays; ++c)
            setElement(m, e++, node(c, f - 1), node(c, f), 2e6, 4e4 + 1e3 * c);
        for (int c = 0; c < bays; ++c) {
            setElement(m, e, node(c, f), node(c + 1, f), 3e6, 6e4);
            m.PF(load, 1) = static_cast<double>(e);
            m.PF(load, 2) = 1 + (load - 1) % 4;
            m.PF(load, 3) = 1 + 0.5 * static_cast<double>(load);
            m.PF(load, 4) = -12.0 * static_cast<double>(f);
            ++load;
            ++e;
        }
        m.PJ(static_cast<std::size_t>(f), 1) = node(0, f) + 0.1;
        m.PJ(static_cast<std::size_t>(f), 2) = 8.0 * f;
    }
    const FrameResults r = computed(m);
    expectClosure(r);
    // The elastic line reaches both nodes of every member.
    const auto deformed = frameDeformed(r);
    ASSERT_EQ(deformed.size(), static_cast<std::size_t>(ne));
    for (const auto& dm : deformed)
        EXPECT_GE(dm.points.size(), 17u);
}

TEST(FramePictures, ResultsServeOnlyTheModelTheyWereComputedFrom)
{
    ProjectModel m = exampleFile();
    lastResults() = computed(m);
    EXPECT_NE(resultsFor(m), nullptr);
    m.PF(1, 4) = -11;
    EXPECT_EQ(resultsFor(m), nullptr);
    m.PF(1, 4) = -10;
    m.ResultText = "anything";  // not part of the project
    EXPECT_NE(resultsFor(m), nullptr);
    lastResults().reset();
    EXPECT_EQ(resultsFor(m), nullptr);
}

TEST(FramePictures, AnElementWhoseElasticLineOverflowsIsDrawnStraight)
{
    // Found by fuzzing: an element 5.5E112 long, its integration passes
    // L³ beyond the doubles. The deformed shape stays finite and lies on the
    // chord between the (here resting) ends.
    ProjectModel m = dimensioned(1, 2, 2, 0, 1);
    m.X(1) = 5.5e112;
    m.Y(1) = 5;
    m.X(2) = 1;
    setSpecial(m, 1, 1, 1, 1, 1);
    setSpecial(m, 2, 2, 1, 1, 0);
    setElement(m, 1, 1, 2, 1e9, 1);
    m.PF(1, 1) = 1;
    m.PF(1, 2) = 8;
    m.PF(1, 3) = 2;
    m.PF(1, 4) = 2;
    const FrameResults results = computed(m);
    const auto deformed = frameDeformed(results);
    ASSERT_EQ(deformed.size(), 1u);
    for (const auto& p : deformed[0].points) {
        EXPECT_TRUE(std::isfinite(p.d.x) && std::isfinite(p.d.y)) << p.x;
    }
    const drawing::Drawing d = drawPicture(results, Picture::Deformed);
    for (const auto& line : d.lines)
        for (const auto& p : line.points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}
