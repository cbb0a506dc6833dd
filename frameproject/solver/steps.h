// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "计算过程" of frameproject: the observer that writes out, while the solver
// computes, every step of the matrix displacement method (numbering, element
// matrices, load vector, K, Δ with its check, end forces). No Qt.
//
//   frameproject::solver::StepsReport steps;
//   frameproject::solver::PlaneFrameSolver run(model);
//   run.setObserver(&steps);
//   if (run.Run(sink).ok()) show(steps.text());

#include "common/step_text.h"
#include "frameproject/solver/solver.h"

#include <string>
#include <vector>

namespace frameproject::solver {

// K is written in full up to this many unknowns, else row by row as stored.
inline constexpr std::size_t kFullMatrixLimit = 40;

// The line on signs at the top of every report.
extern const char* const kStepsSignLine;

class StepsReport final : public StepObserver
{
public:
    void numbered(const PlaneFrameSolver& s) override;
    void nodalLoad(std::size_t j, std::size_t node, std::size_t direction, std::int32_t number, double value) override;
    void memberLoad(const PlaneFrameSolver& s, std::size_t j) override;
    void loadVector(const PlaneFrameSolver& s) override;
    void bandWidth(const PlaneFrameSolver& s) override;
    void element(const PlaneFrameSolver& s) override;
    void assembled(const PlaneFrameSolver& s) override;
    void solved(const PlaneFrameSolver& s) override;
    void endForces(const PlaneFrameSolver& s, const EndForces& fromDisplacements, const EndForces& forces) override;

    // The whole report, sections in the order of a hand calculation; as far
    // as the run got when it stopped early.
    std::string text() const;
    // max|KΔ − P| / max|P| of the solution (0 when P is 0).
    double checkFigure() const { return check_; }

private:
    struct LoadRecord {
        std::size_t j = 0;
        double type = 0, A = 0, Q = 0;
        EndForces FO{}, FE{};
    };
    struct Gathered {
        std::size_t nodalLoad = 0;  // 0: an equivalent load
        std::size_t memberLoad = 0, element = 0, position = 0;
        double value = 0;
    };

    common::StepText numbering_, elements_, loads_, matrix_, solution_, forces_;
    std::vector<std::vector<LoadRecord>> elementLoads_;  // by element
    std::vector<std::vector<Gathered>> gathered_;        // by displacement number
    std::vector<double> band_, load_;                    // K and P before the elimination
    double check_ = 0;
    bool forcesStarted_ = false;
};

}  // namespace frameproject::solver
