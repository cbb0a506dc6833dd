// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Influence lines of framewizard: a section force (M, Q, N at distance x
// from a member's small end, as the check sections measure it) or a
// reaction (H, V or moment at a fixed node) as a unit downward load moves
// along the members of a load path, each from its small end to its large
// end. Computed with the band the analysis left reduced; see
// common/influence.h for the method and the signs. No Qt.
//
//   engine::FrameAnalysis analysis(model);   // kept by the results screen
//   if (analysis.run(&lists).ok()) ...
//   common::influence::Request r{Quantity::ReactionV, "", "", "1", "2"};
//   auto outcome = engine::influenceLine(analysis, r);

#include "common/influence.h"
#include "framewizard/engine/analysis.h"

#include <string>

namespace framewizard::engine {

// Refused (NotComputed) unless `analysis` ran successfully.
common::influence::Outcome influenceLine(const FrameAnalysis& analysis, const common::influence::Request& request);

// The path offered first: the members nearer horizontal than vertical, by x.
std::string defaultInfluencePath(const FrameModel& model);

}  // namespace framewizard::engine
