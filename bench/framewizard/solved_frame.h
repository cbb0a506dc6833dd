// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generated frame of 50 bays and 50 storeys (5,050 members), analysed
// once for the benchmarks of what is computed from its results.

#include "framewizard/engine/analysis.h"
#include "generated_frame.h"

namespace {

struct Solved {
    FrameModel model = makeFrame(50, 50);
    framewizard::engine::FrameAnalysis analysis{model};
    Solved() { analysis.run(); }
};

Solved& solved()
{
    static Solved s;
    return s;
}

}  // namespace
