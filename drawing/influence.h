// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of an influence line (common/influence.h) over its structure.
// No Qt.
//
//   drawing::Drawing d = drawing::drawInfluence(structure, outcome.line, "单元 2  x=3  弯矩M影响线");
//
// Member k of the line (numbered from 1) is structure.members[k - 1], its x
// measured from that member's start, as the programs' pictures number them.
// The structure is drawn in thin lines, the path members as the base line,
// the ordinates vertically from it, positive above; ⊕ / ⊖ on each region,
// the moving load "F=1" as a downward arrow on the path, and the values at
// every path node, at the section (both sides where the line jumps) and at
// every extreme, placed by the shared label placement.

#include "common/influence.h"
#include "drawing/drawing.h"

#include <string>

namespace drawing {

// The line written under every influence picture.
inline constexpr const char* kInfluenceRule = "竖标正值画在荷载路径上方";

Drawing drawInfluence(const Structure& structure, const common::influence::Line& line, const std::string& title,
                      const Options& options = {});

// Ordinate scale drawInfluence uses (structure units per unit of the line).
double influenceScale(const Structure& structure, const common::influence::Line& line);

}  // namespace drawing
