// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/band_solver.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BAND_HAVE_AVX2_PATH 1
#else
#define BAND_HAVE_AVX2_PATH 0
#endif

namespace common::band {

namespace {

std::atomic<bool> forcePlain{false};

// dst[j] = dst[j] - src[j] * f for j < len.
void updatePlain(double* __restrict dst, const double* __restrict src, double f, std::size_t len)
{
    for (std::size_t j = 0; j < len; ++j)
        dst[j] = dst[j] - src[j] * f;
}

// The loops as the textbook writes them, one pivot row at a time.
bool eliminatePlain(const System& s, double* scale, bool skipZero, const PivotCheck& check)
{
    const std::size_t n = s.n, b = s.b;
    double* const K = s.K;
    double* const F = s.F;
    for (std::size_t r = 0; r < n; ++r) {
        if (!check(r))
            return false;
        const double* const Kr = K + r * b;
        const double pivot = Kr[0];
        const double Fr = F[r];
        const std::size_t last = std::min(r + b - 1, n - 1);
        for (std::size_t i = r + 1; i <= last; ++i) {
            const std::size_t d = i - r;
            const double f = Kr[d] / pivot;
            if (skipZero && f == 0)
                continue;
            scale[i] = std::max(scale[i], std::fabs(Kr[d] * f));
            updatePlain(K + i * b, Kr + d, f, b - d);
            F[i] = F[i] - Fr * f;
        }
    }
    return true;
}

#if BAND_HAVE_AVX2_PATH

// Lanes from, from+1, from+2, from+3 that are below limit.
__attribute__((target("avx2"))) inline __m256i lanes(std::size_t from, std::size_t limit)
{
    const __m256i index =
        _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(from)), _mm256_set_epi64x(3, 2, 1, 0));
    return _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(limit)), index);
}

constexpr std::size_t kBlock = 8;

// P pivot rows at once on one row: pivot p (0-based, in pivot order) updates
// the columns below len + p, so columns j < len take all P updates in order
// and each of the P - 1 columns after them those of the later pivots only.
template <std::size_t P>
__attribute__((target("avx2"))) void updateBlockAvx2(double* __restrict dst, const double* const* src, const double* f,
                                                     std::size_t len)
{
    __m256d vf[P];
    for (std::size_t p = 0; p < P; ++p)
        vf[p] = _mm256_set1_pd(f[p]);
    std::size_t j = 0;
    for (; j + 8 <= len; j += 8) {
        __m256d x = _mm256_loadu_pd(dst + j);
        __m256d y = _mm256_loadu_pd(dst + j + 4);
        for (std::size_t p = 0; p < P; ++p) {
            x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_loadu_pd(src[p] + j), vf[p]));
            y = _mm256_sub_pd(y, _mm256_mul_pd(_mm256_loadu_pd(src[p] + j + 4), vf[p]));
        }
        _mm256_storeu_pd(dst + j, x);
        _mm256_storeu_pd(dst + j + 4, y);
    }
    for (; j + 4 <= len; j += 4) {
        __m256d x = _mm256_loadu_pd(dst + j);
        for (std::size_t p = 0; p < P; ++p)
            x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_loadu_pd(src[p] + j), vf[p]));
        _mm256_storeu_pd(dst + j, x);
    }
    // The rest, four lanes at a time: lanes a pivot does not reach keep their
    // value (a blend, not a subtraction of 0), and nothing is read or written
    // past them.
    // Pivot p reaches none of lanes j..j+3 when len + p <= j, all of them
    // when len + p >= j + 4.
    const std::size_t end = len + P - 1;
    for (; j < end; j += 4) {
        const __m256i inRow = lanes(j, end);
        __m256d x = _mm256_maskload_pd(dst + j, inRow);
        for (std::size_t p = 0; p < P; ++p) {
            if (len + p <= j)
                continue;
            if (len + p >= j + 4) {
                x = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_loadu_pd(src[p] + j), vf[p]));
                continue;
            }
            const __m256i reached = lanes(j, len + p);
            const __m256d updated = _mm256_sub_pd(x, _mm256_mul_pd(_mm256_maskload_pd(src[p] + j, reached), vf[p]));
            x = _mm256_blendv_pd(x, updated, _mm256_castsi256_pd(reached));
        }
        _mm256_maskstore_pd(dst + j, inRow, x);
    }
}

// updateBlockAvx2 for 1..kBlock pivots.
void updateSomeAvx2(double* dst, const double* const* src, const double* f, std::size_t count, std::size_t len)
{
    switch (count) {
    case 1: updateBlockAvx2<1>(dst, src, f, len); break;
    case 2: updateBlockAvx2<2>(dst, src, f, len); break;
    case 3: updateBlockAvx2<3>(dst, src, f, len); break;
    case 4: updateBlockAvx2<4>(dst, src, f, len); break;
    case 5: updateBlockAvx2<5>(dst, src, f, len); break;
    case 6: updateBlockAvx2<6>(dst, src, f, len); break;
    case 7: updateBlockAvx2<7>(dst, src, f, len); break;
    default: updateBlockAvx2<kBlock>(dst, src, f, len); break;
    }
    static_assert(kBlock == 8);
}

// Pivot rows r0 .. r0+kBlock-1 together: each row the block reaches, the
// block's own rows included, takes the updates of the block's pivots before
// it in one pass. An element receives its updates from the pivots in
// ascending order as in the plain loops, nothing else touches it in between,
// and a row of the block is complete before it is checked and serves as
// pivot.
//
// Each multiplier serves one row only, so it is divided out where that row
// is updated rather than all of a pivot's at once: the divisions then overlap
// the previous row's vector work instead of stalling before it (they took
// some 7 % of the time at band 96 when done all at once). The row's
// right-hand side and cancellation measure follow in pivot order, as the
// plain loops do them.
__attribute__((target("avx2"))) bool eliminateAvx2(const System& s, double* scale, bool skipZero,
                                                   const PivotCheck& check)
{
    const std::size_t n = s.n, b = s.b;
    double* const K = s.K;
    double* const F = s.F;

    // Row i takes pivots r0+first .. r0+end-1 (those already pivots of this
    // block that reach it). Pivot r's entry for row i sits at distance i - r
    // in its row, so from one pivot to the next they are b - 1 apart.
    const auto update = [&](std::size_t r0, std::size_t i, std::size_t first, std::size_t end) {
        double f[kBlock];
        const double* src[kBlock];
        const std::size_t count = end - first;
        const double* const pivotRow = K + (r0 + first) * b;
        const double* const Kr = pivotRow + (i - r0 - first);
        for (std::size_t q = 0; q < count; ++q) {
            src[q] = Kr + q * (b - 1);
            f[q] = src[q][0] / pivotRow[q * b];
        }
        double* const Ki = K + i * b;
        const std::size_t len = r0 + first + b - i;
        if (!skipZero || std::all_of(f, f + count, [](double x) { return x != 0; })) {
            updateSomeAvx2(Ki, src, f, count, len);
        } else {
            for (std::size_t q = 0; q < count; ++q)
                if (f[q] != 0)
                    updateSomeAvx2(Ki, src + q, f + q, 1, len + q);
        }
        double Fi = F[i], si = scale[i];
        for (std::size_t q = 0; q < count; ++q) {
            if (skipZero && f[q] == 0)
                continue;
            si = std::max(si, std::fabs(src[q][0] * f[q]));
            Fi = Fi - F[r0 + first + q] * f[q];
        }
        F[i] = Fi;
        scale[i] = si;
    };
    // Pivots r0+p with p >= first reach row i (r0 + p + b - 1 >= i).
    const auto firstReaching = [b](std::size_t r0, std::size_t i) { return i + 1 > r0 + b ? i + 1 - (r0 + b) : 0; };

    for (std::size_t r0 = 0; r0 < n; r0 += kBlock) {
        const std::size_t rows = std::min(kBlock, n - r0);
        const std::size_t blockEnd = r0 + rows;  // first row after the block
        // The band reaches a new row every pivot and touches it a little
        // further each time, a pattern the processor's own prefetching does
        // not follow: the rows of the next block are fetched into the cache
        // while this one works, a little after each row.
        const char* ahead = reinterpret_cast<const char*>(K + std::min(r0 + b + kBlock, n) * b);
        const char* const aheadEnd = reinterpret_cast<const char*>(K + std::min(r0 + b + 2 * kBlock, n) * b);
        for (std::size_t r = r0; r < blockEnd; ++r) {
            const std::size_t first = firstReaching(r0, r);
            if (first < r - r0)
                update(r0, r, first, r - r0);
            if (!check(r))
                return false;
        }
        const std::size_t lastRow = std::min(blockEnd - 1 + b - 1, n - 1);
        for (std::size_t i = blockEnd; i <= lastRow; ++i) {
            update(r0, i, firstReaching(r0, i), rows);
            for (int k = 0; k < 2 && ahead < aheadEnd; ++k, ahead += 64)
                _mm_prefetch(ahead, _MM_HINT_T1);
        }
        for (; ahead < aheadEnd; ahead += 64)
            _mm_prefetch(ahead, _MM_HINT_T1);
    }
    return true;
}

bool detectAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#else

bool detectAvx2() { return false; }

#endif

bool hasAvx2()
{
    static const bool has = detectAvx2();
    return has;
}

void backSubstitute(const double* const K, std::size_t n, std::size_t b, double* const F)
{
    F[n - 1] = F[n - 1] / K[(n - 1) * b];
    // Each row's sum is one long chain that a cache miss would stall, and the
    // rows were left long ago: fetch them some way ahead.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = n - 1; i-- > 0;) {
        if (i >= kAhead) {
            const char* const row = reinterpret_cast<const char*>(K + (i - kAhead) * b);
            for (std::size_t offset = 0; offset < b * sizeof(double); offset += 64)
                __builtin_prefetch(row + offset, 0, 3);
        }
        const double* const Ki = K + i * b;
        const std::size_t last = std::min(n - i, b);
        double Fi = F[i];
        for (std::size_t j = 1; j < last; ++j)
            Fi = Fi - F[i + j] * Ki[j];
        F[i] = Fi / Ki[0];
    }
}

}  // namespace

bool vectorPathAvailable() { return hasAvx2(); }

void usePlainPath(bool plain) { forcePlain.store(plain); }

bool usingVectorPath() { return hasAvx2() && !forcePlain.load(); }

void substitute(const double* K, std::size_t n, std::size_t b, double* F)
{
    if (n == 0 || b == 0)
        return;
    // The elimination's multipliers are K[r][d] / K[r][r] of the reduced
    // rows; F[r] / K[r][r] is taken out once per row instead.
    for (std::size_t r = 0; r + 1 < n; ++r) {
        if (F[r] == 0)
            continue;
        const double* const Kr = K + r * b;
        const double t = F[r] / Kr[0];
        const std::size_t last = std::min(b - 1, n - 1 - r);
        double* const Fr = F + r;
        for (std::size_t d = 1; d <= last; ++d)
            Fr[d] = Fr[d] - Kr[d] * t;
    }
    backSubstitute(K, n, b, F);
}

bool solve(const System& s, double* scale, bool skipZeroMultipliers, const PivotCheck& check)
{
    if (s.n == 0 || s.b == 0)
        return true;
    bool done = false;
#if BAND_HAVE_AVX2_PATH
    if (usingVectorPath())
        done = eliminateAvx2(s, scale, skipZeroMultipliers, check);
    else
#endif
        done = eliminatePlain(s, scale, skipZeroMultipliers, check);
    if (!done)
        return false;
    backSubstitute(s.K, s.n, s.b, s.F);
    return true;
}

}  // namespace common::band
