// Speed of the frameproject core on generated multi-storey frames: a frame
// of `width` columns and as many floors as it takes to reach the node
// count, clamped at the ground, a horizontal load at every floor and a
// uniform load on every beam. With the nodes numbered floor by floor the
// half band width stays 3·(width + 1) whatever the height, so time must grow
// linearly with the node count. (The element count must stay within 16 bits,
// so the largest frame here has 15,000 nodes.)

#include "../band_reference.h"

#include "common/band_solver.h"
#include "frameproject/model/project.h"
#include "frameproject/model/project_file.h"
#include "frameproject/solver/reports.h"
#include "frameproject/solver/solver.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace frameproject;

namespace {

constexpr int kWidth = 5;

ProjectModel multiStorey(int nodes)
{
    const int floors = nodes / kWidth;  // including the ground row
    const int columns = kWidth * (floors - 1);
    const int beams = (kWidth - 1) * (floors - 1);
    ProjectModel m;
    m.NJ = static_cast<std::int16_t>(kWidth * floors);
    m.NE = static_cast<std::int16_t>(columns + beams);
    m.NS = kWidth;
    m.NPJ = static_cast<std::int16_t>(floors - 1);
    m.NPF = static_cast<std::int16_t>(beams);
    if (DimensionTables(m))
        std::abort();
    for (int f = 0; f < floors; ++f)
        for (int c = 0; c < kWidth; ++c) {
            const auto node = static_cast<std::size_t>(f * kWidth + c + 1);
            m.X(node) = 6.0 * c;
            m.Y(node) = 3.5 * f;
        }
    for (int c = 1; c <= kWidth; ++c) {
        const auto s = static_cast<std::size_t>(c);
        m.JS(s, 1) = static_cast<std::int16_t>(c);
        m.JS(s, 2) = m.JS(s, 3) = m.JS(s, 4) = 1;
    }
    std::size_t e = 0, load = 0;
    for (int f = 1; f < floors; ++f) {
        for (int c = 0; c < kWidth; ++c) {
            ++e;
            m.JE(e, 1) = static_cast<std::int16_t>((f - 1) * kWidth + c + 1);
            m.JE(e, 2) = static_cast<std::int16_t>(f * kWidth + c + 1);
            m.EA(e) = 4e6;
            m.EI(e) = 8e4;
        }
        for (int c = 0; c + 1 < kWidth; ++c) {
            ++e;
            m.JE(e, 1) = static_cast<std::int16_t>(f * kWidth + c + 1);
            m.JE(e, 2) = static_cast<std::int16_t>(f * kWidth + c + 2);
            m.EA(e) = 3e6;
            m.EI(e) = 6e4;
            ++load;
            m.PF(load, 1) = static_cast<double>(e);
            m.PF(load, 2) = 1;
            m.PF(load, 3) = 6;
            m.PF(load, 4) = -12.5;
        }
        const auto j = static_cast<std::size_t>(f);
        m.PJ(j, 1) = f * kWidth + 1 + 0.1;
        m.PJ(j, 2) = 10;
    }
    return m;
}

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
BENCHMARK(BM_ComputeWithReport)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(15000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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
BENCHMARK(BM_Echo)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(15000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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
BENCHMARK(BM_ProjectTextRoundTrip)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(15000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The frames of the framewizard benchmark: `bays` bays of span 6 and
// `storeys` storeys of height 3.5, the ground nodes clamped, numbered level by
// level (band 3 x (bays + 1) + 3); a horizontal load at every level and a
// load of type 1 on every beam. Element and node counts are 16-bit numbers
// here, which caps the frames at about 50,000 unknowns.
ProjectModel frame(int bays, int storeys)
{
    const int perLevel = bays + 1;
    ProjectModel m;
    m.NE = static_cast<std::int16_t>(perLevel * storeys + bays * storeys);
    m.NJ = static_cast<std::int16_t>(perLevel * (storeys + 1));
    m.NS = static_cast<std::int16_t>(perLevel);
    m.NPJ = static_cast<std::int16_t>(storeys);
    m.NPF = static_cast<std::int16_t>(bays * storeys);
    if (DimensionTables(m))
        std::abort();
    for (int level = 0; level <= storeys; ++level)
        for (int c = 0; c < perLevel; ++c) {
            const auto node = static_cast<std::size_t>(level * perLevel + c + 1);
            m.X(node) = 6.0 * c;
            m.Y(node) = 3.5 * level;
        }
    for (int c = 1; c <= perLevel; ++c) {
        const auto s = static_cast<std::size_t>(c);
        m.JS(s, 1) = static_cast<std::int16_t>(c);
        m.JS(s, 2) = m.JS(s, 3) = m.JS(s, 4) = 1;
    }
    std::size_t e = 0, load = 0;
    for (int level = 1; level <= storeys; ++level) {
        for (int c = 0; c < perLevel; ++c) {
            ++e;
            m.JE(e, 1) = static_cast<std::int16_t>((level - 1) * perLevel + c + 1);
            m.JE(e, 2) = static_cast<std::int16_t>(level * perLevel + c + 1);
            m.EA(e) = 4.2e6;
            m.EI(e) = 1.1e5;
        }
        for (int c = 0; c < bays; ++c) {
            ++e;
            m.JE(e, 1) = static_cast<std::int16_t>(level * perLevel + c + 1);
            m.JE(e, 2) = static_cast<std::int16_t>(level * perLevel + c + 2);
            m.EA(e) = 5.0e6;
            m.EI(e) = 2.3e5;
            ++load;
            m.PF(load, 1) = static_cast<double>(e);
            m.PF(load, 2) = 1;
            m.PF(load, 3) = 3;
            m.PF(load, 4) = -20;
        }
        const auto j = static_cast<std::size_t>(level);
        m.PJ(j, 1) = level * perLevel + 1 + 0.1;
        m.PJ(j, 2) = 12;
    }
    return m;
}

// A solver holding the assembled system of a frame, and its copy.
struct Assembled {
    ProjectModel model;
    solver::PlaneFrameSolver solver;
    std::vector<double> KB, P;
    std::size_t n = 0, b = 0;

    Assembled(int bays, int storeys) : model(frame(bays, storeys)), solver(model)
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
    bandbench::timeLoop(state, [&] { sys.restore(); }, [&] { sys.solve(false); });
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
    bandbench::timeLoop(state, [&] { sys.restore(); }, [&] { sys.solve(true); });
    setCounters(state, sys.n, sys.b);
}

// The whole "开始计算" with its report lines, on the same frames.
void BM_Computation(benchmark::State& state)
{
    ProjectModel m = frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
