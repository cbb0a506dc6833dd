// SPDX-License-Identifier: GPL-3.0-or-later
// Axially stiff frames are stable and still solvable; only pivots at the level
// of rounding noise are refused (common/pivots.h).

#include "framewizard/engine/analysis.h"

#include "frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace framewizard::engine;

namespace {

// The portal frame with EI 1E4 and the given EA on all three members.
framewizard::FrameModel stiffPortal(double ea)
{
    framewizard::FrameModel m = frames::portalFrame();
    for (std::size_t k = 1; k <= 3; ++k)
        m.memberEA(k) = ea;
    return m;
}

// Node 3's U and R with rigid members (the limit EA -> infinity).
constexpr double kRigidU = 0.00065333333;
constexpr double kRigidR = 0.00224958333;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(StiffFrames, AxiallyStiffPortalComputesWithTheDigitsItKeeps)
{
    struct Case {
        double ea;
        double u;  // node 3's U and R
        double r;
        double tolerance;  // relative
        bool warned;
    };
    const Case cases[] = {
        {1e10, 0.00065333662, 0.0022495843, 1e-7, false},
        {1e12, 0.00065333336, 0.0022495833431, 1e-8, false},
        {1e14, kRigidU, kRigidR, 1e-8, true},
        {2e16, 0.00065326, kRigidR, 1e-4, true},  // four digits left
        {1e17, kRigidU, kRigidR, 1e-3, true},     // three digits left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ea);
        auto model = stiffPortal(c.ea);
        const AnalysisOutcome out = runAnalysis(model);
        ASSERT_TRUE(out.ok()) << out.error->message;
        ASSERT_EQ(out.results.nodes.size(), 2u);
        EXPECT_NEAR(out.results.nodes[0].u, c.u, c.tolerance * c.u);
        EXPECT_NEAR(out.results.nodes[0].r, c.r, c.tolerance * c.r);
        EXPECT_EQ(out.results.sections.size(), 5u);
        ASSERT_EQ(out.warning.has_value(), c.warned);
        if (c.warned) {
            // The sway of the top, taken up by node 4 after node 3 is eliminated.
            EXPECT_EQ(out.warning->node, 4u);
            EXPECT_EQ(out.warning->row, 5u);
            EXPECT_TRUE(contains(out.warning->message, "第4号结点的水平线位移U方向")) << out.warning->message;
            EXPECT_TRUE(contains(out.warning->message, "EA与EI/L²")) << out.warning->message;
        }
    }
}

TEST(StiffFrames, EveryDecadeFrom1E10To1E17Computes)
{
    for (double ea = 1e10; ea <= 1.5e17; ea *= 10) {
        SCOPED_TRACE(ea);
        auto model = stiffPortal(ea);
        const AnalysisOutcome out = runAnalysis(model);
        ASSERT_TRUE(out.ok()) << out.error->message;
        EXPECT_NEAR(out.results.nodes[0].u, kRigidU, 1e-3 * kRigidU);
        // The sway pivot falls like EI / (EA L^2): below 1e-8 from EA = 1E13 on.
        EXPECT_EQ(out.warning.has_value(), ea > 5e12);
    }
}

TEST(StiffFrames, TheWarningEstimatesTheDigitsLeft)
{
    auto at2e16 = stiffPortal(2e16);
    const AnalysisOutcome a = runAnalysis(at2e16);
    ASSERT_TRUE(a.ok() && a.warning);
    EXPECT_NEAR(a.warning->ratio, 7.03e-13, 0.01e-13);
    EXPECT_TRUE(contains(a.warning->message, "约剩4位有效数字")) << a.warning->message;

    auto at1e17 = stiffPortal(1e17);
    const AnalysisOutcome b = runAnalysis(at1e17);
    ASSERT_TRUE(b.ok() && b.warning);
    EXPECT_TRUE(contains(b.warning->message, "约剩3位有效数字")) << b.warning->message;
}

TEST(StiffFrames, PivotsAtRoundingNoiseAreRefused)
{
    // EA = 1E18 leaves the sway pivot at 64 eps of its diagonal, as much as
    // the floating portal: the refusal names both causes.
    auto at1e18 = stiffPortal(1e18);
    const AnalysisOutcome a = runAnalysis(at1e18);
    ASSERT_FALSE(a.ok());
    EXPECT_EQ(a.error->kind, ErrorKind::Singular);
    EXPECT_EQ(a.error->item, 4u);
    EXPECT_TRUE(contains(a.error->message, "可变体系")) << a.error->message;
    EXPECT_TRUE(contains(a.error->message, "刚度相差过于悬殊")) << a.error->message;
    EXPECT_FALSE(a.warning);

    // EA = 1E19: nothing but noise is left.
    auto at1e19 = stiffPortal(1e19);
    const AnalysisOutcome b = runAnalysis(at1e19);
    ASSERT_FALSE(b.ok());
    EXPECT_EQ(b.error->kind, ErrorKind::Singular);
    EXPECT_TRUE(contains(b.error->message, "结构是可变体系")) << b.error->message;
}

TEST(StiffFrames, ANegativeStiffnessIsRefusedByName)
{
    auto model = frames::portalFrame();
    model.memberEA(2) = -1e6;
    const AnalysisOutcome out = runAnalysis(model);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error->kind, ErrorKind::Singular);
    EXPECT_TRUE(contains(out.error->message, "为负")) << out.error->message;
}

TEST(StiffFrames, AWellConditionedFrameHasNoWarning)
{
    auto model = frames::portalFrame();
    const AnalysisOutcome out = runAnalysis(model);
    ASSERT_TRUE(out.ok());
    EXPECT_FALSE(out.warning);
}
