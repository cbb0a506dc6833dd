// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check both frame programs' influence lines must pass: every ordinate
// at the ends and tenth points of the path equals the ordinary analysis with
// a unit load standing there, to 1e-9 of the line's size.

#include "common/influence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace support {

// `ordinary(member, at)`: the quantity from the ordinary analysis with the
// unit downward load at distance `at` along that path member.
inline void expectOrdinaryAtTenthPoints(const common::influence::Line& line,
                                        const std::function<double(std::size_t, double)>& ordinary)
{
    std::vector<double> want, got;
    for (const auto& ml : line.members) {
        for (int i = 0; i <= 10; ++i) {
            const double at = i == 10 ? ml.length : ml.length * i / 10;
            want.push_back(ordinary(ml.member, at));
            got.push_back(ml.at(at, true));
        }
    }
    double scale = 0;
    for (double w : want)
        scale = std::max(scale, std::fabs(w));
    ASSERT_GT(scale, 1e-3) << "a line that vanishes tells nothing";
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * scale) << "station " << i;
}

}  // namespace support
