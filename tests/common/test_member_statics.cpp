// SPDX-License-Identifier: GPL-3.0-or-later
// The shared member statics against closed forms: both sides at a jump, the
// exact extreme of M, the elastic line at any x, its closure, and a member
// whose end values statics does not reach.

#include "common/member_statics.h"

#include <gtest/gtest.h>

#include <cmath>

using common::MemberStatics;
using common::SpanLoad;

namespace {

// Simply supported span L with a downward force P at a (y' up): reactions
// P b / L and P a / L; M sagging positive, Q = dM/dx.
MemberStatics simplySupported(double L, double P, double a)
{
    const double RA = P * (L - a) / L, RB = P * a / L;
    return MemberStatics(L, {0, RA, 0}, {0, -RB, 0}, {{SpanLoad::Kind::Transverse, a, a, -P, 0}});
}

}  // namespace

TEST(MemberStatics, BothSidesOfAPointForceAndTheMomentUnderIt)
{
    const MemberStatics st = simplySupported(10, 12, 4);
    const auto [before, after] = st.sides(4);
    EXPECT_NEAR(before.Q, 12 * 6 / 10.0, 1e-12);
    EXPECT_NEAR(after.Q, -12 * 4 / 10.0, 1e-12);
    EXPECT_NEAR(before.M, 12 * 4 * 6 / 10.0, 1e-12);
    EXPECT_EQ(before.M, after.M);
    EXPECT_NEAR(st.at(7).M, 12 * 4 / 10.0 * 3, 1e-12);
    EXPECT_TRUE(st.closes());
    // The stations hold the jump as two stations at 4, both flagged as a load point.
    const auto stations = st.stations();
    int at4 = 0;
    for (const auto& s : stations)
        if (s.x == 4) {
            ++at4;
            EXPECT_TRUE(s.loadPoint);
        }
    EXPECT_EQ(at4, 2);
}

TEST(MemberStatics, ExtremeOfMUnderATriangularLoadIsExact)
{
    // Simply supported L = 6, load rising from 0 to w = 3 (down): the extreme
    // of M lies at L / sqrt(3) and is w L² / (9 sqrt(3)).
    const double L = 6, w = 3;
    const MemberStatics st(L, {0, w * L / 6, 0}, {0, -w * L / 3, 0}, {{SpanLoad::Kind::Distributed, 0, L, 0, -w}});
    const auto ext = st.momentExtremes();
    ASSERT_EQ(ext.size(), 1u);
    EXPECT_NEAR(ext[0], L / std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(st.at(ext[0]).M, w * L * L / (9 * std::sqrt(3.0)), 1e-12);
}

TEST(MemberStatics, ElasticLineOfASimplySupportedSpanAndItsClosure)
{
    // Central force P: deflection P L³ / 48 EI at mid-span, end slopes P L² / 16 EI.
    const double L = 8, P = 10, EI = 2e4;
    const MemberStatics st = simplySupported(L, P, L / 2);
    const double slope = P * L * L / (16 * EI);  // clockwise at the start
    const common::ElasticLine line(st, {0, 0, slope, 0, 0, -slope}, 1e6, EI);
    EXPECT_NEAR(line.at(L / 2).v, -P * L * L * L / (48 * EI), 1e-14);
    EXPECT_NEAR(line.at(L / 2).theta, 0, 1e-14);
    // Quarter span: P x (3 L² - 4 x²) / 48 EI.
    EXPECT_NEAR(line.at(2).v, -P * 2 * (3 * L * L - 16) / (48 * EI), 1e-14);
    for (double c : line.closure())
        EXPECT_NEAR(c, 0, 1e-14);
    // A wrong end rotation shows in the closure.
    const common::ElasticLine wrong(st, {0, 0, 0, 0, 0, -slope}, 1e6, EI);
    EXPECT_GT(std::abs(wrong.closure()[1]), 1e-4);
}

TEST(MemberStatics, EndValuesStaticsDoesNotReachBecomeAJumpAtTheEnd)
{
    // No loads, but the given end moment differs from the start's: an end
    // effect the span loads do not explain.
    const MemberStatics st(5, {0, 0, 3}, {0, 0, 4}, {});
    EXPECT_FALSE(st.closes());
    const auto stations = st.stations();
    ASSERT_GE(stations.size(), 2u);
    EXPECT_EQ(stations.back().x, 5);
    EXPECT_EQ(stations.back().forces.M, 4);
    EXPECT_EQ(stations[stations.size() - 2].x, 5);
    EXPECT_EQ(stations[stations.size() - 2].forces.M, 3);
}
