// SPDX-License-Identifier: GPL-3.0-or-later
// The vector path of the band solver gives the plain loops' bits.

#include "common/band_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace common::band;

namespace {

// Result of one solve: whether it succeeded, the band and right-hand side as it left them, the
// scale array, and the rows passed to the pivot check, in call order.
struct Solved {
    bool ok = false;
    std::vector<double> K, F, scale;
    std::vector<std::size_t> checked;
};

// K and F are taken by value, so every run starts from the same system. K[i * b + d] holds entry
// (i, i + d) of the upper band, so the scale starts as the absolute diagonal. The check reads K by
// reference and so sees each diagonal as elimination has reduced it; it accepts only a positive
// pivot.
Solved run(std::vector<double> K, std::vector<double> F, std::size_t n, std::size_t b, bool skipZero, bool plain)
{
    usePlainPath(plain);
    Solved out;
    out.scale.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out.scale[i] = std::fabs(K[i * b]);
    out.ok = solve({K.data(), F.data(), n, b}, out.scale.data(), skipZero, [&](std::size_t row) {
        out.checked.push_back(row);
        return K[row * b] > 0;
    });
    // The vector path is set back so that later calls are not left on the plain loops.
    usePlainPath(false);
    out.K = std::move(K);
    out.F = std::move(F);
    return out;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    // memcmp compares bit patterns, so unlike == it tells 0 from -0 and needs NaNs to match
    // exactly; unequal sizes fail first.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// A diagonally dominant band matrix with entries of very different sizes,
// some of them 0 (whole rows of the band too, so multipliers of 0 occur).
void randomSystem(std::size_t n, std::size_t b, unsigned seed, std::vector<double>& K, std::vector<double>& F)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    // Exponents from -6 to 6 through ldexp give off-diagonal magnitudes up to 2^6 and down to
    // small fractions of 2^-6.
    std::uniform_int_distribution<int> e(-6, 6);
    K.assign(n * b, 0.0);
    F.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0;
        // About one row in seven gets no off-diagonal entries; in the other rows each entry is 0
        // with chance one in five.
        const bool zeroRow = rng() % 7 == 0;
        // Entries past the last row stay at the 0 that assign put there.
        for (std::size_t d = 1; d < b && i + d < n; ++d) {
            const double v = zeroRow || rng() % 5 == 0 ? 0.0 : u(rng) * std::ldexp(1.0, e(rng));
            K[i * b + d] = v;
            sum += std::fabs(v);
        }
        // The diagonal is at least 2b times the row's off-diagonal sum plus 1; for b = 3 and sum
        // 0.5 it lies between 9 and 18.
        K[i * b] = 2 * b * (sum + 1) * (1 + std::fabs(u(rng)));
        F[i] = u(rng) * 1e3;
    }
}

}  // namespace

TEST(BandSolver, VectorPathGivesThePlainBits)
{
    if (!vectorPathAvailable())
        GTEST_SKIP() << "no AVX2 on this processor: only the plain path runs";
    struct Size {
        std::size_t n, b;
    };
    // The sizes include a diagonal-only band (b = 1), n = 1, and a band wider than the matrix (64,
    // 100).
    const Size sizes[] = {{1, 1},   {3, 3},   {5, 3},    {7, 2},     {9, 6},    {13, 9},
                          {40, 36}, {97, 12}, {300, 36}, {1000, 96}, {211, 97}, {64, 100}};
    // Each size and skip setting gets its own seed, so the systems differ but every run repeats.
    unsigned seed = 1;
    for (const Size& s : sizes) {
        for (bool skipZero : {false, true}) {
            SCOPED_TRACE(testing::Message() << "n " << s.n << " b " << s.b << " skip " << skipZero);
            std::vector<double> K, F;
            randomSystem(s.n, s.b, seed++, K, F);
            // Both runs start from copies of the same K and F, so any difference comes from the
            // path alone.
            const Solved plain = run(K, F, s.n, s.b, skipZero, true);
            const Solved vector = run(K, F, s.n, s.b, skipZero, false);
            ASSERT_TRUE(plain.ok);
            ASSERT_TRUE(vector.ok);
            EXPECT_TRUE(sameBits(plain.F, vector.F));
            EXPECT_TRUE(sameBits(plain.K, vector.K));
            EXPECT_TRUE(sameBits(plain.scale, vector.scale));
            // The pivot checks must also come for the same rows in the same order.
            EXPECT_EQ(plain.checked, vector.checked);
        }
    }
}

TEST(BandSolver, SolvesAndChecksEveryPivotInOrderOnBothPaths)
{
    // Tridiagonal 2, -1 (stored as its upper band) with F = (1, 0, ..., 0, 1): x = 1.
    const std::size_t n = 11, b = 2;
    std::vector<double> K(n * b), F(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        K[i * b] = 2;
        K[i * b + 1] = i + 1 < n ? -1 : 0;
    }
    // Checking x = 1: row 0 gives 2 - 1 = 1, the middle rows give -1 + 2 - 1 = 0, and the last row
    // gives 1, which matches F.
    F[0] = F[n - 1] = 1;
    for (bool plain : {true, false}) {
        const Solved s = run(K, F, n, b, false, plain);
        ASSERT_TRUE(s.ok);
        for (double x : s.F)
            EXPECT_NEAR(x, 1, 1e-14);
        // Each of the n pivots is checked once, in row order from 0 to n - 1.
        ASSERT_EQ(s.checked.size(), n);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(s.checked[i], i);
    }
}

TEST(BandSolver, ARefusedPivotStopsTheElimination)
{
    // The third pivot vanishes: rows 0 and 1 couple to it and take all of it.
    const std::size_t n = 9, b = 3;
    std::vector<double> K(n * b, 0.0), F(n, 1.0);
    for (std::size_t i = 0; i < n; ++i)
        K[i * b] = 4;
    K[0 * b + 2] = 2;  // K[0][2]
    K[2 * b] = 1;      // K[2][2] = 1 = 2 * 2 / 4
    for (bool plain : {true, false}) {
        const Solved s = run(K, F, n, b, false, plain);
        EXPECT_FALSE(s.ok);
        // Pivots 0 and 1 pass; pivot 2 is reduced to 0 and refused, and no later row is checked.
        ASSERT_EQ(s.checked.size(), 3u);
        EXPECT_EQ(s.checked.back(), 2u);
    }
}

TEST(BandSolver, SubstituteSolvesAnotherRightHandSideWithTheReducedBand)
{
    // Solving G with the band F left reduced equals solving G from the start,
    // also for a G whose first rows are 0 (they are skipped) and on a band
    // wider than the matrix.
    struct Size {
        std::size_t n, b;
    };
    for (const Size s : {Size{1, 1}, Size{9, 4}, Size{300, 36}, Size{20, 40}}) {
        SCOPED_TRACE(testing::Message() << "n " << s.n << " b " << s.b);
        std::vector<double> K, F, G, unused;
        randomSystem(s.n, s.b, 7, K, F);
        randomSystem(s.n, s.b, 8, unused, G);
        // The first n / 2 entries of G are zeroed to reach the skipped leading rows; for n = 1
        // nothing is zeroed.
        std::fill(G.begin(), G.begin() + static_cast<std::ptrdiff_t>(s.n / 2), 0.0);
        // The fresh solve uses the plain path without skipping and the reduced one uses the vector
        // path with skipping, so agreement also ties the two paths together.
        const Solved fresh = run(K, G, s.n, s.b, false, true);
        const Solved reduced = run(K, F, s.n, s.b, true, false);
        ASSERT_TRUE(fresh.ok && reduced.ok);
        // substitute overwrites G in place, using the band as the solve of F left it.
        substitute(reduced.K.data(), s.n, s.b, G.data());
        for (std::size_t i = 0; i < s.n; ++i)
            EXPECT_NEAR(G[i], fresh.F[i], 1e-12 * (1 + std::fabs(fresh.F[i]))) << i;
    }
}
