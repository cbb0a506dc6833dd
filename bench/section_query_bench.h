// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two section-query measures both frame programs take: one mouse move
// over the middle member (the hit test over every member, then the
// section's line) and one typed section.

#include "drawing/section_query.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

inline void timeHoverLine(benchmark::State& state, const drawing::SectionQuery& query)
{
    // A point a little off the middle of the member halfway through the numbering.
    const std::size_t k = query.memberCount() / 2;
    const drawing::Point a = query.memberStart(k), b = query.memberEnd(k);
    const drawing::Point p{0.5 * (a.x + b.x) + 0.001, 0.5 * (a.y + b.y) + 0.001};
    for (auto _ : state) {
        const auto hit = drawing::hitMember(query, p, 0.05, 0.01);
        std::string line = hit ? drawing::sectionLine(query, hit->member, hit->x) : std::string();
        benchmark::DoNotOptimize(line.data());
    }
}

inline void timeTypedLine(benchmark::State& state, const drawing::SectionQuery& query)
{
    for (auto _ : state) {
        std::string line = drawing::typedSectionLine(query, "2500", "1.5");
        benchmark::DoNotOptimize(line.data());
    }
}

}  // namespace bench
