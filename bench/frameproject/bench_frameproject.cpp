// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the frameproject core on generated multi-storey frames: a frame
// of `width` columns and as many floors as it takes to reach the node
// count, clamped at the ground, a horizontal load at every floor and a
// uniform load on every beam. With the nodes numbered floor by floor the
// half band width stays 3·(width + 1) whatever the height, so time must grow
// linearly with the node count. (The element count must stay within 16 bits,
// so the largest frame here has 15,000 nodes.)

#include "../band_reference.h"
#include "generated_frame.h"

#include "common/band_solver.h"
#include "frameproject/model/project.h"
#include "frameproject/model/project_file.h"
#include "frameproject/solver/reports.h"
#include "frameproject/solver/solver.h"
#include "frameproject/solver/steps.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace frameproject;

namespace {

// A frame of five columns (four bays) and as many floors as it takes to
// reach the node count.
ProjectModel multiStorey(int nodes) { return generatedFrame(4, nodes / 5 - 1); }

// The whole "开始计算": numbering, loads, band, assembly, elimination and
// every report line collected for the list, plus ResultText.
void BM_ComputeWithReport(benchmark::State& state)
{
    ProjectModel m = multiStorey(static_cast<int>(state.range(0)));
    std::size_t lines = 0;
    for (auto _ : state) {
        solver::LineCollector out;
        out.lines.reserve(static_cast<std::size_t>(m.NJ) * 3 + static_cast<std::size_t>(m.NE) * 2 + 64);
        if (!solver::Compute(m, out).ok())
            state.SkipWithError("computation failed");
        lines = out.lines.size();
        benchmark::DoNotOptimize(out.lines.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["resultBytes"] = static_cast<double>(m.ResultText.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ComputeWithReport)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(15000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// "开始计算" with the "计算过程" observer: the same computation, every step
// written out (about 5,000 elements: 4 bays, 555 floors).
void BM_ComputeWithSteps(benchmark::State& state)
{
    ProjectModel m = generatedFrame(4, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        solver::PlaneFrameSolver s(m);
        solver::StepsReport steps;
        s.setObserver(&steps);
        solver::LineCollector out;
        if (!s.Run(out).ok())
            state.SkipWithError("computation failed");
        const std::string text = steps.text();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["elements"] = m.NE;
    state.counters["textBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ComputeWithSteps)->Arg(555)->Unit(benchmark::kMillisecond);

// The input echo of "输出原始数据".
void BM_Echo(benchmark::State& state)
{
    const ProjectModel m = multiStorey(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto lines = solver::EchoLines(m);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Echo)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(15000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Writing the project text and reading it back.
void BM_ProjectTextRoundTrip(benchmark::State& state)
{
    const ProjectModel m = multiStorey(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::string text = ProjectText(m);
        ProjectModel back;
        if (!ParseProject(back, text).complete)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(back.X.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProjectTextRoundTrip)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(15000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A solver holding the assembled system of a frame, and its copy.
struct Assembled {
    ProjectModel model;
    solver::PlaneFrameSolver solver;
    std::vector<double> KB, P;
    std::size_t n = 0, b = 0;

    Assembled(int bays, int storeys) : model(generatedFrame(bays, storeys)), solver(model)
    {
        solver::LineCollector out;
        if (!solver.Run(out).ok())  // numbering, load vector and band width
            std::abort();
        solver.Assemble();
        KB = solver.KB;
        P = solver.P;
        P[0] = 0;
        n = static_cast<std::size_t>(solver.N);
        b = static_cast<std::size_t>(solver.NW);
    }
    void restore()
    {
        std::memcpy(solver.KB.data(), KB.data(), KB.size() * sizeof(double));
        std::memcpy(solver.P.data(), P.data(), P.size() * sizeof(double));
    }
    void solve(bool plain)
    {
        common::band::usePlainPath(plain);
        const bool failed = solver.Solve().has_value();
        common::band::usePlainPath(false);
        if (failed)
            std::abort();
    }
};

void setCounters(benchmark::State& state, std::size_t n, std::size_t b)
{
    state.counters["unknowns"] = static_cast<double>(n);
    state.counters["band"] = static_cast<double>(b);
    state.counters["ns_per_unknown"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The band Gauss elimination and back substitution alone, with the ratios of
// its median thread CPU time to both LAPACK builds' dpbtrf + dpbtrs, from runs
// taken in turn, and whether the vector path gave the plain path's bits.
void BM_Elimination(benchmark::State& state)
{
    Assembled sys(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!bandbench::referenceLapack().loaded() || !bandbench::openBlas().loaded()) {
        state.SkipWithError("a LAPACK library is missing");
        return;
    }
    bandbench::timeLoop(
        state, [&] { sys.restore(); }, [&] { sys.solve(false); });
    setCounters(state, sys.n, sys.b);

    bandbench::CholeskyRunner reference(bandbench::referenceLapack(), sys.KB.data(), sys.P.data() + 1, sys.n, sys.b);
    bandbench::CholeskyRunner openblas(bandbench::openBlas(), sys.KB.data(), sys.P.data() + 1, sys.n, sys.b);
    auto timed = [](auto restore, auto solve) {
        return bandbench::Timed<decltype(restore), decltype(solve)>{restore, solve, {}};
    };
    auto tOurs = timed([&] { sys.restore(); }, [&] { sys.solve(false); });
    auto tReference = timed([&] { reference.restore(); }, [&] { reference.solve(); });
    auto tOpenblas = timed([&] { openblas.restore(); }, [&] { openblas.solve(); });
    bandbench::timeInTurn(5, tOurs, tReference, tOpenblas);
    const double mine = bandbench::median(tOurs.seconds);
    state.counters["over_reference"] = mine / bandbench::median(tReference.seconds);
    state.counters["over_openblas"] = mine / bandbench::median(tOpenblas.seconds);

    const std::vector<double> vectorResult = sys.solver.P;
    sys.restore();
    sys.solve(true);
    state.counters["same_bits"] =
        std::memcmp(vectorResult.data(), sys.solver.P.data(), vectorResult.size() * sizeof(double)) == 0 ? 1 : 0;
}

void BM_EliminationPlain(benchmark::State& state)
{
    Assembled sys(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bandbench::timeLoop(
        state, [&] { sys.restore(); }, [&] { sys.solve(true); });
    setCounters(state, sys.n, sys.b);
}

// The whole "开始计算" with its report lines, on the same frames.
void BM_Computation(benchmark::State& state)
{
    ProjectModel m = generatedFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t n = 0, b = 0;
    for (auto _ : state) {
        solver::PlaneFrameSolver s(m);
        solver::LineCollector out;
        out.lines.reserve(static_cast<std::size_t>(m.NJ) * 3 + static_cast<std::size_t>(m.NE) * 2 + 64);
        if (!s.Run(out).ok())
            state.SkipWithError("computation failed");
        n = static_cast<std::size_t>(s.N);
        b = static_cast<std::size_t>(s.NW);
        benchmark::DoNotOptimize(out.lines.data());
    }
    setCounters(state, n, b);
}

// {bays, storeys}: band 36 (10 bays) and 96 (30 bays), about 1,000 to 50,000 unknowns.
void frameSizes(benchmark::internal::Benchmark* b)
{
    for (auto storeys : {30, 300, 1000, 1500})
        b->Args({10, storeys});
    for (auto storeys : {10, 100, 330, 500})
        b->Args({30, storeys});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Elimination)->Apply(frameSizes);
BENCHMARK(BM_EliminationPlain)->Apply(frameSizes);
BENCHMARK(BM_Computation)->Apply(frameSizes);

}  // namespace

BENCHMARK_MAIN();
