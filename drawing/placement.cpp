// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/placement.h"

#include "drawing/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <unordered_map>

namespace drawing {

SpatialIndex::SpatialIndex(const Box& area, double cell)
    : area_(area.empty() || !finiteBox(area) ? Box{0, 0, 1, 1} : area),
      asked_(cell > 0 && std::isfinite(cell) ? cell : 1)
{
    segments_.reserve(1024);
}

void SpatialIndex::setGrid(const Box& a) const
{
    double c = asked_;
    // At most 256 x 256 cells.
    c = std::max({c, a.width() / 256, a.height() / 256});
    if (!(c > 0) || !std::isfinite(c))
        c = 1;
    cell_ = c;
    origin_ = {a.left, a.bottom};
    cols_ = static_cast<std::int32_t>(std::clamp(std::ceil(a.width() / c), 1.0, 256.0)) + 1;
    rows_ = static_cast<std::int32_t>(std::clamp(std::ceil(a.height() / c), 1.0, 256.0)) + 1;
}

void SpatialIndex::build() const
{
    // The diagrams reach beyond the structure: a grid over all that is drawn keeps cells sparse.
    Box b = emptyBox();
    for (const Segment& s : segments_) {
        extend(b, s.p);
        extend(b, s.q);
    }
    for (const auto& [x, label] : boxes_) {
        extend(b, Point{x.left, x.bottom});
        extend(b, Point{x.right, x.top});
    }
    // Far outliers stay in the edge cells rather than coarsen the whole grid.
    const Box limit = grown(area_, std::max(area_.width(), area_.height()) / 2 + 8 * asked_);
    b = {std::max(b.left, limit.left), std::max(b.bottom, limit.bottom), std::min(b.right, limit.right),
         std::min(b.top, limit.top)};
    b = grown(b, 2 * asked_);
    setGrid(!finiteBox(b) || b.empty() ? area_ : b);
    const std::size_t n = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
    // Counted, then filled: one flat run per cell.
    segmentStart_.assign(n + 1, 0);
    boxStart_.assign(n + 1, 0);
    for (const Segment& s : segments_)
        forSegmentCells(s.p, s.q, [&](std::size_t cell) { ++segmentStart_[cell + 1]; });
    for (const Held& x : boxes_)
        forCells(x.box, [&](std::size_t cell) { ++boxStart_[cell + 1]; });
    for (std::size_t i = 0; i < n; ++i) {
        segmentStart_[i + 1] += segmentStart_[i];
        boxStart_[i + 1] += boxStart_[i];
    }
    segmentRuns_.resize(segmentStart_[n]);
    boxRuns_.resize(boxStart_[n]);
    std::vector<std::uint32_t> fill(segmentStart_.begin(), segmentStart_.end() - 1);
    for (const Segment& s : segments_)
        forSegmentCells(s.p, s.q, [&](std::size_t cell) { segmentRuns_[fill[cell]++] = s; });
    fill.assign(boxStart_.begin(), boxStart_.end() - 1);
    for (const Held& x : boxes_)
        forCells(x.box, [&](std::size_t cell) { boxRuns_[fill[cell]++] = x; });
    cells_.assign(n, Cell{});
    built_ = true;
}

void SpatialIndex::addSegment(Point p, Point q)
{
    if (!finite(p) || !finite(q))
        return;
    Box b = emptyBox();
    extend(b, p);
    extend(b, q);
    segments_.push_back({p, q, b});
    if (built_)
        forSegmentCells(p, q, [&](std::size_t cell) { cells_[cell].segments.push_back(segments_.back()); });
}

void SpatialIndex::addBox(const Box& box, bool label)
{
    if (!finiteBox(box))
        return;
    boxes_.push_back({box, label});
    if (built_)
        forCells(box, [&](std::size_t cell) { cells_[cell].boxes.push_back(boxes_.back()); });
}

namespace {

// Outside the extent of a segment: the quick test segmentHitsBox begins with.
bool missesExtent(const Box& e, const Box& b)
{
    return e.right < b.left || e.left > b.right || e.top < b.bottom || e.bottom > b.top;
}

}  // namespace

bool SpatialIndex::free(const Box& box, double gap) const
{
    if (!finiteBox(box))
        return false;
    if (!built_)
        build();
    const Box wide = grown(box, std::max(gap, 0.0));
    bool hit = false;
    // A segment in several cells may be tested twice: cheaper than marking it.
    const auto boxHits = [&](const Held& h) { return overlaps(h.box, h.label ? wide : box); };
    const auto segmentHits = [&](const Segment& g) {
        return !missesExtent(g.extent, box) && segmentHitsBox(g.p, g.q, box);
    };
    forCells(wide, [&](std::size_t i) {
        if (hit)
            return;
        // Boxes first: in a crowd a candidate mostly fails on a label, and that test is cheap.
        for (const Held& h : cells_[i].boxes)
            if (boxHits(h)) {
                hit = true;
                return;
            }
        for (auto k = boxStart_[i]; k < boxStart_[i + 1]; ++k)
            if (boxHits(boxRuns_[k])) {
                hit = true;
                return;
            }
        for (auto k = segmentStart_[i]; k < segmentStart_[i + 1]; ++k)
            if (segmentHits(segmentRuns_[k])) {
                hit = true;
                return;
            }
        for (const Segment& g : cells_[i].segments)
            if (segmentHits(g)) {
                hit = true;
                return;
            }
    });
    return !hit;
}

bool SpatialIndex::segmentClear(Point p, Point q) const
{
    if (!finite(p) || !finite(q))
        return false;
    if (!built_)
        build();
    bool hit = false;
    const auto hits = [&](const Held& h) { return h.label && segmentHitsBox(p, q, h.box); };
    forSegmentCells(p, q, [&](std::size_t i) {
        if (hit)
            return;
        for (const Held& h : cells_[i].boxes)
            if (hits(h)) {
                hit = true;
                return;
            }
        for (auto k = boxStart_[i]; k < boxStart_[i + 1]; ++k)
            if (hits(boxRuns_[k])) {
                hit = true;
                return;
            }
    });
    return !hit;
}

template <class F> void SpatialIndex::forSegmentCells(Point p, Point q, F&& f) const
{
    Box b = emptyBox();
    extend(b, p);
    extend(b, q);
    if (!finiteBox(b))
        return;
    const auto r0 = cellOf(b.bottom - origin_.y, rows_), r1 = cellOf(b.top - origin_.y, rows_);
    const double dx = q.x - p.x, dy = q.y - p.y;
    // A little slack so that rounding never drops a cell the segment touches.
    const double slack = 1e-6 * cell_;
    for (auto r = r0; r <= r1; ++r) {
        double xlo = b.left, xhi = b.right;
        if (r0 != r1 && dy != 0) {
            // The part of the segment within this row of cells.
            const double ylo = r == r0 ? b.bottom : origin_.y + cell_ * r - slack;
            const double yhi = r == r1 ? b.top : origin_.y + cell_ * (r + 1) + slack;
            const double xa = p.x + (ylo - p.y) * dx / dy, xb = p.x + (yhi - p.y) * dx / dy;
            xlo = std::max(b.left, std::min(xa, xb) - slack);
            xhi = std::min(b.right, std::max(xa, xb) + slack);
            if (!(xlo <= xhi))
                xlo = b.left, xhi = b.right;
        }
        const auto c0 = cellOf(xlo - origin_.x, cols_), c1 = cellOf(xhi - origin_.x, cols_);
        for (auto c = c0; c <= c1; ++c)
            f(static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c));
    }
}

template <class F> void SpatialIndex::forCells(const Box& b, F&& f) const
{
    if (!finiteBox(b))
        return;
    const auto c0 = cellOf(b.left - origin_.x, cols_), c1 = cellOf(b.right - origin_.x, cols_);
    const auto r0 = cellOf(b.bottom - origin_.y, rows_), r1 = cellOf(b.top - origin_.y, rows_);
    for (auto r = r0; r <= r1; ++r)
        for (auto c = c0; c <= c1; ++c)
            f(static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c));
}

std::int32_t SpatialIndex::cellOf(double v, std::int32_t count) const
{
    const double c = std::floor(v / cell_);
    return static_cast<std::int32_t>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
}

namespace {

// The point of box b nearest to p: where a leader line from p ends.
Point nearestOn(const Box& b, Point p) { return {std::clamp(p.x, b.left, b.right), std::clamp(p.y, b.bottom, b.top)}; }

bool isValue(TextStyle s) { return s == TextStyle::LoadValue || s == TextStyle::DiagramValue; }

// Anchors whose leader search found nothing, by cells of a few text heights
// (about the reach of the search): a later label at least as large anchored
// in the same cell would search nearly the same crowd in vain, the index
// only filling up.
class FailedSearches
{
public:
    explicit FailedSearches(double cell) : cell_(cell) {}

    bool covers(Point anchor, double w, double h) const
    {
        const auto it = failed_.find(key(anchor));
        return it != failed_.end() && w >= it->second.w && h >= it->second.h;
    }

    void add(Point anchor, double w, double h)
    {
        const auto [it, added] = failed_.try_emplace(key(anchor), Size{w, h});
        if (!added && w <= it->second.w && h <= it->second.h)
            it->second = {w, h};
    }

private:
    struct Size {
        double w, h;
    };
    std::uint64_t key(Point p) const
    {
        const auto cell = [&](double v) {
            return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::clamp(std::floor(v / cell_), -2e9, 2e9)));
        };
        return (std::uint64_t{cell(p.x)} << 32) | cell(p.y);
    }
    double cell_;
    std::unordered_map<std::uint64_t, Size> failed_;
};

}  // namespace

PlacementOutcome placeLabels(SpatialIndex& index, std::vector<LabelRequest> requests, double gap, Drawing& out)
{
    PlacementOutcome result;
    // In priority order, equal ones as asked; the requests themselves stay put.
    std::vector<std::size_t> order(requests.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return requests[a].priority < requests[b].priority; });
    out.labels.reserve(out.labels.size() + requests.size());
    // Leader places: rings of 16 directions around the point, nearest first.
    std::array<Point, 16> directions;
    for (std::size_t k = 0; k < directions.size(); ++k) {
        const double a = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(directions.size());
        directions[k] = {std::cos(a), std::sin(a)};
    }
    const auto usable = [](const LabelRequest& r) {
        return !r.text.empty() && r.height > 0 && std::isfinite(r.height);
    };
    const auto leftOut = [&](const LabelRequest& r) {
        ++result.omitted;
        if (isValue(r.style))
            ++result.omittedValues;
    };
    double smallest = std::numeric_limits<double>::infinity();
    for (const LabelRequest& r : requests)
        if (usable(r))
            smallest = std::min(smallest, r.height);
    FailedSearches hopeless(8 * (std::isfinite(smallest) ? smallest : 1.0));
    std::vector<std::size_t> moved;
    for (std::size_t first = 0; first < requests.size();) {
        std::size_t last = first;
        while (last < order.size() && requests[order[last]].priority == requests[order[first]].priority)
            ++last;
        // Labels of one priority first try the places beside their points,
        // all of them, so that a label moving off does not take the place of
        // one that would have stood beside its own point.
        moved.clear();
        struct Failed {
            const LabelRequest* request;
            double w, h;
        };
        std::optional<Failed> failed;
        for (std::size_t i = first; i < last; ++i) {
            const LabelRequest& r = requests[order[i]];
            if (!usable(r))
                continue;
            const double h = r.height, w = textWidth(r.text, h);
            // The places of the last label that found none, moved by a
            // twentieth of a text height at most, hold no larger label
            // either: a row of thousands of load points asks that often.
            const bool sameAsFailed =
                failed && w >= failed->w && h >= failed->h && r.candidates.size() == failed->request->candidates.size()
                && std::equal(r.candidates.begin(), r.candidates.end(), failed->request->candidates.begin(),
                              [&](Point a, Point b) {
                                  return std::abs(a.x - b.x) <= 0.05 * h && std::abs(a.y - b.y) <= 0.05 * h;
                              });
            const auto at = sameAsFailed ? r.candidates.end()
                                         : std::find_if(r.candidates.begin(), r.candidates.end(), [&](const Point& c) {
                                               return finite(c) && index.free(boxAround(c, w, h), gap);
                                           });
            if (at == r.candidates.end() && !sameAsFailed)
                failed = Failed{&r, w, h};
            if (at != r.candidates.end()) {
                index.addBox(boxAround(*at, w, h), true);
                out.labels.push_back({*at, r.text, Anchor::Centre, h, r.style});
                ++result.placed;
            } else if (r.leader && finite(r.anchor)) {
                moved.push_back(order[i]);
            } else {
                leftOut(r);
            }
        }
        // Then those with no place there go farther off with a leader line.
        for (std::size_t i : moved) {
            const LabelRequest& r = requests[i];
            const double h = r.height, w = textWidth(r.text, h);
            bool done = false;
            if (!hopeless.covers(r.anchor, w, h)) {
                for (double ring : {2.5, 4.0, 6.0, 9.0}) {
                    for (const Point& d : directions) {
                        const Point c = r.anchor + d * (ring * h + reach(d, w, h));
                        const Box b = boxAround(c, w, h);
                        if (!index.free(b, gap))
                            continue;
                        const Point end = nearestOn(b, r.anchor);
                        // The leader starts a little off the point and must cross no label.
                        const Point start = r.anchor + unitOf(end - r.anchor) * (0.3 * h);
                        if (!index.segmentClear(start, end))
                            continue;
                        index.addBox(b, true);
                        index.addSegment(start, end);
                        out.labels.push_back({c, r.text, Anchor::Centre, h, r.style});
                        out.lines.push_back({{start, end}, Ink::Leader, false, false});
                        ++result.withLeader;
                        done = true;
                        break;
                    }
                    if (done)
                        break;
                }
                if (!done)
                    hopeless.add(r.anchor, w, h);
            }
            if (done)
                ++result.placed;
            else
                leftOut(r);
        }
        first = last;
    }
    return result;
}

}  // namespace drawing
