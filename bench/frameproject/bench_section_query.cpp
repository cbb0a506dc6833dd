// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the section query of "结构图形" on the generated frame of 5,004
// elements: what one mouse move costs (the hit test over every element, then
// the section's forces, displacement and line), and one typed section.

#include "../section_query_bench.h"
#include "frameproject/pictures/frame_pictures.h"
#include "solved_frame.h"

#include <benchmark/benchmark.h>

using namespace frameproject;

namespace {

void BM_HoverLine(benchmark::State& state)
{
    const pictures::ProjectSectionQuery query(results());
    bench::timeHoverLine(state, query);
}
BENCHMARK(BM_HoverLine)->Unit(benchmark::kMicrosecond);

void BM_TypedLine(benchmark::State& state)
{
    const pictures::ProjectSectionQuery query(results());
    bench::timeTypedLine(state, query);
}
BENCHMARK(BM_TypedLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
