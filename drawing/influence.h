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

#include <cstddef>
#include <optional>
#include <string>

namespace drawing {

// The line written under every influence picture.
inline constexpr const char* kInfluenceRule = "竖标正值画在荷载路径上方";

// The section of a section force: member (numbered from 1) and x from its
// start. It is marked by a short stroke across its member, on the path or off it.
struct InfluenceSection {
    std::size_t member = 0;
    double x = 0;
};

Drawing drawInfluence(const Structure& structure, const common::influence::Line& line, const std::string& title,
                      const Options& options = {}, std::optional<InfluenceSection> section = {});

// Ordinate scale drawInfluence uses (structure units per unit of the line).
double influenceScale(const Structure& structure, const common::influence::Line& line);

}  // namespace drawing
