// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Label placement, testable on its own: the lines of a picture and the labels
// already placed go into a spatial index (a grid of cells over the picture),
// then the labels asked for are placed greedily in priority order, each at the
// first of its candidate places that is clear of every line and keeps a gap
// to every label. A label with no clear candidate goes to a clear place
// farther off with a thin leader line to its point, or is left out; it is
// never drawn over something. Labels of one priority all try their own
// places before any of them moves off, so that a moved label never takes the
// place beside another one's point. Where a leader search found nothing, a
// later label as large anchored within a few text heights is left out
// without searching that crowd again, and a label whose places are those of
// the last one that found none, within a twentieth of a text height, is not
// tried there again: this keeps the work near linear on frames of thousands
// of members and on rows of thousands of load points. No Qt.
//
//   drawing::SpatialIndex index(area, cell);
//   index.addSegment(a, b);                      // every member, outline, arrow
//   std::vector<drawing::LabelRequest> asks = ...;
//   const auto left = drawing::placeLabels(index, std::move(asks), gap, picture);

#include "drawing/drawing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drawing {

// Segments and boxes bucketed on a grid, so that a test looks at its
// neighbourhood only. The grid is laid on the first query over everything
// added by then, each segment in the cells it passes through; cells at the
// grid's edge also take everything beyond it.
class SpatialIndex
{
public:
    SpatialIndex(const Box& area, double cell);

    void addSegment(Point p, Point q);
    // A symbol's box (kept clear) or a placed label's (kept clear by the gap too).
    void addBox(const Box& box, bool label = false);

    // Clear of every segment and symbol, and of every label by at least `gap`.
    bool free(const Box& box, double gap = 0) const;
    // The segment p-q crosses no label.
    bool segmentClear(Point p, Point q) const;

private:
    struct Segment {
        Point p, q;
        Box extent;
    };
    struct Held {
        Box box;
        bool label;
    };
    // Copies, not indices: a test reads one cell's memory only.
    struct Cell {
        std::vector<Segment> segments;
        std::vector<Held> boxes;
    };
    void build() const;
    void setGrid(const Box& area) const;
    template <class F> void forCells(const Box& b, F&& f) const;
    // Calls f for each cell the segment passes through (not its whole extent).
    template <class F> void forSegmentCells(Point p, Point q, F&& f) const;
    std::int32_t cellOf(double v, std::int32_t count) const;

    Box area_;
    double asked_ = 1;
    std::vector<Segment> segments_;
    std::vector<Held> boxes_;
    // Built lazily on the first query: what was added before it sits in flat
    // per-cell runs (no allocation per cell); later additions in cells_.
    mutable bool built_ = false;
    mutable double cell_ = 1;
    mutable Point origin_;
    mutable std::int32_t cols_ = 1, rows_ = 1;
    mutable std::vector<std::uint32_t> segmentStart_, boxStart_;
    mutable std::vector<Segment> segmentRuns_;
    mutable std::vector<Held> boxRuns_;
    mutable std::vector<Cell> cells_;
};

// One label asked for: centred at the first free candidate.
struct LabelRequest {
    std::string text{};
    TextStyle style = TextStyle::DiagramValue;
    double height = 0;
    std::vector<Point> candidates{};  // centres, best first
    Point anchor;                     // the point it belongs to: a leader line goes there
    int priority = 0;                 // lower first; equal priorities in the order asked
    bool leader = true;               // may go farther off with a leader line
};

struct PlacementOutcome {
    std::size_t placed = 0;
    std::size_t withLeader = 0;
    std::size_t omitted = 0;        // every label left out
    std::size_t omittedValues = 0;  // of them, load and diagram values
};

// Places the requests into `out` (labels, and leader lines as Ink::Leader
// polylines), each clear of the index and `gap` from every other label.
PlacementOutcome placeLabels(SpatialIndex& index, std::vector<LabelRequest> requests, double gap, Drawing& out);

}  // namespace drawing
