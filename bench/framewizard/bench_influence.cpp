// SPDX-License-Identifier: GPL-3.0-or-later
// Influence lines on the generated frame of 50 bays and 50 storeys (5,050
// members, 7,650 unknowns, band 156): the moment at a section of a beam in
// the middle of the frame along all 2,500 beams at their ends and tenth
// points (27,500 ordinates), once the analysis has left its band reduced.
// Against it the station-by-station way: the ordinary analysis with the unit
// load at a station and the section as its check section (three stations
// timed), and the bare substitution one station would need at least even
// with the band kept.

#include "framewizard/engine/analysis.h"
#include "framewizard/engine/influence.h"
#include "generated_frame.h"

#include "../influence_bench.h"
#include "common/influence.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using framewizard::engine::FrameAnalysis;
namespace engine = framewizard::engine;
namespace inf = common::influence;

constexpr std::size_t kSection = 24 * 101 + 51 + 25;  // beam 25 of storey 25

struct Solved {
    FrameModel model = makeFrame(50, 50);
    FrameAnalysis analysis{model};
    std::string path;
    Solved()
    {
        if (!analysis.run().ok())
            std::abort();
        path = engine::defaultInfluencePath(model);
    }
};

Solved& solved()
{
    static Solved s;
    return s;
}

void BM_InfluenceLine(benchmark::State& state)
{
    const Solved& s = solved();
    const inf::Request request{inf::Quantity::Moment, std::to_string(kSection), "2.5", "", s.path};
    bench::timeInfluenceLine(state, [&] { return engine::influenceLine(s.analysis, request); });
}
BENCHMARK(BM_InfluenceLine)->Unit(benchmark::kMillisecond);

// The whole analysis with a unit downward load at a station of the next
// beam up and the section as the one check section, the frame's loads removed.
void BM_StationByStationAnalysis(benchmark::State& state)
{
    FrameModel m = solved().model;
    m.loadCount = 1;
    m.sectionCount = 1;
    m.redimensionLoads();
    m.redimensionSections();
    m.sectionTable(1, 1) = static_cast<double>(kSection);
    m.sectionTable(1, 2) = 2.5;
    m.loadTable(1, 1) = static_cast<double>(kSection + 101);
    m.loadTable(1, 2) = 1;
    m.loadTable(1, 4) = 1;
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            m.loadTable(1, 3) = 1.5 * i;
            FrameAnalysis a(m);
            const auto outcome = a.run();
            if (!outcome.ok())
                state.SkipWithError("analysis failed");
            sum += outcome.results.sections.at(0).m;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["stations_per_s"] = benchmark::Counter(3, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StationByStationAnalysis)->Unit(benchmark::kMillisecond);

void BM_SubstitutionPerStation(benchmark::State& state)
{
    const FrameAnalysis& a = solved().analysis;
    bench::timeSubstitution(state, a.globalStiffness().data(), a.unknowns(), a.band());
}
BENCHMARK(BM_SubstitutionPerStation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
