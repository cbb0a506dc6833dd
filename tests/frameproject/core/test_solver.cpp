// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/band_solver.h"
#include "frameproject/solver/reports.h"
#include "frameproject/solver/solver.h"
#include "project_builders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace frameproject;
using namespace frameproject::builders;
using namespace frameproject::solver;

namespace {

// Node 1 at (0, 0) clamped, node 2 at (2, 0), element 1 -> 2, EA 1e6, EI 1e4,
// optional nodal load 2.2 = -10.
ProjectModel cantilever(int npj = 1, int npf = 0)
{
    ProjectModel m = dimensioned(1, 2, 1, npj, npf);
    setNode(m, 2, 2, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    setElement(m, 1, 1, 2, 1e6, 1e4);
    if (npj >= 1) {
        m.PJ(1, 1) = 2.2;
        m.PJ(1, 2) = -10;
    }
    return m;
}

// Fixed-feet portal: 1 (0,0), 2 (0,4), 3 (6,4), 4 (6,0); columns 1-2, 4-3, beam 2-3.
ProjectModel portal(int ns)
{
    ProjectModel m = dimensioned(3, 4, ns, 1, 0);
    setNode(m, 1, 0, 0);
    setNode(m, 2, 0, 4);
    setNode(m, 3, 6, 4);
    setNode(m, 4, 6, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    setSpecial(m, 2, 4, 1, 1, 1);
    setElement(m, 1, 1, 2, 500, 20);
    setElement(m, 2, 2, 3, 500, 20);
    setElement(m, 3, 4, 3, 500, 20);
    m.PJ(1, 1) = 2.1;
    m.PJ(1, 2) = 10;
    return m;
}

}  // namespace

TEST(Reports, WorkedExampleLineForLine)
{
    // Unit EA, EI and span keep the worked example exact: the tip load -3 gives v = PL³/3EI = -1
    // and a rotation of magnitude PL²/2EI = 1.5, the two values printed for node 2.
    ProjectModel m = dimensioned(1, 2, 1, 1, 0);
    setNode(m, 2, 1, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    setElement(m, 1, 1, 2, 1, 1);
    m.PJ(1, 1) = 2.2;
    m.PJ(1, 2) = -3;

    LineCollector out;
    // EchoBlock writes the input echo first; Compute then appends the numbering, load vector,
    // displacements and end forces to the same collector, which is why expected lists them in that
    // order.
    EchoBlock(m, out);
    const SolveOutcome outcome = Compute(m, out);
    ASSERT_TRUE(outcome.ok()) << outcome.error->message;
    const std::vector<std::string> expected = {
        "NE= 1  NJ= 2  NS= 1  NPJ= 1  NPF= 0",
        "NODAL INFORMATION:",
        "NODAL    X    Y",
        "   1       0     0",
        "   2       1     0",
        "NODAL    U    V    Z",
        "   1       1     1     1",
        "ELEMENT INFORMATION",
        "ELEMENT    NODAL-I    NODAL-J      EA      EI",
        "    1           1           2        1      1",
        "NODAL LOADS",
        "NODE    PX-PY-PM",
        "  2.2       -3",
        "ELEMENT LOADS",
        "ELENENT    IND    A    Q",
        "NODAL DISPLAICEMENTS NUMBER  N= 3",
        "NODAL    XX    YY    ZZ",
        "   1       0     0     0",
        "   2       1     2     3",
        "toal node load vector",
        "p( 1)= 0",
        "p( 2)=-3",
        "p( 3)= 0",
        "nw= 3",
        "nodal displacements",
        "node           u            v            ceta",
        "   1       0         0         0",
        "   2       0        -1         1.5",
        "member-end forces of element",
        "element          N          Q          M",
        "   1           n1=0        q1=3        m1=-3",
        "               n2= 0        q2=-3        m2= 0",
    };
    // The whole line list is compared exactly, so headings must match character for character as
    // the solver prints them.
    EXPECT_EQ(out.lines, expected);
    EXPECT_TRUE(out.messages.empty());
    // ResultText keeps only the end-force block, each line ended by \r\n, while the collector also
    // holds the echo and the displacements.
    EXPECT_EQ(m.ResultText, "element          N          Q          M\r\n"
                            "   1           n1=0        q1=3        m1=-3\r\n"
                            "               n2= 0        q2=-3        m2= 0\r\n");
    // EchoLines, called without solving, yields the same first 15 lines that EchoBlock wrote, from
    // the counts line through the element-load heading.
    EXPECT_EQ(EchoLines(m), std::vector<std::string>(expected.begin(), expected.begin() + 15));
}

TEST(Reports, EchoShowsStoredFieldsAndHeadingsWithoutLoads)
{
    ProjectModel m = dimensioned(1, 2, 1, 0, 1);
    // The coordinates 0.25 and -0.25 show the number format: the leading zero is dropped, giving
    // .25 and -.25.
    setNode(m, 1, 0.25, -0.25);
    m.PF(1, 1) = 1;
    m.PF(1, 2) = 2.7;
    m.PF(1, 3) = 0.5;
    m.PF(1, 4) = -10;
    const std::vector<std::string> lines = EchoLines(m);
    EXPECT_EQ(lines[3], "   1       .25    -.25");
    EXPECT_EQ(lines.back(), "    1        2.7        .5     -10");
    // With NPF set to 0 no member-load rows are printed, yet the echo still ends with both load
    // headings.
    m.NPF = 0;
    const std::vector<std::string> none = EchoLines(m);
    ASSERT_GE(none.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(none.end() - 4, none.end()),
        (std::vector<std::string>{"NODAL LOADS", "NODE    PX-PY-PM", "ELEMENT LOADS", "ELENENT    IND    A    Q"}));
}

TEST(Solver, Cantilever)
{
    ProjectModel m = cantilever();
    // Run fills the solver's public N, NW, JN and P as well as the model's end forces F; the
    // checks below read all of them.
    PlaneFrameSolver solver(m);
    LineCollector out;
    ASSERT_TRUE(solver.Run(out).ok());
    EXPECT_EQ(solver.N, 3);
    EXPECT_EQ(solver.NW, 3);
    // JN[node][direction] is the displacement number, 0 for a fixed one; node 2's u, v and
    // rotation take 1, 2 and 3.
    EXPECT_EQ(solver.JN[2][1], 1);
    EXPECT_EQ(solver.JN[2][3], 3);
    EXPECT_NEAR(solver.P[1], 0, 1e-15);
    // Tip deflection PL³/3EI = -10·8/(3·1e4) = -1/375 and rotation magnitude PL²/2EI = 10·4/2e4 =
    // 0.002.
    EXPECT_NEAR(solver.P[2], -1.0 / 375, 1e-15);
    EXPECT_NEAR(solver.P[3], 0.002, 1e-15);
    EXPECT_NEAR(m.F[1], 0, 1e-9);
    // The clamped end carries shear 10 and moment -20, with PL = 20; the free end has only the
    // shear -10 and no moment.
    EXPECT_NEAR(m.F[2], 10, 1e-9);
    EXPECT_NEAR(m.F[3], -20, 1e-9);
    EXPECT_NEAR(m.F[4], 0, 1e-9);
    EXPECT_NEAR(m.F[5], -10, 1e-9);
    EXPECT_NEAR(m.F[6], 0, 1e-9);
    // Numbering and load lines of the run.
    EXPECT_EQ(out.lines[0], "NODAL DISPLAICEMENTS NUMBER  N= 3");
    EXPECT_EQ(out.lines[6], "p( 2)=-10");
}

TEST(Solver, ProppedBeamWithUniformLoad)
{
    ProjectModel m = dimensioned(1, 2, 2, 0, 1);
    setNode(m, 2, 4, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    // Node 2 has codes (1, 1, 0): both translations are fixed and the rotation is free, so N = 1,
    // the rotation at the prop.
    setSpecial(m, 2, 2, 1, 1, 0);
    setElement(m, 1, 1, 2, 1e6, 1e4);
    m.PF(1, 1) = 1;
    m.PF(1, 2) = 1;
    m.PF(1, 3) = 4;
    // Type 1 with A = 4, the whole span, and Q = 10: the equivalent nodal moment p(1) is qL²/12 =
    // 10·16/12 = 13.333…, printed to 15 significant digits.
    m.PF(1, 4) = 10;
    PlaneFrameSolver solver(m);
    LineCollector out;
    ASSERT_TRUE(solver.Run(out).ok());
    EXPECT_EQ(solver.N, 1);
    EXPECT_EQ(out.lines[5], "p( 1)= " + std::string("13.3333333333333"));
    // The rotation at the prop is qL³/48EI = 10·64/(48·1e4) = 1/750.
    EXPECT_NEAR(solver.P[1], 1.0 / 750, 1e-15);
    EXPECT_NEAR(m.F[1], 0, 1e-9);
    // These are the propped-cantilever reactions: 5qL/8 = 25 at the clamp with moment qL²/8 = 20,
    // and 3qL/8 = 15 at the prop.
    EXPECT_NEAR(m.F[2], -25, 1e-9);
    EXPECT_NEAR(m.F[3], 20, 1e-9);
    EXPECT_NEAR(m.F[4], 0, 1e-9);
    EXPECT_NEAR(m.F[5], -15, 1e-9);
    EXPECT_NEAR(m.F[6], 0, 1e-9);
}

TEST(Solver, TiesResolveWhateverTheEntryOrder)
{
    // Node 3's U is tied to node 4, whose U is tied to node 2 by a later entry.
    ProjectModel m = portal(4);
    // A code naming another node ties that displacement to the same displacement of the named
    // node; here node 3 goes to node 4, which goes to node 2.
    setSpecial(m, 3, 3, 4, 0, 0);
    setSpecial(m, 4, 4, 2, 0, 0);
    // Node 4, clamped by entry 2, is listed again by entry 4: the last entry counts.
    PlaneFrameSolver solver(m);
    LineCollector out;
    ASSERT_TRUE(solver.Run(out).ok());
    // The count is 7: node 2's three, plus v and rotation of node 3 and of node 4 (3 + 2 + 2).
    // Both tied u share node 2's number 1.
    EXPECT_EQ(solver.N, 7);
    const std::vector<std::string> numbering(out.lines.begin(), out.lines.begin() + 6);
    EXPECT_EQ(numbering, (std::vector<std::string>{
                             "NODAL DISPLAICEMENTS NUMBER  N= 7",
                             "NODAL    XX    YY    ZZ",
                             "   1       0     0     0",
                             "   2       1     2     3",
                             "   3       1     4     5",
                             "   4       1     6     7",
                         }));
}

// A node listed twice: the numbering takes the codes of its last entry; the
// tie pass, run only when some node's codes hold a tie, reads every entry in
// table order, the earlier entry of the twice-listed node included.
TEST(Solver, NodeListedTwiceNumberedByItsLastEntryTiedByEveryEntry)
{
    // Each case adds entries after the clamped feet, then checks N and the numbering rows printed
    // for nodes 3 and 4.
    struct Case {
        const char* name;
        std::vector<std::array<int, 4>> extra;  // entries after the clamped feet 1 and 4
        int N;
        const char* node3;
        const char* node4;
    };
    const Case cases[] = {
        // Node 4's tie sets the tie pass going; entry (3,2,0,0) then ties node 3 to node 2.
        {"tie pass runs",
         {{3, 2, 0, 0}, {3, 1, 0, 0}, {4, 2, 0, 0}},
         7,
         "   3       1     4     5",
         "   4       1     6     7"},
        // No node's codes hold a tie: no tie pass, node 3 stays fixed in x.
        {"no tie pass", {{3, 2, 0, 0}, {3, 1, 0, 0}}, 5, "   3       0     4     5", "   4       0     0     0"},
    };
    for (const Case& c : cases) {
        // The portal is sized for the two feet plus the extra entries; those entries fill slots 3
        // onward.
        ProjectModel m = portal(static_cast<int>(2 + c.extra.size()));
        for (std::size_t e = 0; e < c.extra.size(); ++e)
            setSpecial(m, 3 + e, c.extra[e][0], c.extra[e][1], c.extra[e][2], c.extra[e][3]);
        PlaneFrameSolver solver(m);
        LineCollector out;
        ASSERT_TRUE(solver.Run(out).ok()) << c.name;
        EXPECT_EQ(solver.N, c.N) << c.name;
        ASSERT_GE(out.lines.size(), 6u);
        EXPECT_EQ(out.lines[4], c.node3) << c.name;
        EXPECT_EQ(out.lines[5], c.node4) << c.name;
    }

    // The earlier tie of a displacement the last entry leaves free would leave
    // its number to no displacement: refused, naming the entry.
    ProjectModel freed = portal(5);
    // Entry 3 ties node 3's U to node 2, but node 3's last entry (4) leaves U free. Entry 5's tie
    // on node 4 starts the tie pass, which reads entry 3 and refuses it with item 3.
    setSpecial(freed, 3, 3, 2, 0, 0);
    setSpecial(freed, 4, 3, 0, 0, 0);
    setSpecial(freed, 5, 4, 2, 0, 0);
    LineCollector out;
    const SolveOutcome outcome = Compute(freed, out);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error->kind, SolveErrorKind::TieCode);
    EXPECT_EQ(outcome.error->item, 3u);
    EXPECT_NE(outcome.error->message.find("特殊结点第 3 项把结点 3 的U位移与结点 2 相连"), std::string::npos)
        << outcome.error->message;
}

TEST(Solver, TieCarriesTheSharedDisplacementAndATieToAFixedOneFixes)
{
    // Sharing the beam ends' x displacement acts like an axially rigid beam.
    ProjectModel tied = portal(3);
    // Tying node 3's u to node 2's makes the beam ends move together horizontally. The stiff model
    // gets the same effect from EA = 1e12 on the beam.
    setSpecial(tied, 3, 3, 2, 0, 0);
    ProjectModel stiff = portal(2);
    stiff.EA(2) = 1e12;
    PlaneFrameSolver a(tied), b(stiff);
    LineCollector outA, outB;
    ASSERT_TRUE(a.Run(outA).ok());
    ASSERT_TRUE(b.Run(outB).ok());
    EXPECT_EQ(a.JN[3][1], a.JN[2][1]);
    // The tied node 3 has no u number of its own, so the shared u is compared with the stiff
    // model's node 3 u. The 1e-6 tolerance allows for the beam's remaining stretch under EA 1e12.
    EXPECT_NEAR(a.P[static_cast<std::size_t>(a.JN[2][1])], b.P[static_cast<std::size_t>(b.JN[3][1])], 1e-6);
    EXPECT_NEAR(tied.F[3], stiff.F[3], 1e-5);

    // Tied to the clamped node 4: node 3's x displacement is fixed too.
    ProjectModel toFixed = portal(3);
    setSpecial(toFixed, 3, 3, 4, 0, 0);
    PlaneFrameSolver c(toFixed);
    LineCollector outC;
    ASSERT_TRUE(c.Run(outC).ok());
    // A tie to a fixed displacement fixes it: node 3's u takes number 0 and prints as 0 in its
    // numbering row.
    EXPECT_EQ(c.JN[3][1], 0);
    EXPECT_EQ(outC.lines[4], "   3       0     4     5");
}

TEST(Solver, LaterNodalLoadWinsAndFixedDisplacementsTakeNothing)
{
    ProjectModel m = cantilever(3);
    // Entry 2 loads direction 2.2 again, and p(2) becomes -20 rather than -30: a later load on the
    // same displacement replaces an earlier one.
    m.PJ(2, 1) = 2.2;
    m.PJ(2, 2) = -20;
    m.PJ(3, 1) = 1.2;  // on the clamped node: ignored
    m.PJ(3, 2) = 99;
    PlaneFrameSolver solver(m);
    LineCollector out;
    ASSERT_TRUE(solver.Run(out).ok());
    EXPECT_EQ(out.lines[6], "p( 2)=-20");
    // Node 1's v has number 0, so the 99 goes nowhere and the clamp shear follows the -20 alone.
    EXPECT_NEAR(m.F[2], 20, 1e-9);
}

TEST(Solver, BadLoadTypeIsReportedTwiceAndIgnored)
{
    ProjectModel m = cantilever(1, 1);
    m.PF(1, 1) = 1;
    // Type 13 is not accepted. The run still succeeds and the message appears twice in
    // out.messages. F[2] = 10 is exactly the nodal load's shear, so the member load added nothing.
    m.PF(1, 2) = 13;
    m.PF(1, 3) = 1;
    m.PF(1, 4) = 100;
    LineCollector out;
    ASSERT_TRUE(Compute(m, out).ok());
    EXPECT_EQ(out.messages, (std::vector<std::string>{"数据错误,重新输入!", "数据错误,重新输入!"}));
    EXPECT_NEAR(m.F[2], 10, 1e-9);
}

TEST(Solver, SecondRunAppendsAgainAndReplacesResultText)
{
    ProjectModel m = cantilever();
    LineCollector out;
    // The collector is reused, so the second Compute appends a full copy of its lines, while
    // ResultText is overwritten, not appended.
    ASSERT_TRUE(Compute(m, out).ok());
    const std::size_t once = out.lines.size();
    const std::string firstText = m.ResultText;
    ASSERT_TRUE(Compute(m, out).ok());
    EXPECT_EQ(out.lines.size(), 2 * once);
    EXPECT_EQ(m.ResultText, firstText);
    EXPECT_EQ(std::vector<std::string>(out.lines.begin(), out.lines.begin() + static_cast<long>(once)),
              std::vector<std::string>(out.lines.begin() + static_cast<long>(once), out.lines.end()));
}

TEST(Solver, ElementLoadsOfSeveralElementsGoToTheirOwnElement)
{
    // Two collinear elements; loads listed out of element order.
    ProjectModel m = dimensioned(2, 3, 2, 0, 3);
    setNode(m, 2, 2, 0);
    setNode(m, 3, 4, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    setSpecial(m, 2, 3, 1, 1, 1);
    setElement(m, 1, 1, 2, 1e6, 1e4);
    setElement(m, 2, 2, 3, 1e6, 1e4);
    // Rows are element, type, A and Q. The first two are point loads 6 (type 2) at A = 1, the
    // mid-length of each 2-long element; the third is type 5 with A = 1 and value 4.
    const double loads[3][4] = {{2, 2, 1, 6}, {1, 2, 1, 6}, {2.5, 5, 1, 4}};
    for (std::size_t j = 1; j <= 3; ++j)
        for (std::size_t k = 1; k <= 4; ++k)
            m.PF(j, k) = loads[j - 1][k - 1];
    PlaneFrameSolver solver(m);
    LineCollector out;
    ASSERT_TRUE(solver.Run(out).ok());
    // Symmetric transverse loads along ȳ (up here): node 2 rises and does not rotate;
    // element 2 (from node 2 to 3) carries its axial force 4 at mid-length.
    EXPECT_NEAR(solver.P[static_cast<std::size_t>(solver.JN[2][3])], 0, 1e-15);
    EXPECT_GT(solver.P[static_cast<std::size_t>(solver.JN[2][2])], 0);
    // The end sums -4 and -6 are the negatives of the axial 4 and transverse 6 carried by element
    // 2, so each load reached its own element.
    EXPECT_NEAR(m.F[1] + m.F[4], -4, 1e-9);
    EXPECT_NEAR(m.F[2] + m.F[5], -6, 1e-9);
}

TEST(Solver, InputsThatCannotBeComputedStopWithAMessage)
{
    // Each case applies one change to a fresh cantilever and gives the error kind, the item it
    // should name (0 where none) and part of the message.
    struct Case {
        const char* what;
        void (*change)(ProjectModel&);
        SolveErrorKind kind;
        std::size_t item;
        const char* text;
    };
    const Case cases[] = {
        {"NE 0", [](ProjectModel& m) { m.NE = 0; }, SolveErrorKind::BadCounts, 0, "NE"},
        {"short table", [](ProjectModel& m) { m.NJ = 3; }, SolveErrorKind::BadCounts, 0, "X"},
        {"special node", [](ProjectModel& m) { m.JS(1, 1) = 5; }, SolveErrorKind::NodeNumber, 1, "特殊结点第 1 项"},
        {"element node", [](ProjectModel& m) { m.JE(1, 2) = 0; }, SolveErrorKind::NodeNumber, 1, "单元 1"},
        {"tie code", [](ProjectModel& m) { m.JS(1, 3) = 3; }, SolveErrorKind::TieCode, 1, "V约束代码 3"},
        {"tie to itself",
         [](ProjectModel& m) {
             // Node 2's U is tied to node 2 itself, a cycle of length one.
             m.JS(1, 1) = 2;
             m.JS(1, 2) = 2;
         },
         SolveErrorKind::TieCycle, 2, "循环"},
        {"zero length", [](ProjectModel& m) { m.X(2) = 0; }, SolveErrorKind::ZeroLength, 1, "长度为0"},
        {"coordinate", [](ProjectModel& m) { m.Y(2) = std::numeric_limits<double>::quiet_NaN(); },
         SolveErrorKind::NotFinite, 2, "结点 2"},
        {"load node", [](ProjectModel& m) { m.PJ(1, 1) = 3.2; }, SolveErrorKind::NodalLoad, 1, "3.2"},
        {"load direction", [](ProjectModel& m) { m.PJ(1, 1) = 2.4; }, SolveErrorKind::NodalLoad, 1, "2.4"},
        {"load direction 0", [](ProjectModel& m) { m.PJ(1, 1) = 2; }, SolveErrorKind::NodalLoad, 1, "结点荷载第 1 项"},
        {"all fixed",
         [](ProjectModel& m) {
             // Growing NS to 2 and clamping node 2 fixes all six displacements, so nothing is
             // numbered (N = 0).
             m.NS = 2;
             ASSERT_FALSE(RedimensionKeeping(m));
             setSpecial(m, 2, 2, 1, 1, 1);
         },
         SolveErrorKind::NoUnknowns, 0, "N=0"},
        {"singular", [](ProjectModel& m) { m.JS(1, 4) = 0; },  // pinned cantilever: a mechanism
         SolveErrorKind::Singular, 0, "无法求解"},
    };
    for (const Case& c : cases) {
        ProjectModel m = cantilever();
        // ResultText is set to "stale" so the checks show that every refusal clears it.
        m.ResultText = "stale";
        c.change(m);
        LineCollector out;
        const SolveOutcome outcome = Compute(m, out);
        ASSERT_FALSE(outcome.ok()) << c.what;
        EXPECT_EQ(outcome.error->kind, c.kind) << c.what;
        // A singular stiffness is found while solving, after the numbering and load lines are
        // written. Its item and lines are not checked; every other kind stops before any output.
        if (c.kind != SolveErrorKind::Singular) {
            EXPECT_EQ(outcome.error->item, c.item) << c.what;
        }
        EXPECT_NE(outcome.error->message.find(c.text), std::string::npos) << c.what << ": " << outcome.error->message;
        EXPECT_TRUE(m.ResultText.empty()) << c.what;
        if (c.kind != SolveErrorKind::Singular) {
            EXPECT_TRUE(out.lines.empty()) << c.what;
        }
    }
}

TEST(Solver, MemberLoadAndTieErrors)
{
    ProjectModel m = cantilever(0, 1);
    // This load names element 2 on a one-element project, which is refused as LoadElement.
    m.PF(1, 1) = 2;
    m.PF(1, 2) = 1;
    LineCollector out;
    SolveOutcome outcome = Compute(m, out);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error->kind, SolveErrorKind::LoadElement);

    m.PF(1, 1) = 1;
    // A = 7 is read as a displacement code, but the cantilever numbers only N = 3 displacements,
    // so code 7 names none and is refused as DisplacementCode.
    m.PF(1, 2) = 9.5;
    m.PF(1, 3) = 7;
    outcome = Compute(m, out);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error->kind, SolveErrorKind::DisplacementCode);
    EXPECT_NE(outcome.error->message.find("位移代码 7"), std::string::npos);

    // A cycle through two nodes, and an element between two clamped nodes.
    ProjectModel p = portal(4);
    // Entries 3 and 4 tie node 2's U to node 3 and node 3's U back to node 2; the message traces
    // the loop 2→3→2.
    setSpecial(p, 3, 2, 3, 0, 0);
    setSpecial(p, 4, 3, 2, 0, 0);
    outcome = Compute(p, out);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error->kind, SolveErrorKind::TieCycle);
    EXPECT_NE(outcome.error->message.find("2→3→2"), std::string::npos) << outcome.error->message;

    ProjectModel q = portal(2);
    // Element 2 now joins the clamped feet 1 and 4, so neither end has a numbered displacement; it
    // is refused with item 2.
    q.JE(2, 1) = 1;
    q.JE(2, 2) = 4;
    outcome = Compute(q, out);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error->kind, SolveErrorKind::ElementUnnumbered);
    EXPECT_EQ(outcome.error->item, 2u);
}

namespace {

// The example project file: the portal with a nodal load at node 2 and a
// load of type 1 on the beam, with the given EA on all three elements.
ProjectModel exampleProject(double ea)
{
    ProjectModel m = portal(2);
    // NPF is raised to 1 and RedimensionKeeping is called so that PF has a row for the beam load.
    m.NPF = 1;
    EXPECT_FALSE(RedimensionKeeping(m));
    for (std::size_t e = 1; e <= 3; ++e)
        m.EA(e) = ea;
    // The load is type 1 on element 2, the 6-long beam, with A = 6 and Q = -10.
    m.PF(1, 1) = 2;
    m.PF(1, 2) = 1;
    m.PF(1, 3) = 6;
    m.PF(1, 4) = -10;
    return m;
}

}  // namespace

TEST(Solver, AxiallyStiffFramesComputeWithAWarning)
{
    // Raising EA from 1e10 to 1e15 pushes axial stiffness far above EI/L². Node 2's u and rotation
    // must still stay within a relative 1e-9 of the rigid-beam values.
    for (double ea : {1e10, 1e11, 1e12, 1e13, 1e14, 1e15}) {
        SCOPED_TRACE(ea);
        ProjectModel m = exampleProject(ea);
        PlaneFrameSolver solver(m);
        LineCollector out;
        const SolveOutcome outcome = solver.Run(out);
        ASSERT_TRUE(outcome.ok()) << outcome.error->message;
        // Node 2: u and rotation, with the beam all but rigid.
        EXPECT_NEAR(solver.P[solver.JN[2][1]], 2.1333333333, 2.1333333333e-9);
        EXPECT_NEAR(solver.P[solver.JN[2][3]], 1.525, 1.525e-9);
        ASSERT_TRUE(outcome.warning);
        // Node 3's x displacement carries number 4, because node 2 takes 1 to 3.
        EXPECT_EQ(outcome.warning->node, 3u);
        EXPECT_EQ(outcome.warning->number, 4u);
        // The warning is the last line of the list; ResultText keeps the end forces only.
        EXPECT_EQ(out.lines.back(), outcome.warning->message);
        EXPECT_NE(out.lines.back().find("注意：结点 3 的x方向位移主元很小"), std::string::npos) << out.lines.back();
        EXPECT_NE(out.lines.back().find("EA与EI/L²"), std::string::npos);
        // The warning goes only to the line list and the outcome; ResultText does not contain it.
        EXPECT_EQ(m.ResultText.find("注意"), std::string::npos);
    }

    ProjectModel plain = exampleProject(500);
    LineCollector out;
    const SolveOutcome outcome = Compute(plain, out);
    ASSERT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.warning);
    // Without a warning the last line is the second end-force row of the last element, starting
    // with the n2 indentation.
    EXPECT_EQ(out.lines.back().rfind("               n2=", 0), 0u) << out.lines.back();
}

TEST(Solver, PivotsAtRoundingNoiseAreRefused)
{
    struct Case {
        double ea;
        const char* text;
    };
    // EA 1E16 leaves 16 eps of the diagonal (a mechanism would leave as
    // much), EA 1E17 less than 2 eps.
    const Case cases[] = {{1e16, "双精度计算无法区分"}, {1e17, "结构几何可变或约束不足："}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ea);
        ProjectModel m = exampleProject(c.ea);
        LineCollector out;
        const SolveOutcome outcome = Compute(m, out);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error->kind, SolveErrorKind::Singular);
        // Both EA values fail on node 3's x displacement, named as item 3, and ResultText stays
        // empty.
        EXPECT_EQ(outcome.error->item, 3u);
        EXPECT_NE(outcome.error->message.find("结点 3 的x方向位移"), std::string::npos) << outcome.error->message;
        EXPECT_NE(outcome.error->message.find(c.text), std::string::npos) << outcome.error->message;
        EXPECT_TRUE(m.ResultText.empty());
    }

    ProjectModel negative = exampleProject(500);
    // A negative EI on the beam is refused with a message saying the value is negative.
    negative.EI(2) = -20;
    LineCollector out;
    const SolveOutcome outcome = Compute(negative, out);
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error->message.find("为负"), std::string::npos) << outcome.error->message;
}

namespace {

// `bays` bays of span 6 and `storeys` storeys of height 3.5, the ground nodes
// clamped, numbered floor by floor: a horizontal load per floor and a load of
// type 1 on every beam.
ProjectModel multiStorey(int bays, int storeys)
{
    // Example: 1 bay by 3 storeys gives 2 nodes per level, 2·3 + 1·3 = 9 elements, 2·4 = 8 nodes,
    // 2 special entries, 3 nodal loads and 3 member loads.
    const int perLevel = bays + 1;
    ProjectModel m =
        dimensioned(perLevel * storeys + bays * storeys, perLevel * (storeys + 1), perLevel, storeys, bays * storeys);
    for (int level = 0; level <= storeys; ++level)
        for (int c = 0; c < perLevel; ++c)
            setNode(m, static_cast<std::size_t>(level * perLevel + c + 1), 6.0 * c, 3.5 * level);
    for (int c = 1; c <= perLevel; ++c)
        setSpecial(m, static_cast<std::size_t>(c), c, 1, 1, 1);
    std::size_t e = 0, load = 0;
    for (int level = 1; level <= storeys; ++level) {
        for (int c = 0; c < perLevel; ++c) {
            const int top = level * perLevel + c + 1;
            // Each column joins node top - perLevel below to top. Each floor's columns are
            // numbered before its beams, and e keeps counting across floors.
            setElement(m, ++e, top - perLevel, top, 4.2e6, 1.1e5);
        }
        for (int c = 0; c < bays; ++c) {
            const int left = level * perLevel + c + 1;
            setElement(m, ++e, left, left + 1, 5.0e6, 2.3e5);
            ++load;
            // Each beam load names the element just made by ++e, so the loads follow the beam
            // numbering; each is type 1 with A = 3 on a span of 6.
            m.PF(load, 1) = static_cast<double>(e);
            m.PF(load, 2) = 1;
            m.PF(load, 3) = 3;
            m.PF(load, 4) = -20;
        }
        // Adding 0.1 to the floor's leftmost node selects direction 1. For example, with one bay,
        // floor 1 gets node 3 as 3.1 and a horizontal load of 12.
        m.PJ(static_cast<std::size_t>(level), 1) = level * perLevel + 1 + 0.1;
        m.PJ(static_cast<std::size_t>(level), 2) = 12;
    }
    return m;
}

struct PathResult {
    std::vector<double> P;
    std::string text;
};

PathResult computeOn(ProjectModel m, bool plain)
{
    // The path flag is global, so it is reset to false right after Run, whatever the outcome. The
    // model is taken by value, so the solver writes only to this copy.
    common::band::usePlainPath(plain);
    PlaneFrameSolver solver(m);
    LineCollector out;
    const SolveOutcome outcome = solver.Run(out);
    common::band::usePlainPath(false);
    EXPECT_TRUE(outcome.ok()) << outcome.error->message;
    return {solver.P, m.ResultText};
}

}  // namespace

TEST(Solver, VectorAndPlainPathGiveTheSameBits)
{
    if (!common::band::vectorPathAvailable())
        GTEST_SKIP() << "no AVX2 on this processor: only the plain path runs";
    std::vector<std::pair<const char*, ProjectModel>> models;
    models.emplace_back("example", exampleProject(500));
    models.emplace_back("example, EA 1E14", exampleProject(1e14));
    models.emplace_back("cantilever", cantilever());
    // The generated frames grow up to 10 bays by 30 storeys (11·30 + 10·30 = 630 elements) to
    // exercise larger bands.
    for (auto [bays, storeys] : {std::pair{1, 3}, {3, 7}, {10, 30}, {16, 11}, {30, 9}})
        models.emplace_back("generated", multiStorey(bays, storeys));
    for (const auto& [name, model] : models) {
        SCOPED_TRACE(name);
        SCOPED_TRACE(model.NE);
        const PathResult plain = computeOn(model, true);
        const PathResult vector = computeOn(model, false);
        ASSERT_EQ(plain.P.size(), vector.P.size());
        // memcmp demands identical bits, not nearness: both paths must round every operation the
        // same way.
        EXPECT_EQ(std::memcmp(plain.P.data(), vector.P.data(), plain.P.size() * sizeof(double)), 0);
        EXPECT_EQ(plain.text, vector.text);
    }
}

TEST(Solver, LoadsOffTheirElementAndElementsThatCannotBendAreWarnedAtTheEnd)
{
    struct Case {
        const char* name;
        double element, type, a;  // one member load with Q = -10
        std::size_t stiffless;    // element whose EI (or EA with noAxial) is set to 0; 0: none
        bool noAxial;
        std::vector<const char*> warnings;  // a part of each warning line, in order
    };
    const Case cases[] = {
        {"point load at A = 9 on the beam 6 long",
         2,
         2,
         9,
         0,
         false,
         {"注意：杆上荷载第 1 项（类型 2）作用在单元 2 上，A = 9 超出单元长度 6，仍按公式计算。"}},
        {"linearly varying load with A = 7 on a column 4 long", 1, 4, 7, 0, false, {"A = 7 超出单元长度 4"}},
        {"negative position", 2, 1, -1.5, 0, false, {"A = -1.5 为负，不在单元上"}},
        {"axial force beyond the end", 3, 5, 4.5, 0, false, {"（类型 5）作用在单元 3 上，A = 4.5 超出单元长度 4"}},
        {"at the far end: on the element", 2, 2, 6, 0, false, {}},
        {"type 11 reads A as a factor", 2, 11, 100, 0, false, {}},
        {"type 9 reads A as a displacement code", 2, 9, 5, 0, false, {}},
        {"EI = 0", 2, 1, 6, 2, false, {"注意：单元 2 的 EI = 0，不能受弯，仍按公式计算。"}},
        {"EA = 0 and a load beyond", 2, 3, 8, 2, true, {"单元 2 的 EA = 0，不能受拉压", "A = 8 超出单元长度 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectModel m = exampleProject(500);
        // Each case replaces the example's one beam load with its own element, type and A, keeping
        // Q = -10.
        m.PF(1, 1) = c.element;
        m.PF(1, 2) = c.type;
        m.PF(1, 3) = c.a;
        if (c.stiffless != 0)
            (c.noAxial ? m.EA(c.stiffless) : m.EI(c.stiffless)) = 0;
        LineCollector out;
        const SolveOutcome outcome = Compute(m, out);
        ASSERT_TRUE(outcome.ok()) << outcome.error->message;
        ASSERT_EQ(outcome.inputWarnings.size(), c.warnings.size());
        ASSERT_GE(out.lines.size(), c.warnings.size());
        for (std::size_t i = 0; i < c.warnings.size(); ++i) {
            // The warnings are the last lines of the output, in the same order as
            // outcome.inputWarnings.
            const std::string& line = out.lines[out.lines.size() - c.warnings.size() + i];
            EXPECT_EQ(line, outcome.inputWarnings[i]);
            EXPECT_NE(line.find(c.warnings[i]), std::string::npos) << line;
        }
        // ResultText holds the end forces only.
        EXPECT_EQ(m.ResultText.find("注意"), std::string::npos);
        EXPECT_EQ(m.ResultText.find("仍按公式计算"), std::string::npos);
    }

    // The worked example has nothing to say.
    ProjectModel plain = exampleProject(500);
    LineCollector out;
    const SolveOutcome outcome = Compute(plain, out);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.inputWarnings.empty());
}

TEST(Solver, DisplacementsBeyondTheDoublesAreAnErrorNotResults)
{
    // Found by fuzzing: an element about 6.7E102 long whose far node hangs on
    // a tie; the pivots are sound but the displacement overflows to infinity.
    ProjectModel m = dimensioned(1, 2, 2, 0, 1);
    m.X(1) = 6.7e102;
    m.X(2) = 4;
    setSpecial(m, 1, 1, 2, 0, 1);
    setSpecial(m, 2, 2, 1, 1, 0);
    setElement(m, 1, 1, 2, 1e6, 2);
    m.PF(1, 1) = 1;
    m.PF(1, 2) = 4;
    m.PF(1, 3) = 8;
    m.PF(1, 4) = 10;
    LineCollector out;
    const SolveOutcome outcome = Compute(m, out);
    ASSERT_FALSE(outcome.ok());
    // An overflowing displacement is refused with the same NotFinite kind used for a NaN
    // coordinate, and ResultText is left empty.
    EXPECT_EQ(outcome.error->kind, SolveErrorKind::NotFinite);
    EXPECT_NE(outcome.error->message.find("位移超出数值范围"), std::string::npos) << outcome.error->message;
    EXPECT_TRUE(m.ResultText.empty());
}
