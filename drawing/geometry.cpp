// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/geometry.h"

#include <algorithm>

namespace drawing {

// Gives no axes for an index past the members or for a member of zero or non-finite length. The
// result points into `structure.members`, so it stays valid only while that vector is not changed.
std::optional<Axes> memberAxes(const Structure& structure, std::size_t index)
{
    if (index >= structure.members.size())
        return std::nullopt;
    const Member& m = structure.members[index];
    const Point d = m.end - m.start;
    const double L = length(d);
    if (!(L > 0) || !std::isfinite(L))
        return std::nullopt;
    const Point t = d * (1 / L);
    return Axes{&m, L, t, perp(t)};
}

// `x` is scaled by the member's length, not clamped, so values outside 0..L extrapolate past the
// ends. For example, start (0,0), end (0,4) and x = 1 give (0,1). A zero-length member gives its
// start.
Point along(const Member& m, double x)
{
    const Point d = m.end - m.start;
    const double l = length(d);
    return l > 0 ? m.start + d * (x / l) : m.start;
}

// Non-finite points are skipped. Only a box with right < left or top < bottom counts as empty, so
// a default Box, which is all zeros, keeps the origin inside it.
void extend(Box& box, Point p)
{
    if (!finite(p))
        return;
    if (box.empty()) {
        box = {p.x, p.y, p.x, p.y};
        return;
    }
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.bottom = std::min(box.bottom, p.y);
    box.top = std::max(box.top, p.y);
}

void extend(Box& box, const Box& other)
{
    if (other.empty())
        return;
    extend(box, Point{other.left, other.bottom});
    extend(box, Point{other.right, other.top});
}

// Does the segment p-q cross the box? (Liang-Barsky clipping.)
bool segmentHitsBox(Point p, Point q, const Box& b)
{
    // Most segments near a box miss even its extent.
    if (std::max(p.x, q.x) < b.left || std::min(p.x, q.x) > b.right || std::max(p.y, q.y) < b.bottom
        || std::min(p.y, q.y) > b.top)
        return false;
    // t0..t1 is the part of p→q, as a fraction of its length, still inside the box after each edge
    // in turn: left, right, bottom, top.
    double t0 = 0, t1 = 1;
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double ps[4] = {-dx, dx, -dy, dy};
    const double qs[4] = {p.x - b.left, b.right - p.x, p.y - b.bottom, b.top - p.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it misses the box when it lies outside that
        // edge.
        if (ps[i] == 0) {
            if (qs[i] < 0)
                return false;
            continue;
        }
        const double r = qs[i] / ps[i];
        // A negative ps means the segment enters across this edge, which raises t0. A positive one
        // means it leaves, which lowers t1.
        if (ps[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Even-odd rule with a ray towards +x. The crossing test excludes edges with equal y before
// dividing. An empty polygon runs no loop and gives false.
bool pointInPolygon(Point p, const std::vector<Point>& poly)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

namespace {

double squaredDistance(Point p, Point a, Point b)
{
    const Point d = b - a;
    const double dd = d.x * d.x + d.y * d.y;
    // The projection is clamped to the segment, so points beyond an end measure to that end. A
    // point-like segment measures to `a`.
    const double f = dd > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd, 0.0, 1.0) : 0.0;
    const Point off = p - (a + d * f);
    return off.x * off.x + off.y * off.y;
}

}  // namespace

void thinned(const std::vector<Point>& points, double tolerance, std::vector<Point>& out)
{
    constexpr std::size_t kLongestChord = 16;
    out.clear();
    const std::size_t n = points.size();
    if (n <= 2 || !(tolerance > 0)) {
        out = points;
        return;
    }
    // Squared distances are compared to avoid square roots.
    const double limit = tolerance * tolerance;
    std::size_t anchor = 0;
    out.push_back(points[0]);
    // `anchor` is the last point kept. The chord anchor→j is tried until a point between leaves
    // the tolerance or the chord would span more than 16 points. Then j−1 is kept and becomes the
    // anchor. For 21 points on one straight line, the chord 0→17 is too long, so point 16 is kept.
    for (std::size_t j = 2; j < n; ++j) {
        bool fits = j - anchor <= kLongestChord;
        for (std::size_t k = anchor + 1; fits && k < j; ++k)
            fits = squaredDistance(points[k], points[anchor], points[j]) <= limit;
        if (!fits) {
            anchor = j - 1;
            out.push_back(points[anchor]);
        }
    }
    out.push_back(points[n - 1]);
}

}  // namespace drawing
