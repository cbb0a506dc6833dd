// SPDX-License-Identifier: GPL-3.0-or-later
// The vector path of the band solution gives the plain loops' bits on whole
// frames: generated multi-storey frames of several bands and the worked
// example.

#include "common/band_solver.h"
#include "framewizard/engine/analysis.h"

#include "frames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace framewizard::engine;

namespace {

// The model is taken by value, so both runs start from equal copies. The path switch is reset to
// the vector path after each run, and node r, u, v then section n, m, q are flattened in order.
std::vector<double> resultsOf(framewizard::FrameModel model, bool plain)
{
    common::band::usePlainPath(plain);
    const AnalysisOutcome out = runAnalysis(model);
    common::band::usePlainPath(false);
    EXPECT_TRUE(out.ok()) << out.error->message;
    std::vector<double> values;
    for (const NodeDisplacement& d : out.results.nodes)
        values.insert(values.end(), {d.r, d.u, d.v});
    for (const SectionForces& f : out.results.sections)
        values.insert(values.end(), {f.n, f.m, f.q});
    return values;
}

}  // namespace

TEST(BandPaths, VectorAndPlainPathGiveTheSameBits)
{
    if (!common::band::vectorPathAvailable())
        GTEST_SKIP() << "no AVX2 on this processor: only the plain path runs";
    struct Frame {
        std::size_t bays, storeys;
    };
    // Bands 6 to 96; unknown counts on and off the vector path's block of rows.
    const Frame frames[] = {{1, 1}, {1, 7}, {2, 5}, {4, 9}, {10, 30}, {17, 13}, {30, 12}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << f.bays << " bays, " << f.storeys << " storeys");
        const auto model = frames::multiStorey(f.bays, f.storeys);
        const std::vector<double> plain = resultsOf(model, true);
        const std::vector<double> vector = resultsOf(model, false);
        ASSERT_EQ(plain.size(), vector.size());
        ASSERT_FALSE(plain.empty());
        // memcmp compares bit patterns, so even a sign-of-zero or last-bit difference fails.
        EXPECT_EQ(std::memcmp(plain.data(), vector.data(), plain.size() * sizeof(double)), 0);
    }
    const auto portal = frames::portalFrame();
    const std::vector<double> plain = resultsOf(portal, true);
    const std::vector<double> vector = resultsOf(portal, false);
    // Two free nodes x 3 values + five sections x 3 values = 21.
    ASSERT_EQ(plain.size(), 6u + 15u);
    EXPECT_EQ(std::memcmp(plain.data(), vector.data(), plain.size() * sizeof(double)), 0);
}

// Unlike the test above, this one never skips, so the plain path is checked against the worked
// digits on any processor.
TEST(BandPaths, ThePlainPathAloneSolvesTheWorkedExample)
{
    auto model = frames::portalFrame();
    common::band::usePlainPath(true);
    const AnalysisOutcome out = runAnalysis(model);
    common::band::usePlainPath(false);
    ASSERT_TRUE(out.ok());
    frames::expectSig5(out.results.nodes[0].u, 0.00068614);
    frames::expectSig5(out.results.nodes[1].r, -0.0022692);
}
