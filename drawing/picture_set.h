// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures a program offers for one state of its model and results: which
// of the five kinds it can draw, and each drawing on demand. Each program's
// pictures/ library has one; the picture screen takes it and builds each
// picture once per change. No Qt.

#include "drawing/drawing.h"
#include "drawing/section_query.h"

namespace drawing {

enum class PictureKind { StructureAndLoads, Deformed, Moment, Shear, Axial };
inline constexpr int kPictureKinds = 5;

class PictureSet
{
public:
    virtual ~PictureSet() = default;
    virtual bool available(PictureKind kind) const = 0;
    // The drawing of an available kind (an unavailable one: an empty drawing).
    virtual Drawing build(PictureKind kind, const Options& options) const = 0;
    // The section query of a computed frame; nullptr where the set has none.
    virtual const SectionQuery* sectionQuery() const { return nullptr; }
};

}  // namespace drawing
