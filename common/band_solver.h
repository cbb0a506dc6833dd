// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Band Gauss elimination without pivoting for the symmetric stiffness systems
// of framewizard and frameproject, kept as upper half-band rows. No Qt.
//
// Storage: n rows of b numbers; row i (0-based) holds K[i][i .. i+b-1], its
// diagonal first. F holds the n right-hand sides and becomes the solution.
//
// The arithmetic is the textbook one, element by element: for each pivot row
// r and each row i of its band, f = K[r][i] / K[r][r]; then every K[i][c]
// (c = i .. r+b-1) becomes K[i][c] - K[r][c] * f, a product and a difference
// each rounded, never fused; F[i] becomes F[i] - F[r] * f. Back substitution
// sums in ascending column order. On processors with AVX2 the elimination
// takes eight pivot rows at a time, so each band row passes through the cache
// once per eight pivots instead of once per pivot, and works on four columns
// per instruction; every element still sees the same operations in the same
// order, so both paths give the same bits.

#include <cstddef>
#include <functional>

namespace common::band {

struct System {
    double* K = nullptr;  // n x b
    double* F = nullptr;  // n
    std::size_t n = 0;
    std::size_t b = 0;
};

// Called with each row (0-based) before it serves as pivot, the last one
// included; false stops the elimination (the caller keeps the reason).
using PivotCheck = std::function<bool(std::size_t row)>;

// Forward elimination and back substitution in place.
//
// scale[i] (n numbers, set by the caller to |K[i][i]|) is raised to the
// largest product subtracted from that diagonal, the measure of the pivot's
// cancellation (common/pivots.h); read it in `check`.
//
// skipZeroMultipliers: a row whose multiplier is 0 is left as it is (no
// update of its entries or right-hand side), as frameproject's elimination
// does; otherwise it is updated with f = 0 like any other.
//
// Returns false when `check` refused a pivot; K and F are then partly reduced.
bool solve(const System& s, double* scale, bool skipZeroMultipliers, const PivotCheck& check);

// One more right-hand side for a band that solve() has already reduced:
// F (n numbers) becomes the solution, n x b work and no copy of K. Rows of F
// that are still 0 when reached cost nothing in the forward pass, so a
// right-hand side that starts far down the band is cheap there.
void substitute(const double* K, std::size_t n, std::size_t b, double* F);

// The two paths. `vectorPathAvailable`: the processor has AVX2.
bool vectorPathAvailable();
// Tests force the plain loops (or the vector path back, where available).
void usePlainPath(bool plain);
bool usingVectorPath();

}  // namespace common::band
