// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the section query of "结构图形" on the generated frame of 5,004
// elements: what one mouse move costs (the hit test over every element, then
// the section's forces, displacement and line), and one typed section.

#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/solver/solver.h"
#include "generated_frame.h"
#include "../section_query_bench.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace frameproject;

namespace {

const pictures::FrameResults& results()
{
    static const pictures::FrameResults r = [] {
        ProjectModel m = generatedFrame(4, 556);
        solver::LineCollector out;
        solver::PlaneFrameSolver s(m);
        if (!s.Run(out).ok())
            std::abort();
        return pictures::captureResults(m, s);
    }();
    return r;
}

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
