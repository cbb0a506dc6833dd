// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "计算过程" of framewizard: the observer that writes out, while the analysis
// runs, the numbering of the free nodes' unknowns, each member's geometry,
// basic and global stiffness, the equivalent loads of the eight load kinds,
// P, K, Δ with its check and the end forces of every member. No Qt.
//
//   framewizard::engine::StepsReport steps;
//   framewizard::engine::FrameAnalysis analysis(model);
//   analysis.setObserver(&steps);
//   if (analysis.run(&lists).ok()) keep(steps.text());

#include "common/step_text.h"
#include "framewizard/engine/analysis.h"

#include <array>
#include <string>
#include <vector>

namespace framewizard::engine {

// K is written in full up to this many unknowns, else row by row as stored.
inline constexpr std::size_t kFullMatrixLimit = 40;

extern const char* const kStepsSignLine;

class StepsReport final : public StepObserver
{
public:
    void arrays(const FrameAnalysis& a) override;
    void member(const FrameAnalysis& a) override;
    void load(const FrameAnalysis& a, std::size_t l) override;
    void assembled(const FrameAnalysis& a) override;
    void solved(const FrameAnalysis& a) override;
    void memberEnds(const FrameAnalysis& a, std::size_t k, const double* basic, const double* smallEnd,
                    const double* largeEnd) override;

    // The whole report, in the order of a hand calculation.
    std::string text() const;
    double checkFigure() const { return check_; }

private:
    struct LoadRecord {
        std::size_t l = 0;
        long kind = 0;
        double P = 0, a = 0;
        std::array<double, 7> fixedEnd{}, equivalent{};
        std::array<long, 7> lv{};
    };

    common::StepText numbering_, members_, loads_, matrix_, solution_, forces_;
    std::vector<LoadRecord> records_;  // in load order
    std::vector<double> band_, load_;  // K and P before the elimination
    double check_ = 0;
};

}  // namespace framewizard::engine
