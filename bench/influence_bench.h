// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two influence-line measures both frame programs take: the whole line
// with its table of ordinates, and the bare substitution that each station
// would cost at least if it were solved on its own with the band kept.

#include "common/band_solver.h"
#include "common/influence.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// `compute()` gives the line's outcome.
template <typename Compute> void timeInfluenceLine(benchmark::State& state, const Compute& compute)
{
    std::size_t ordinates = 0;
    for (auto _ : state) {
        const common::influence::Outcome outcome = compute();
        if (!outcome.ok())
            state.SkipWithError(outcome.error->message.c_str());
        const std::vector<common::influence::Ordinate> table = common::influence::tenthPoints(outcome.line);
        ordinates = table.size();
        benchmark::DoNotOptimize(table.data());
    }
    state.counters["ordinates"] = static_cast<double>(ordinates);
}

// One substitution with a full right-hand side in the reduced band K (n x b).
inline void timeSubstitution(benchmark::State& state, const double* K, std::size_t n, std::size_t b)
{
    std::vector<double> rhs(n);
    for (auto _ : state) {
        std::fill(rhs.begin(), rhs.end(), 1.0);
        common::band::substitute(K, n, b, rhs.data());
        benchmark::DoNotOptimize(rhs.data());
    }
    state.counters["unknowns"] = static_cast<double>(n);
    state.counters["band"] = static_cast<double>(b);
}

}  // namespace bench
