// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stiffness of a plane frame element in global axes, shared by
// frameproject's assembly and the influence lines. No Qt.

#include <array>
#include <cstddef>

namespace common {

// Freedoms x, y, rotation (clockwise) at the start, then at the end; C and S
// the direction cosines of the element from start to end. The arithmetic is
// frameproject's, step for step, so its results keep their digits.
inline std::array<std::array<double, 6>, 6> elementStiffness(double EA, double EI, double L, double C, double S)
{
    const double a = EA / L;
    const double r = 2 * EI / L;
    const double g = (3 * r) / L;  // 6 EI / L²
    const double h = (2 * g) / L;  // 12 EI / L³
    std::array<std::array<double, 6>, 6> K{};
    K[0][0] = C * C * a + S * S * h;
    K[1][0] = C * S * (a - h);
    K[1][1] = S * S * a + C * C * h;
    K[2][0] = S * g;
    K[2][1] = -C * g;
    K[2][2] = 2 * r;
    K[3][0] = -K[0][0];
    K[3][1] = -K[1][0];
    K[3][2] = -S * g;
    K[3][3] = K[0][0];
    K[4][0] = -K[1][0];
    K[4][1] = -K[1][1];
    K[4][2] = C * g;
    K[4][3] = K[1][0];
    K[4][4] = K[1][1];
    K[5][0] = S * g;
    K[5][1] = -C * g;
    K[5][2] = r;
    K[5][3] = -S * g;
    K[5][4] = C * g;
    K[5][5] = 2 * r;
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = i + 1; j < 6; ++j)
            K[i][j] = K[j][i];
    return K;
}

}  // namespace common
