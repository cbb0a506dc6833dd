// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/context.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

// Filled areas bucketed by their bounding boxes: which area holds a point.
class AreaIndex
{
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    AreaIndex(const std::vector<Polygon>& polygons, const Box& area, double cell) : polygons_(polygons)
    {
        const Box a = area.empty() ? Box{0, 0, 1, 1} : area;
        cell_ = std::max({cell > 0 && std::isfinite(cell) ? cell : 1.0, a.width() / 128, a.height() / 128});
        origin_ = {a.left, a.bottom};
        cols_ = static_cast<int>(std::clamp(std::ceil(a.width() / cell_), 1.0, 128.0)) + 1;
        rows_ = static_cast<int>(std::clamp(std::ceil(a.height() / cell_), 1.0, 128.0)) + 1;
        cells_.resize(static_cast<std::size_t>(cols_ * rows_));
        boxes_.reserve(polygons.size());
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            Box b = emptyBox();
            for (const Point& p : polygons[i].points)
                extend(b, p);
            boxes_.push_back(b);
            if (b.empty())
                continue;
            for (int r = cellOf(b.bottom - origin_.y, rows_); r <= cellOf(b.top - origin_.y, rows_); ++r)
                for (int c = cellOf(b.left - origin_.x, cols_); c <= cellOf(b.right - origin_.x, cols_); ++c)
                    cells_[static_cast<std::size_t>(r * cols_ + c)].push_back(i);
        }
    }

    // The first area holding p, or kNone.
    std::size_t inside(Point p) const
    {
        if (!finite(p))
            return kNone;
        const auto& cell =
            cells_[static_cast<std::size_t>(cellOf(p.y - origin_.y, rows_) * cols_ + cellOf(p.x - origin_.x, cols_))];
        for (std::size_t i : cell) {
            const Box& b = boxes_[i];
            if (p.x >= b.left && p.x <= b.right && p.y >= b.bottom && p.y <= b.top
                && pointInPolygon(p, polygons_[i].points))
                return i;
        }
        return kNone;
    }

private:
    int cellOf(double v, int count) const
    {
        return static_cast<int>(std::clamp(std::floor(v / cell_), 0.0, static_cast<double>(count - 1)));
    }

    const std::vector<Polygon>& polygons_;
    std::vector<Box> boxes_;
    std::vector<std::vector<std::size_t>> cells_;
    double cell_ = 1;
    Point origin_;
    int cols_ = 1, rows_ = 1;
};

// +1 when a member's y' is the side positive shear and axial force go:
// above for members nearer horizontal, left for members nearer vertical.
double directionSide(Point t)
{
    return std::abs(t.x) >= std::abs(t.y) ? (t.x >= 0 ? 1.0 : -1.0) : (t.y >= 0 ? 1.0 : -1.0);
}

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

}  // namespace

Drawing drawDiagram(const Structure& structure, const Diagram& diagram, const Options& options)
{
    if (!readable(structure))
        return unreadablePicture();
    Context cx(structure, Ink::Structure);
    const double u = cx.unit;

    double largest = 0;
    for (const MemberDiagram& md : diagram.members)
        for (const Station& st : md.stations)
            if (std::isfinite(st.value))
                largest = std::max(largest, std::abs(st.value));
    const double scale = largest > 0 ? diagramHeight(structure) / largest : 0;
    // Rounding noise of an exact zero is drawn and written as 0.
    const double noise = largest * 1e-10;
    const bool signedKind = diagram.kind != DiagramKind::Moment;
    auto clean = [&](double v) { return std::abs(v) <= noise || !std::isfinite(v) ? 0.0 : v; };

    struct Pending {
        Point tip;
        Point out;
        Point along;
        double lean;
        std::string text;
        int priority;
    };
    std::vector<Pending> pending;
    struct SignMark {
        std::size_t polygon;             // the region's own area
        std::array<Point, 5> at;         // on the axis: the region's middle first, then off-middle
        std::array<double, 5> ordinate;  // drawn ordinate there
        Point out;
        Point along;
        bool positive;
    };
    std::vector<SignMark> signs;
    std::vector<std::string> texts;

    for (const MemberDiagram& md : diagram.members) {
        const auto axes = memberAxes(structure, md.member);
        if (!axes || md.stations.empty())
            continue;
        const Member& m = *axes->member;
        const Point t = axes->t;
        // Shear and axial force go by the member's direction in the plane, so
        // that the node order of a member does not turn its picture over.
        const double side = signedKind ? directionSide(t) : 1.0;
        const Point n = axes->n * ((md.positiveSide < 0 ? -1.0 : 1.0) * side);
        const auto& st = md.stations;
        auto axis = [&](double x) { return m.start + t * x; };
        auto tip = [&](double x, double v) { return axis(x) + n * (clean(v) * scale); };

        // Filled regions, split where the value changes sign.
        std::vector<Point> outline;
        outline.reserve(st.size() + 2);
        outline.push_back(axis(st.front().x));
        struct Visited {
            double x, v;
        };
        std::vector<Visited> pts;
        int regionSign = 0;
        double regionFrom = st.front().x;
        auto closeRegion = [&](double x) {
            if (regionSign != 0 && !pts.empty() && !md.dashed) {
                std::vector<Point> region;
                region.reserve(pts.size() + 2);
                region.push_back(axis(regionFrom));
                for (const Visited& p : pts)
                    region.push_back(tip(p.x, p.v));
                region.push_back(axis(x));
                const Ink ink =
                    !signedKind ? Ink::DiagramFill : (regionSign > 0 ? Ink::DiagramPositive : Ink::DiagramNegative);
                cx.drawing.polygons.push_back({std::move(region), ink});
                if (signedKind && x > regionFrom) {
                    // The mark goes at the middle of the region, inside it if there is
                    // room; off the middle when labels are in the way.
                    auto valueAt = [&](double xm) {
                        double vm = pts.front().v;
                        for (std::size_t k = 1; k < pts.size(); ++k) {
                            if (pts[k].x >= xm) {
                                const double span = pts[k].x - pts[k - 1].x;
                                return span > 0 ? pts[k - 1].v + (pts[k].v - pts[k - 1].v) * (xm - pts[k - 1].x) / span
                                                : pts[k].v;
                            }
                            vm = pts[k].v;
                        }
                        return vm;
                    };
                    SignMark mark{cx.drawing.polygons.size() - 1,      {}, {},
                                  n * static_cast<double>(regionSign), t,  regionSign > 0};
                    const double fractions[5] = {0.5, 0.3, 0.7, 0.15, 0.85};
                    for (int k = 0; k < 5; ++k) {
                        const double xm = regionFrom + (x - regionFrom) * fractions[k];
                        mark.at[static_cast<std::size_t>(k)] = axis(xm);
                        mark.ordinate[static_cast<std::size_t>(k)] = std::abs(valueAt(xm)) * scale;
                    }
                    signs.push_back(mark);
                }
            }
            pts.clear();
            regionSign = 0;
            regionFrom = x;
        };
        auto visit = [&](double x, double v) {
            const int s = v > 0 ? 1 : (v < 0 ? -1 : 0);
            if (s != 0 && regionSign != 0 && s != regionSign) {
                // Close at the zero just passed, or here at a jump.
                closeRegion(!pts.empty() && pts.back().v == 0 ? pts.back().x : x);
            }
            if (s != 0 && regionSign == 0)
                regionSign = s;
            pts.push_back({x, v});
            outline.push_back(tip(x, v));
        };
        for (std::size_t i = 0; i < st.size(); ++i) {
            const double v = clean(st[i].value);
            if (i > 0) {
                const double pv = clean(st[i - 1].value);
                const double px = st[i - 1].x;
                if (st[i].x > px && ((pv > 0 && v < 0) || (pv < 0 && v > 0))) {
                    const double xz = px + (st[i].x - px) * (pv / (pv - v));
                    visit(xz, 0);
                }
            }
            visit(st[i].x, v);
        }
        closeRegion(st.back().x);
        outline.push_back(axis(st.back().x));
        if (md.dashed) {
            // Only the end values are known: their ordinates, nothing between
            // that would suggest a shape inside the span.
            cx.line({outline.front(), outline[1]}, Ink::DiagramOutline);
            cx.line({outline[outline.size() - 2], outline.back()}, Ink::DiagramOutline);
        } else {
            cx.line(std::move(outline), Ink::DiagramOutline);
        }

        if (!options.showValues)
            continue;
        // Labels: ends, both sides of each jump, flagged stations; one per point.
        struct Wanted {
            std::size_t station;
            double lean;   // along the member
            int priority;  // ends and jumps first; then extremes; load points last
        };
        std::vector<Wanted> wanted;
        // Each station's value as written, made once: thousands of load
        // points compare their texts several times.
        texts.assign(st.size(), std::string());
        const auto textOf = [&](std::size_t i) -> const std::string& {
            if (texts[i].empty())
                texts[i] = valueText(clean(st[i].value));
            return texts[i];
        };
        for (std::size_t i = 0; i < st.size(); ++i) {
            const bool first = i == 0, last = i + 1 == st.size();
            const bool jumpBefore = i > 0 && st[i - 1].x == st[i].x;
            const bool jumpAfter = !last && st[i + 1].x == st[i].x;
            // A jump is one in the digits shown: the two sides of a moment under
            // a point force differ in their last bits only, and are no jump.
            const auto differs = [&](std::size_t a, std::size_t b) {
                return clean(st[a].value) != clean(st[b].value) && textOf(a) != textOf(b);
            };
            const bool jumps = (jumpBefore && differs(i - 1, i)) || (jumpAfter && differs(i + 1, i));
            if (!(first || last || jumps || st[i].label))
                continue;
            double lean = 0;
            if (first || jumpBefore)
                lean = 1;
            if (last || (jumpAfter && !first))
                lean = -1;
            // A value equal in the digits shown to the one just labelled, at
            // the same point or closer than a label's width, is written once.
            if (!wanted.empty()) {
                const std::size_t prev = wanted.back().station;
                if (!last && textOf(prev) == textOf(i)
                    && std::abs(st[i].x - st[prev].x) < textWidth(textOf(i), cx.text))
                    continue;
            }
            const bool loadPoint = jumpBefore || jumpAfter;
            wanted.push_back({i, lean, first || last || jumps ? 0 : (loadPoint ? 4 : 1)});
        }
        for (const auto& [i, lean, prio] : wanted) {
            const double v = clean(st[i].value);
            const Point out = n * (v < 0 ? -1.0 : 1.0);
            std::string text = valueText(signedKind ? v : std::abs(v));
            // End values alone carry their sign as a mark, having no area to hold one.
            if (md.dashed && signedKind && v != 0)
                text = (v > 0 ? "⊕" : "⊖") + valueText(std::abs(v));
            pending.push_back({tip(st[i].x, v), out, t, lean, std::move(text), prio});
        }
    }
    cx.drawing.labels.reserve(cx.drawing.labels.size() + pending.size() + signs.size());
    // The diagram's outline is kept clear as far as it goes; then the labels.
    // Points within the outline's own half width of a straight run are not
    // needed for that: thousands of load points make a few segments there.
    std::vector<Point> kept;
    for (const auto& l : cx.drawing.lines)
        if (l.ink == Ink::DiagramOutline) {
            thinned(l.points, 0.3 * cx.drawing.lineWidth, kept);
            for (std::size_t i = 1; i < kept.size(); ++i)
                cx.placer.addSegment(kept[i - 1], kept[i]);
        }
    for (const Pending& p : pending) {
        // An end value stays on its own member's side of the joint.
        std::vector<Point> c;
        for (Point q : cx.around(p.text, p.tip, p.out, p.along, p.lean))
            if (p.lean == 0 || dot(q - p.tip, p.along) * p.lean >= 0)
                c.push_back(q);
        cx.ask(p.text, TextStyle::DiagramValue, std::move(c), p.tip, p.priority);
    }
    // A sign placed outside its own region must not land in another one's area.
    const AreaIndex areas(cx.drawing.polygons, labelArea(structure), 4 * u);
    for (const SignMark& s : signs) {
        const std::string mark = s.positive ? "⊕" : "⊖";
        const double h = cx.text;
        std::vector<Point> c;
        for (std::size_t k = 0; k < s.at.size(); ++k)
            if (s.ordinate[k] >= 1.6 * h)
                c.push_back(s.at[k] + s.out * (s.ordinate[k] / 2));
        // Beside the ordinate only the four nearest places: a mark is the
        // least important label, and on a crowded frame most of its places
        // are taken anyway.
        for (std::size_t k = 0; k < s.at.size(); ++k) {
            const auto near = cx.around(mark, s.at[k] + s.out * s.ordinate[k], s.out, s.along, 0);
            for (auto cand = near.begin(); cand != near.begin() + 4; ++cand)
                if (const std::size_t in = areas.inside(*cand); in == s.polygon || in == AreaIndex::kNone)
                    c.push_back(*cand);
        }
        // Marks of small regions are left out before those of large ones.
        const double size = *std::max_element(s.ordinate.begin(), s.ordinate.end());
        if (!c.empty())
            cx.ask(mark, TextStyle::Sign, std::move(c), s.at[0] + s.out * (s.ordinate[0] / 2), size >= 2 * h ? 2 : 3);
    }
    if (signedKind && !diagram.members.empty())
        cx.footnotes.push_back(kSideRule);
    cx.header = diagram.note;
    return cx.finish();
}

}  // namespace drawing
