// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plane geometry the drawing steps share: point arithmetic, boxes, a member's
// axes, segment and polygon tests. Internal to drawing/; no Qt.

#include "drawing/drawing.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace drawing {

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double f) { return {a.x * f, a.y * f}; }
inline double length(Point a) { return std::hypot(a.x, a.y); }
inline Point perp(Point a) { return {-a.y, a.x}; }  // a quarter turn counter-clockwise
inline bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline Point unitOf(Point a, Point fallback = {1, 0})
{
    const double l = length(a);
    return l > 0 && std::isfinite(l) ? a * (1 / l) : fallback;
}

// A member's length and unit axes: t along it, n a quarter turn from t.
// A member past the list or of no usable length has nothing to draw.
struct Axes {
    const Member* member = nullptr;
    double L = 0;
    Point t, n;
};
std::optional<Axes> memberAxes(const Structure& structure, std::size_t index);

// The point at distance x from a member's start.
Point along(const Member& m, double x);

inline Box emptyBox() { return {1, 1, 0, 0}; }
void extend(Box& box, Point p);
void extend(Box& box, const Box& other);
inline bool finiteBox(const Box& b)
{
    return !b.empty() && std::isfinite(b.left) && std::isfinite(b.right) && std::isfinite(b.top)
           && std::isfinite(b.bottom);
}
inline bool overlaps(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}
inline Box grown(const Box& b, double by) { return {b.left - by, b.bottom - by, b.right + by, b.top + by}; }
inline Box boxAround(Point centre, double w, double h)
{
    return {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
}
// Half the extent of a w x h box measured along the unit direction u.
inline double reach(Point u, double w, double h) { return (std::abs(u.x) * w + std::abs(u.y) * h) / 2; }

// Does the segment p-q cross the box?
bool segmentHitsBox(Point p, Point q, const Box& b);
bool pointInPolygon(Point p, const std::vector<Point>& poly);

}  // namespace drawing
