// SPDX-License-Identifier: GPL-3.0-or-later
// framewizard's section query: the same numbers as its check sections in
// every digit, both sides at a force and a couple, the node displacements at
// the ends, closed forms on an inclined cantilever, and the refusals.

#include "common/numbers.h"
#include "drawing/section_query.h"
#include "framewizard/pictures/frame_pictures.h"

#include "frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace framewizard;
using namespace framewizard::engine;
using namespace framewizard::pictures;

namespace {

struct Queried {
    FrameModel model;
    FrameAnalysis analysis;
    AnalysisOutcome outcome;
    explicit Queried(FrameModel m) : model(std::move(m)), analysis(model), outcome(analysis.run())
    {
        EXPECT_TRUE(outcome.ok()) << (outcome.error ? outcome.error->message : "");
    }
};

std::string expectedValue(const char* name, double before, double after)
{
    const std::string a = drawing::sixDigits(before), b = drawing::sixDigits(after);
    return std::string(name) + "=" + a + (a != b ? "→" + b : "");
}

}  // namespace

TEST(FrameSectionQuery, EveryCheckSectionOfThePortalIsTheQuerysLineDigitForDigit)
{
    // The portal with sections at its ends, at the force on column 1 (x = 2),
    // at the couple on the beam (x = 2) and in between.
    FrameModel model = frames::portalFrame();
    const std::vector<frames::Section> sections = {{2, 3}, {1, 0},   {1, 4}, {2, 6},     {3, 0},   {1, 2},
                                                   {2, 2}, {1, 1.3}, {3, 4}, {2, 0.125}, {3, 2.71}};
    model.sectionCount = static_cast<double>(sections.size());
    model.redimensionSections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        model.sectionTable(s + 1, 1) = sections[s].member;
        model.sectionTable(s + 1, 2) = sections[s].xp;
    }
    Queried q(model);
    FramePictureSet set(q.analysis);
    const drawing::SectionQuery* query = set.sectionQuery();
    ASSERT_NE(query, nullptr);
    ASSERT_EQ(q.outcome.results.sections.size(), sections.size());
    for (const auto& listed : q.outcome.results.sections) {
        const auto k = static_cast<std::size_t>(listed.member);
        const drawing::SectionValues v = query->section(k, listed.xp);
        // The check section is the side beyond a load lying at XP.
        EXPECT_EQ(v.after.N, listed.n) << k << " " << listed.xp;
        EXPECT_EQ(v.after.M, listed.m) << k << " " << listed.xp;
        EXPECT_EQ(v.after.Q, listed.q) << k << " " << listed.xp;
        const std::string line = drawing::typedSectionLine(*query, std::to_string(k), common::plainText(listed.xp));
        EXPECT_EQ(line, "杆件 " + std::to_string(k) + "  x=" + drawing::sixDigits(listed.xp) + "  "
                            + expectedValue("N", v.before.N, listed.n) + "  " + expectedValue("Q", v.before.Q, listed.q)
                            + "  " + expectedValue("M", v.before.M, listed.m) + "  u=" + drawing::sixDigits(v.u)
                            + " v=" + drawing::sixDigits(v.v));
    }
    // The worked example, to five digits: member 2 at 3 and member 3 at 0.
    frames::expectSig5(query->section(2, 3).after.N, -9.6871);
    frames::expectSig5(query->section(2, 3).after.M, 25.215);
    frames::expectSig5(query->section(2, 3).after.Q, -1.754);
    frames::expectSig5(query->section(3, 0).after.M, -13.701);

    // The force 5 on column 1 at x = 2 makes Q jump by 5, the couple 8 on the beam M by 8.
    const drawing::SectionValues force = query->section(1, 2), couple = query->section(2, 2);
    EXPECT_NEAR(std::abs(force.after.Q - force.before.Q), 5, 1e-12);
    EXPECT_EQ(force.after.M, force.before.M);
    EXPECT_NEAR(std::abs(couple.after.M - couple.before.M), 8, 1e-12);
    EXPECT_EQ(couple.after.Q, couple.before.Q);
    EXPECT_NE(drawing::sectionLine(*query, 1, 2).find("Q=" + drawing::sixDigits(force.before.Q) + "→"),
              std::string::npos);

    // At the member ends u, v are the free nodes' U, V of the results list; the fixed feet do not move.
    for (const auto& node : q.outcome.results.nodes) {
        const drawing::SectionValues atNode = node.node == 3 ? query->section(2, 0) : query->section(2, 6);
        EXPECT_EQ(atNode.u, node.u) << node.node;
        EXPECT_EQ(atNode.v, node.v) << node.node;
    }
    EXPECT_EQ(query->section(1, 0).u, 0);
    EXPECT_EQ(query->section(3, 0).v, 0);
    // Between the nodes the elastic line: the beam's ends move sideways alike, so its middle does too.
    EXPECT_NEAR(query->section(2, 3).u, 0.5 * (query->section(2, 0).u + query->section(2, 6).u),
                1e-9 * std::abs(query->section(2, 0).u));
}

TEST(FrameSectionQuery, InclinedCantileverFollowsTheClosedForms)
{
    // Node 1 (0,0) clamped, node 2 (3,4): L = 5, c = 0.6, s = 0.8. A
    // transverse force 10 at the tip (kind 1: along -y') and an axial force
    // 4 at x = 2 (kind 3: along -x', a jump of N there).
    const double EA = 1e6, EI = 1e4, L = 5, c = 0.6, s = 0.8;
    Queried q(frames::makeModel({{0, 0}, {3, 4}}, 1, {{1, 2, EA, EI}}, {{1, 10, 5, 1}, {1, 4, 2, 3}}));
    FrameSectionQuery query(q.analysis);
    EXPECT_EQ(query.memberCount(), 1u);
    EXPECT_EQ(query.memberLength(1), L);
    EXPECT_EQ(query.memberEnd(1).y, 4);
    for (double x : {0.0, 1.0, 2.5, 4.0, 5.0}) {
        const drawing::SectionValues v = query.section(1, x);
        EXPECT_NEAR(std::abs(v.before.M), 10 * (L - x), 1e-9) << x;  // at the tip "after" lies beyond the force
        EXPECT_NEAR(std::abs(v.before.Q), 10, 1e-9) << x;
        // Local: v = -P x²(3L - x)/6EI; u from the compression 4 over [0, 2].
        const double vl = -10 * x * x * (3 * L - x) / (6 * EI);
        const double ul = -4 * std::min(x, 2.0) / EA;
        EXPECT_NEAR(v.u, c * ul - s * vl, 1e-12) << x;
        EXPECT_NEAR(v.v, s * ul + c * vl, 1e-12) << x;
    }
    const drawing::SectionValues jump = query.section(1, 2);
    EXPECT_NEAR(jump.before.N, -4, 1e-9);
    EXPECT_NEAR(jump.after.N, 0, 1e-9);
    EXPECT_NE(drawing::sectionLine(query, 1, 2).find("N=-4→"), std::string::npos);
}

TEST(FrameSectionQuery, SectionsOutsideTheFrameAreRefusedWithItsWordForAMember)
{
    Queried q(frames::portalFrame());
    FrameSectionQuery query(q.analysis);
    EXPECT_EQ(drawing::typedSectionLine(query, "4", "1"), "杆件 “4” 不存在（杆件号应为 1～3 的整数）。");
    EXPECT_EQ(drawing::typedSectionLine(query, "2", "6.5"), "距离 6.5 超出杆件 2 的长度（应为 0～6，从小端量起）。");
    EXPECT_EQ(drawing::typedSectionLine(query, "1", "x"), "距离“x”不是数（应为 0～4，从小端量起）。");
}
