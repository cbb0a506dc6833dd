// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "计算过程" of beamwizard: the rotation equations as the solver forms them,
// the rotations, and each span's end moments and shears with the numbers put
// into the slope-deflection formulas. No Qt.
//
//   beamwizard::BeamStepsReport steps;
//   if (!computeBeam(model, sink, &steps)) keep(steps.text());

#include "beamwizard/solver/beam_solver.h"
#include "common/step_text.h"

#include <string>

namespace beamwizard {

extern const char* const kBeamStepsSignLine;

class BeamStepsReport final : public BeamStepObserver
{
public:
    void couples(const BeamModel& b) override;
    void equations(const BeamModel& b) override;
    void rotations(const BeamModel& b) override;
    void span(const BeamModel& b, int k, float t) override;

    std::string text() const;

private:
    common::StepText out_;
};

}  // namespace beamwizard
