// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the frame analysis on generated multi-storey frames, and of its band
// solution sub13 (vector path and plain path) against the band Cholesky
// factorisation (dpbtrf + dpbtrs) of the reference LAPACK and of the serial
// OpenBLAS on the same system.
//
// Frames: `bays` bays of span 6 and `storeys` storeys of height 3.5; the
// bays + 1 base nodes are fixed, the nodes are numbered level by level, so
// the half-bandwidth is 3 x (bays + 1) + 3 at any height and the number of
// unknowns is 3 x (bays + 1) x storeys.
//
// Every time is thread CPU time; restoring the system before each solution
// is not timed. BM_Sub13 also reports, from runs taken in turn, the ratios of
// its median time to the medians of both libraries (over_reference,
// over_openblas) and whether the vector path gave the plain path's bits.
//
// At the small sizes (930 and 9,300 unknowns at band 96) the OpenBLAS time
// taken in turn is mostly some 5-8 % above that of BM_OpenBlas (once, on a
// busy machine, 3 % below), while sub13's two times agree. They are
// different samples: in turn, each OpenBLAS run follows the reference
// LAPACK, which has pushed OpenBLAS's code and blocking buffers out of the
// first- and second-level caches (a second OpenBLAS run taken right after
// the first was 2 % faster); BM_OpenBlas is the mean of hundreds of runs
// back to back, all warm. over_openblas thus flatters sub13 a little at
// these sizes; compare its time with BM_OpenBlas as well.

#include "../band_reference.h"

#include "common/band_solver.h"
#include "framewizard/engine/analysis.h"
#include "framewizard/engine/steps.h"
#include "generated_frame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using framewizard::FrameModel;
using framewizard::engine::FrameAnalysis;

// The analysis up to the band solution, keeping the assembled system.
struct AssembledSystem {
    FrameModel model;
    std::vector<double> K, F;
    std::size_t n = 0, b = 0;

    AssembledSystem(std::size_t bays, std::size_t storeys) : model(makeFrame(bays, storeys))
    {
        FrameAnalysis a(model);
        a.sub2();
        a.createArrays();
        for (std::size_t k = 1; k <= static_cast<std::size_t>(model.memberCount); ++k) {
            a.setMember(k);
            a.sub3();
            a.sub4();
            a.sub5();
            a.sub6();
            a.sub7();
            a.sub8();
            a.sub9();
            a.sub10();
        }
        for (std::size_t l = 1; l <= static_cast<std::size_t>(model.loadCount); ++l) {
            a.setLoad(l);
            a.sub3();
            a.sub11();
            a.sub12();
        }
        K = a.globalStiffness();
        F = a.loadVector();
        n = a.unknowns();
        b = a.band();
    }
};

// sub13 on a fresh copy of the system, on the vector or the plain path.
struct Sub13Runner {
    FrameModel model;
    FrameAnalysis analysis;
    const AssembledSystem& sys;
    bool plain;

    Sub13Runner(const AssembledSystem& s, bool plainPath) : model(s.model), analysis(model), sys(s), plain(plainPath)
    {
        analysis.sub2();
        analysis.createArrays();
    }
    void restore()
    {
        std::memcpy(analysis.globalStiffness().data(), sys.K.data(), sys.K.size() * sizeof(double));
        std::memcpy(analysis.loadVector().data(), sys.F.data(), sys.F.size() * sizeof(double));
    }
    void solve()
    {
        common::band::usePlainPath(plain);
        const bool failed = analysis.sub13().has_value();
        common::band::usePlainPath(false);
        if (failed)
            std::abort();
    }
};

void setSizeCounters(benchmark::State& state, const AssembledSystem& sys)
{
    state.counters["unknowns"] = static_cast<double>(sys.n);
    state.counters["band"] = static_cast<double>(sys.b);
    state.counters["band_MB"] = static_cast<double>(sys.n * sys.b * sizeof(double)) / 1e6;
}

void BM_AnalysisRun(benchmark::State& state)
{
    FrameModel model = makeFrame(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    std::size_t n = 0;
    for (auto _ : state) {
        const auto outcome = framewizard::engine::runAnalysis(model);
        if (!outcome.ok())
            state.SkipWithError("analysis failed");
        n = outcome.results.nodes.size() * 3;
        benchmark::DoNotOptimize(outcome.results.sections.data());
    }
    state.counters["unknowns"] = static_cast<double>(n);
    state.counters["ns_per_unknown"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same run with the "计算过程" observer and its text (4 bays: about
// 5,000 members at 555 storeys).
void BM_AnalysisWithSteps(benchmark::State& state)
{
    FrameModel model = makeFrame(4, static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        framewizard::engine::FrameAnalysis analysis(model);
        framewizard::engine::StepsReport steps;
        analysis.setObserver(&steps);
        if (!analysis.run().ok())
            state.SkipWithError("analysis failed");
        const std::string text = steps.text();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["members"] = model.memberCount;
    state.counters["textBytes"] = static_cast<double>(bytes);
}

void setRate(benchmark::State& state, std::size_t unknowns)
{
    state.counters["ns_per_unknown"] = benchmark::Counter(
        static_cast<double>(unknowns), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Sub13(benchmark::State& state)
{
    const AssembledSystem sys(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    if (!bandbench::referenceLapack().loaded() || !bandbench::openBlas().loaded()) {
        state.SkipWithError("a LAPACK library is missing");
        return;
    }
    Sub13Runner ours(sys, false);
    bandbench::timeLoop(
        state, [&] { ours.restore(); }, [&] { ours.solve(); });
    setSizeCounters(state, sys);
    setRate(state, sys.n);

    // Ratios from runs taken in turn.
    bandbench::CholeskyRunner reference(bandbench::referenceLapack(), sys.K.data(), sys.F.data(), sys.n, sys.b);
    bandbench::CholeskyRunner openblas(bandbench::openBlas(), sys.K.data(), sys.F.data(), sys.n, sys.b);
    auto timed = [](auto& r) {
        auto restore = [&r] { r.restore(); };
        auto solve = [&r] { r.solve(); };
        return bandbench::Timed<decltype(restore), decltype(solve)>{restore, solve, {}};
    };
    auto tOurs = timed(ours);
    auto tReference = timed(reference);
    auto tOpenblas = timed(openblas);
    bandbench::timeInTurn(sys.n > 50000 ? 3 : 5, tOurs, tReference, tOpenblas);
    const double mine = bandbench::median(tOurs.seconds);
    state.counters["over_reference"] = mine / bandbench::median(tReference.seconds);
    state.counters["over_openblas"] = mine / bandbench::median(tOpenblas.seconds);

    // The vector path gives the plain path's bits; both agree with OpenBLAS.
    const std::vector<double> vectorResult = ours.analysis.loadVector();
    Sub13Runner plain(sys, true);
    plain.restore();
    plain.solve();
    const auto& plainResult = plain.analysis.loadVector();
    state.counters["same_bits"] =
        std::memcmp(vectorResult.data(), plainResult.data(), sys.n * sizeof(double)) == 0 ? 1 : 0;
    double worst = 0, scale = 0;
    for (std::size_t i = 0; i < sys.n; ++i) {
        worst = std::max(worst, std::fabs(vectorResult[i] - openblas.rhs[i]));
        scale = std::max(scale, std::fabs(openblas.rhs[i]));
    }
    state.counters["rel_diff"] = worst / scale;
}

void BM_Sub13Plain(benchmark::State& state)
{
    const AssembledSystem sys(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    Sub13Runner plain(sys, true);
    bandbench::timeLoop(
        state, [&] { plain.restore(); }, [&] { plain.solve(); });
    setSizeCounters(state, sys);
    setRate(state, sys.n);
}

void bandCholesky(benchmark::State& state, const bandbench::BandCholesky& lib)
{
    const AssembledSystem sys(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    if (!lib.loaded()) {
        state.SkipWithError("library missing");
        return;
    }
    bandbench::CholeskyRunner runner(lib, sys.K.data(), sys.F.data(), sys.n, sys.b);
    bandbench::timeLoop(
        state, [&] { runner.restore(); }, [&] { runner.solve(); });
    setSizeCounters(state, sys);
    setRate(state, sys.n);
}

void BM_ReferenceLapack(benchmark::State& state) { bandCholesky(state, bandbench::referenceLapack()); }
void BM_OpenBlas(benchmark::State& state) { bandCholesky(state, bandbench::openBlas()); }

// {bays, storeys}: band 36 (10 bays) and 96 (30 bays), about 1,000 to 100,000 unknowns.
void frameSizes(benchmark::internal::Benchmark* b)
{
    for (auto storeys : {30, 300, 1000, 3000})
        b->Args({10, storeys});
    for (auto storeys : {10, 100, 330, 1000})
        b->Args({30, storeys});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_AnalysisRun)->Apply(frameSizes);
BENCHMARK(BM_AnalysisWithSteps)->Arg(555)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sub13)->Apply(frameSizes);
BENCHMARK(BM_Sub13Plain)->Apply(frameSizes);
BENCHMARK(BM_ReferenceLapack)->Apply(frameSizes);
BENCHMARK(BM_OpenBlas)->Apply(frameSizes);

BENCHMARK_MAIN();
