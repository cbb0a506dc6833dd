// SPDX-License-Identifier: GPL-3.0-or-later
// "计算过程" of beamwizard: the equations as the solver forms them, the
// rotations that satisfy them, and the spans' formulas with their numbers.
#include "beam_fixture.h"
#include "beamwizard/solver/beam_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace beamwizard;
using namespace beamwizard::testing;

namespace {

// Keeps the equations as formed and passes everything on to the report.
struct Recorder final : BeamStepObserver {
    // Builds the steps text from the same callbacks the solver sends to this observer.
    BeamStepsReport report;
    // Indexed from 1 like the model, so row and column 0 stay unused; eight entries cover up to
    // seven nodes.
    float K[8][8] = {};
    float P[8] = {};
    void couples(const BeamModel& b) override { report.couples(b); }
    // Copies K and P at the moment the equations are formed, before the solve replaces P with the
    // rotations.
    void equations(const BeamModel& b) override
    {
        for (int i = 1; i <= b.beamNodeCount; ++i) {
            P[i] = b.P.get(i);
            for (int j = 1; j <= b.beamNodeCount; ++j)
                K[i][j] = b.stiffnessMatrix.get(i, j);
        }
        report.equations(b);
    }
    void rotations(const BeamModel& b) override { report.rotations(b); }
    void span(const BeamModel& b, int k, float t) override { report.span(b, k, t); }
};

}  // namespace

TEST(BeamSteps, WorkedExampleEquationsRotationsAndSpanFormulas)
{
    BeamModel b = makeBeam(workedExample());
    Recorder r;
    Lines lines;
    ASSERT_FALSE(computeBeam(b, lines.sink(), &r));
    const float i = 1.0f / 6;
    // Each span adds 4i to the diagonal entry of both its nodes and 2i between them, so the
    // interior node 2 gets 4i + 4i = 8i.
    const float K[3][3] = {{4 * i, 2 * i, 0}, {2 * i, 8 * i, 2 * i}, {0, 2 * i, 4 * i}};
    // Node 1 gets 0 - (-30) = 30. Node 2 gets 0 - 30 - 0 = -30 from the two fixed-end moments
    // meeting there. Node 3 gets 0.
    const float P[3] = {30, -30, 0};
    for (int row = 0; row < 3; ++row) {
        EXPECT_FLOAT_EQ(r.P[row + 1], P[row]);
        double sum = 0;
        for (int c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(r.K[row + 1][c + 1], K[row][c]);
            // Multiplies the recorded matrix by the solved rotations, now in b.P, in double, so
            // the row sums must give back the recorded right-hand sides.
            sum += double(r.K[row + 1][c + 1]) * b.P.get(c + 1);  // K θ = P
        }
        EXPECT_NEAR(sum, P[row], 1e-4);
    }
    const std::string text = r.report.text();
    EXPECT_NE(text.find("P[2] = 0 - 30 - 0 = -30"), std::string::npos) << text;
    EXPECT_NE(text.find("θ2        =           -45"), std::string::npos) << text;
    // Span 1 with its numbers, ending in the values of the results.
    EXPECT_NE(text.find("  M右 = 2iθ1 + 4iθ2 + M固右 = 2×0.166667×67.5 + 4×0.166667×(-45) + 30 = "
                        + common::sig6(b.endMoment.get(1, 2))),
              std::string::npos)
        << text;
    // For span 1, t = -(0 + 22.5) / 6 = -3.75. The next line's span 2 has t = -(-22.5 + 0) / 6 =
    // 3.75.
    EXPECT_NE(text.find("  Q左 = t + S0左 = -3.75 + 30 = 26.25"), std::string::npos) << text;
    EXPECT_NE(text.find("  Q右 = t + S0右 = 3.75 + 0 = 3.75"), std::string::npos) << text;
}

TEST(BeamSteps, AFixedEndReplacesItsEquation)
{
    BeamInput in = workedExample();
    in.left = "1";
    BeamModel b = makeBeam(in);
    Recorder r;
    Lines lines;
    ASSERT_FALSE(computeBeam(b, lines.sink(), &r));
    // With the left end fixed, row 1 becomes θ1 = 0: a unit diagonal, zero off the diagonal and a
    // zero right-hand side.
    EXPECT_EQ(r.K[1][1], 1.0f);
    EXPECT_EQ(r.K[1][2], 0.0f);
    EXPECT_EQ(r.P[1], 0.0f);
    const std::string text = r.report.text();
    EXPECT_NE(text.find("左端固定：第 1 个方程换为 θ1 = 0。"), std::string::npos);
    EXPECT_NE(text.find(kBeamStepsSignLine), std::string::npos);
}
