#include "drawing/placement.h"

#include "drawing/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace drawing {

SpatialIndex::SpatialIndex(const Box& area, double cell)
{
    const Box a = area.empty() ? Box{0, 0, 1, 1} : area;
    double c = cell > 0 && std::isfinite(cell) ? cell : 1;
    // At most 256 x 256 cells.
    c = std::max({c, a.width() / 256, a.height() / 256});
    if (!(c > 0) || !std::isfinite(c))
        c = 1;
    cell_ = c;
    origin_ = {a.left, a.bottom};
    cols_ = static_cast<std::int32_t>(std::clamp(std::ceil(a.width() / c), 1.0, 256.0)) + 1;
    rows_ = static_cast<std::int32_t>(std::clamp(std::ceil(a.height() / c), 1.0, 256.0)) + 1;
    cells_.resize(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_));
}

void SpatialIndex::addSegment(Point p, Point q)
{
    if (!finite(p) || !finite(q))
        return;
    const auto idx = static_cast<std::uint32_t>(segments_.size());
    segments_.push_back({p, q});
    Box b = emptyBox();
    extend(b, p);
    extend(b, q);
    forCells(b, [&](std::size_t cell) { cells_[cell].segments.push_back(idx); });
}

void SpatialIndex::addBox(const Box& box, bool label)
{
    if (!finiteBox(box))
        return;
    const auto idx = static_cast<std::uint32_t>(boxes_.size());
    boxes_.push_back(box);
    isLabel_.push_back(label);
    forCells(box, [&](std::size_t cell) { cells_[cell].boxes.push_back(idx); });
}

bool SpatialIndex::free(const Box& box, double gap) const
{
    if (!finiteBox(box))
        return false;
    const Box wide = grown(box, std::max(gap, 0.0));
    bool hit = false;
    forCells(wide, [&](std::size_t i) {
        const Cell& cell = cells_[i];
        if (hit)
            return;
        // Boxes first: in a crowd a candidate mostly fails on a label, and that test is cheap.
        for (auto l : cell.boxes) {
            if (overlaps(boxes_[l], isLabel_[l] ? wide : box)) {
                hit = true;
                return;
            }
        }
        for (auto s : cell.segments) {
            if (segmentHitsBox(segments_[s].p, segments_[s].q, box)) {
                hit = true;
                return;
            }
        }
    });
    return !hit;
}

bool SpatialIndex::segmentClear(Point p, Point q) const
{
    if (!finite(p) || !finite(q))
        return false;
    Box b = emptyBox();
    extend(b, p);
    extend(b, q);
    bool hit = false;
    forCells(b, [&](std::size_t i) {
        for (auto l : cells_[i].boxes)
            if (!hit && isLabel_[l] && segmentHitsBox(p, q, boxes_[l]))
                hit = true;
    });
    return !hit;
}

template <class F>
void SpatialIndex::forCells(const Box& b, F&& f) const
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
Point nearestOn(const Box& b, Point p)
{
    return {std::clamp(p.x, b.left, b.right), std::clamp(p.y, b.bottom, b.top)};
}

bool isValue(TextStyle s) { return s == TextStyle::LoadValue || s == TextStyle::DiagramValue; }

}  // namespace

PlacementOutcome placeLabels(SpatialIndex& index, std::vector<LabelRequest> requests, double gap, Drawing& out)
{
    PlacementOutcome result;
    std::stable_sort(requests.begin(), requests.end(),
                     [](const LabelRequest& a, const LabelRequest& b) { return a.priority < b.priority; });
    out.labels.reserve(out.labels.size() + requests.size());
    // Leader places: rings of 16 directions around the point, nearest first.
    std::array<Point, 16> directions;
    for (std::size_t k = 0; k < directions.size(); ++k) {
        const double a = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(directions.size());
        directions[k] = {std::cos(a), std::sin(a)};
    }
    constexpr int kHopeless = 32;
    int failedSearches = 0;
    for (LabelRequest& r : requests) {
        if (r.text.empty() || !(r.height > 0) || !std::isfinite(r.height))
            continue;
        const double h = r.height, w = textWidth(r.text, h);
        bool done = false;
        for (const Point& c : r.candidates) {
            if (finite(c) && index.free(boxAround(c, w, h), gap)) {
                index.addBox(boxAround(c, w, h), true);
                out.labels.push_back({c, r.text, Anchor::Centre, h, r.style});
                done = true;
                break;
            }
        }
        // Where many leader searches in a row found nothing, the picture is
        // hopelessly crowded there: stop searching until a label fits again.
        if (!done && r.leader && finite(r.anchor) && failedSearches < kHopeless) {
            for (double ring : {2.5, 4.0, 6.0, 9.0}) {
                for (const Point& d : directions) {
                    const Point c = r.anchor + d * (ring * h + reach(d, w, h));
                    const Box b = boxAround(c, w, h);
                    const Point end = nearestOn(b, r.anchor);
                    // The leader starts a little off the point and must cross no label.
                    const Point start = r.anchor + unitOf(end - r.anchor) * (0.3 * h);
                    if (!index.free(b, gap) || !index.segmentClear(start, end))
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
        }
        if (done) {
            ++result.placed;
            failedSearches = 0;
        } else {
            if (r.leader)
                ++failedSearches;
            ++result.omitted;
            if (isValue(r.style))
                ++result.omittedValues;
        }
    }
    return result;
}

}  // namespace drawing
