// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check both picture fuzzers make on every display list: each coordinate,
// radius, angle and label position is a finite number (a painter fed NaN or
// infinity draws nothing sensible, or nothing at all).

#include "drawing/drawing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

inline void requireFinite(bool finite, const char* what)
{
    if (!finite) {
        std::fprintf(stderr, "non-finite %s in a drawing\n", what);
        std::abort();
    }
}

inline bool finite(const drawing::Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

inline void checkDrawing(const drawing::Drawing& d)
{
    for (const auto& p : d.polygons)
        for (const auto& q : p.points)
            requireFinite(finite(q), "polygon point");
    for (const auto& l : d.lines)
        for (const auto& q : l.points)
            requireFinite(finite(q), "line point");
    for (const auto& c : d.circles)
        requireFinite(finite(c.centre) && std::isfinite(c.radius), "circle");
    for (const auto& a : d.arrows)
        requireFinite(finite(a.tail) && finite(a.head), "arrow");
    for (const auto& a : d.arcs)
        requireFinite(finite(a.centre) && std::isfinite(a.radius) && std::isfinite(a.startAngle)
                          && std::isfinite(a.sweep),
                      "arc");
    for (const auto& l : d.labels)
        requireFinite(finite(l.at) && std::isfinite(l.height), "label position");
    if (!d.bounds.empty())
        requireFinite(std::isfinite(d.bounds.left) && std::isfinite(d.bounds.right) && std::isfinite(d.bounds.bottom)
                          && std::isfinite(d.bounds.top),
                      "bounds");
    requireFinite(std::isfinite(d.unit) && std::isfinite(d.headLength) && std::isfinite(d.lineWidth), "scale");
}

}  // namespace fuzzcheck
