// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generated frame of five columns and 556 floors (5,004 elements)
// computed once, as the pictures keep it, for the benchmarks of what is
// computed from its results.

#include "frameproject/pictures/frame_pictures.h"
#include "frameproject/solver/solver.h"
#include "generated_frame.h"

#include <cstdlib>

namespace {

const frameproject::pictures::FrameResults& results()
{
    static const frameproject::pictures::FrameResults r = [] {
        frameproject::ProjectModel m = frameproject::generatedFrame(4, 556);
        frameproject::solver::LineCollector out;
        frameproject::solver::PlaneFrameSolver s(m);
        if (!s.Run(out).ok())
            std::abort();
        return frameproject::pictures::captureResults(m, s);
    }();
    return r;
}

}  // namespace
