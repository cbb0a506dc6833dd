// SPDX-License-Identifier: GPL-3.0-or-later
// Influence lines on the generated frame of five columns and 556 floors
// (5,004 elements, 8,340 unknowns): the moment at a section of a beam half
// way up, along all 2,224 beams at their ends and tenth points (24,464
// ordinates), once the computation has left its band reduced. Against it
// the station-by-station way: the ordinary computation with the unit load at
// each station, timed here for one beam's eleven stations, and the bare
// substitution one station would need at least even with the band kept.
// Last, the picture of the line as the screen draws it.

#include "generated_frame.h"

#include "../influence_bench.h"
#include "common/influence.h"
#include "drawing/influence.h"
#include "frameproject/model/project.h"
#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/solver/influence.h"
#include "frameproject/solver/reports.h"
#include "frameproject/solver/solver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace frameproject;
namespace inf = common::influence;

namespace {

constexpr int kStoreys = 556;
constexpr std::size_t kSection = 277 * 9 + 5 + 2;  // the second beam of floor 278

struct Solved {
    ProjectModel model = generatedFrame(4, kStoreys);
    solver::Factorization factorization;
    std::string path;
    Solved()
    {
        solver::LineCollector out;
        solver::PlaneFrameSolver s(model);
        if (!s.Run(out).ok())
            std::abort();
        factorization = s.TakeFactorization();
        path = solver::DefaultInfluencePath(model);
    }
};

const Solved& solved()
{
    static const Solved s;
    return s;
}

// The whole line and its table: checks, one substitution, the cubic of
// every path member, the extremes and the 24,464 ordinates.
void BM_InfluenceLine(benchmark::State& state)
{
    const Solved& s = solved();
    const inf::Request request{inf::Quantity::Moment, std::to_string(kSection), "2.5", "", s.path};
    bench::timeInfluenceLine(state, [&] { return solver::InfluenceLine(s.model, s.factorization, request); });
}
BENCHMARK(BM_InfluenceLine)->Unit(benchmark::kMillisecond);

// The ordinary computation with a unit downward load at each of the eleven
// stations of one beam, the frame's own loads removed; the moment at the
// section by statics from its element's end forces.
void BM_StationByStationComputation(benchmark::State& state)
{
    ProjectModel m = solved().model;
    m.NPJ = 0;
    m.NPF = 2;
    m.PF.assignZeros(2);
    const std::size_t beam = kSection + 9;  // the same bay one floor up
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i <= 10; ++i) {
            const double at = 0.6 * i;
            const double rows[2][4] = {{double(beam), 2, at, -1}, {double(beam), 5, at, 0}};
            for (std::size_t j = 1; j <= 2; ++j)
                for (std::size_t k = 1; k <= 4; ++k)
                    m.PF(j, k) = rows[j - 1][k - 1];
            solver::LineCollector out;
            solver::PlaneFrameSolver s(m);
            if (!s.Run(out).ok())
                state.SkipWithError("computation failed");
            const solver::EndForces& F = s.ElementForces[kSection];
            sum += F[3] + F[2] * 2.5;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["stations_per_s"] = benchmark::Counter(11, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StationByStationComputation)->Unit(benchmark::kMillisecond);

// What a station costs at least when the band is kept: one substitution
// with a full right-hand side.
void BM_SubstitutionPerStation(benchmark::State& state)
{
    const solver::Factorization& f = solved().factorization;
    bench::timeSubstitution(state, f.KB.data(), f.N, f.NW);
}
BENCHMARK(BM_SubstitutionPerStation)->Unit(benchmark::kMicrosecond);

// The picture of that line ("绘制" on the screen "影响线"): the frame thin, the
// 2,224 beams as base line with their sampled curves, signed regions and
// labels placed without overprinting.
void BM_InfluencePicture(benchmark::State& state)
{
    const Solved& s = solved();
    const inf::Request request{inf::Quantity::Moment, std::to_string(kSection), "2.5", "", s.path};
    const inf::Outcome outcome = solver::InfluenceLine(s.model, s.factorization, request);
    if (!outcome.ok()) {
        state.SkipWithError("no line");
        return;
    }
    const drawing::Structure structure = pictures::frameStructure(s.model);
    std::size_t labels = 0;
    for (auto _ : state) {
        const drawing::Drawing d =
            drawing::drawInfluence(structure, outcome.line, "M", {}, drawing::InfluenceSection{kSection, 2.5});
        labels = d.labels.size();
        benchmark::DoNotOptimize(d.lines.data());
    }
    state.counters["labels"] = double(labels);
}
BENCHMARK(BM_InfluencePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
