// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the section query of "结构图形" on the generated frame of 5,050
// members: making the query (a copy of the model and the displacements), what
// one mouse move costs (the hit test over every member, then the section by
// the check-section steps, its displacement and line), and one typed section.

#include "../section_query_bench.h"
#include "framewizard/engine/analysis.h"
#include "framewizard/pictures/frame_pictures.h"
#include "solved_frame.h"

#include <benchmark/benchmark.h>

namespace {

using framewizard::pictures::FrameSectionQuery;

void BM_MakeQuery(benchmark::State& state)
{
    for (auto _ : state) {
        FrameSectionQuery query(solved().analysis);
        benchmark::DoNotOptimize(&query);
    }
}
BENCHMARK(BM_MakeQuery)->Unit(benchmark::kMillisecond);

void BM_HoverLine(benchmark::State& state)
{
    const FrameSectionQuery query(solved().analysis);
    bench::timeHoverLine(state, query);
}
BENCHMARK(BM_HoverLine)->Unit(benchmark::kMicrosecond);

void BM_TypedLine(benchmark::State& state)
{
    const FrameSectionQuery query(solved().analysis);
    bench::timeTypedLine(state, query);
}
BENCHMARK(BM_TypedLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
