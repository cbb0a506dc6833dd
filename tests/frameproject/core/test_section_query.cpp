// SPDX-License-Identifier: GPL-3.0-or-later
// frameproject's section query: the report's end forces at both ends, a
// simply supported beam with a point load (the jump of Q, the closed-form
// moment and deflection), an inclined cantilever in node axes, and the refusals.

#include "drawing/section_query.h"
#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/solver/solver.h"
#include "project_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace frameproject;
using namespace frameproject::builders;
using namespace frameproject::pictures;

namespace {

FrameResults solved(ProjectModel m)
{
    solver::LineCollector out;
    solver::PlaneFrameSolver s(m);
    const solver::SolveOutcome outcome = s.Run(out);
    EXPECT_TRUE(outcome.ok()) << (outcome.error ? outcome.error->message : "");
    return captureResults(m, s);
}

// Simply supported beam of span 6 (pin at node 1, roller at node 2), EI 1000,
// a downward force 12 at x = 2 (type 2, Q = -12 along ȳ).
ProjectModel simpleBeam()
{
    ProjectModel m = dimensioned(1, 2, 2, 0, 1);
    setNode(m, 2, 6, 0);
    setSpecial(m, 1, 1, 1, 1, 0);
    setSpecial(m, 2, 2, 0, 1, 0);
    setElement(m, 1, 1, 2, 1e6, 1000);
    m.PF(1, 1) = 1;
    m.PF(1, 2) = 2;
    m.PF(1, 3) = 2;
    m.PF(1, 4) = -12;
    return m;
}

// A portal with an inclined rafter: feet 1 (0,0) and 4 (8,0) clamped, knees
// 2 (0,4) and 3 (8,6), a uniform load on the rafter and a sway force.
ProjectModel leaningPortal()
{
    ProjectModel m = dimensioned(3, 4, 2, 1, 1);
    setNode(m, 2, 0, 4);
    setNode(m, 3, 8, 6);
    setNode(m, 4, 8, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    setSpecial(m, 2, 4, 1, 1, 1);
    setElement(m, 1, 1, 2, 1e5, 2e3);
    setElement(m, 2, 2, 3, 1e5, 3e3);
    setElement(m, 3, 4, 3, 1e5, 2e3);
    m.PJ(1, 1) = 2.1;
    m.PJ(1, 2) = 7;
    m.PF(1, 1) = 2;
    m.PF(1, 2) = 1;
    m.PF(1, 3) = std::hypot(8, 2);
    m.PF(1, 4) = -5;
    return m;
}

}  // namespace

TEST(ProjectSectionQuery, EndsAreTheReportsEndForcesAsSectionForces)
{
    const FrameResults r = solved(leaningPortal());
    const ProjectSectionQuery query(r);
    ASSERT_EQ(query.memberCount(), 3u);
    for (std::size_t e = 1; e <= 3; ++e) {
        const solver::EndForces& F = r.endForces[e];
        const double L = query.memberLength(e);
        const drawing::SectionValues start = query.section(e, 0), end = query.section(e, L);
        for (const auto& f : {start.before, start.after}) {
            EXPECT_EQ(f.N, -F[1]) << e;
            EXPECT_EQ(f.Q, F[2]) << e;
            EXPECT_EQ(f.M, F[3]) << e;
        }
        for (const auto& f : {end.before, end.after}) {
            EXPECT_EQ(f.N, F[4]) << e;
            EXPECT_EQ(f.Q, -F[5]) << e;
            EXPECT_EQ(f.M, -F[6]) << e;
        }
        // At the nodes u, v are the nodes' displacements.
        const auto a = static_cast<std::size_t>(r.model.JE(e, 1)), b = static_cast<std::size_t>(r.model.JE(e, 2));
        EXPECT_EQ(start.u, r.displacement[a][1]);
        EXPECT_EQ(start.v, r.displacement[a][2]);
        EXPECT_EQ(end.u, r.displacement[b][1]);
        EXPECT_EQ(end.v, r.displacement[b][2]);
        EXPECT_EQ(drawing::sectionLine(query, e, 0),
                  "单元 " + std::to_string(e) + "  x=0  N=" + drawing::sixDigits(-F[1])
                      + "  Q=" + drawing::sixDigits(F[2]) + "  M=" + drawing::sixDigits(F[3])
                      + "  u=" + drawing::sixDigits(start.u) + " v=" + drawing::sixDigits(start.v));
    }
    // The rafter's middle, by statics from its start: M(x) = M0 + Q0 x - w x²/2 with the load along -ȳ.
    const double L = query.memberLength(2), x = L / 2;
    const drawing::SectionValues s = query.section(2, 0), mid = query.section(2, x);
    EXPECT_NEAR(mid.after.M, s.after.M + s.after.Q * x - 5 * x * x / 2, 1e-9 * std::abs(s.after.M));
}

TEST(ProjectSectionQuery, PointLoadOnASimpleBeamGivesTheClosedFormsAndAJumpInQ)
{
    const FrameResults r = solved(simpleBeam());
    const ProjectSectionQuery query(r);
    const double EI = 1000, P = 12, a = 2, b = 4, L = 6;
    const struct {
        double x, M, Qbefore, Qafter;
    } cases[] = {{0, 0, 8, 8}, {1, 8, 8, 8}, {2, 16, 8, -4}, {3, 12, -4, -4}, {6, 0, -4, -4}};
    for (const auto& c : cases) {
        const drawing::SectionValues v = query.section(1, c.x);
        EXPECT_NEAR(v.after.M, c.M, 1e-9) << c.x;
        EXPECT_NEAR(v.before.Q, c.Qbefore, 1e-9) << c.x;
        EXPECT_NEAR(v.after.Q, c.Qafter, 1e-9) << c.x;
        // The elastic line left of the load: v = -P b x (L² - b² - x²) / 6 L EI.
        if (c.x <= a) {
            EXPECT_NEAR(v.v, -P * b * c.x * (L * L - b * b - c.x * c.x) / (6 * L * EI), 1e-12) << c.x;
        }
        EXPECT_NEAR(v.u, 0, 1e-15) << c.x;
    }
    EXPECT_EQ(drawing::typedSectionLine(query, "1", "2"), "单元 1  x=2  N=0  Q=8→-4  M=16  u=0 v=-0.0426667");
}

TEST(ProjectSectionQuery, MembersAndDistancesOutsideTheProjectAreRefused)
{
    const FrameResults r = solved(simpleBeam());
    const ProjectSectionQuery query(r);
    EXPECT_EQ(drawing::typedSectionLine(query, "2", "1"), "单元 “2” 不存在（单元号应为 1～1 的整数）。");
    EXPECT_EQ(drawing::typedSectionLine(query, "1", "6.0001"),
              "距离 6.0001 超出单元 1 的长度（应为 0～6，从始端结点量起）。");
    // Without results a project's pictures offer no query.
    EXPECT_EQ(ProjectPictureSet(r.model).sectionQuery(), nullptr);
    EXPECT_NE(ProjectPictureSet(r).sectionQuery(), nullptr);
}
