// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Influence lines of frameproject: a section force (M, Q, N at distance x
// from an element's start node) or a support reaction (H, V or moment at a
// displacement the special-node codes hold) as a unit downward load moves
// along the elements of a load path, each from its start node to its end
// node. Computed with the band a successful "开始计算" left reduced; see
// common/influence.h for the method and the signs. No Qt.
//
//   solver::PlaneFrameSolver run(model);
//   if (run.Run(sink).ok()) factorization = run.TakeFactorization();
//   ...
//   common::influence::Request r{Quantity::Moment, "2", "3", "", "2 3"};
//   auto outcome = solver::InfluenceLine(model, factorization, r);
//   if (!outcome.ok()) show(outcome.error->message);
//   else for (auto o : common::influence::tenthPoints(outcome.line)) ...
//
// `model` must be the model the factorization was computed from (the
// screen offers the line only while the results belong to it).

#include "common/influence.h"
#include "frameproject/model/project.h"
#include "frameproject/solver/solver.h"

#include <string>

namespace frameproject::solver {

common::influence::Outcome InfluenceLine(const ProjectModel& model, const Factorization& factorization,
                                         const common::influence::Request& request);

// The path offered first: the elements nearer horizontal than vertical, by x.
std::string DefaultInfluencePath(const ProjectModel& model);

}  // namespace frameproject::solver
