/*
 * Turns a structural model into a vector Drawing of lines, arrows, arcs, circles, filled polygons
 * and labels, in three views: the loaded structure, its deformed shape, and an internal-force
 * diagram. Each public draw function takes its symbol size from symbolUnit, builds a Context,
 * draws the members and supports, adds its own content and ends with Context::finish, which
 * computes the bounds and moves the drawing out. Every item that labels must avoid is recorded in
 * the Context's Placer as a segment or a box. Labels are then placed one at a time at the first
 * candidate spot the Placer reports free, so items registered earlier claim space first. valueText
 * formats every number shown, and textWidth estimates label widths from their code points.
 */
#include "drawing/drawing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>

namespace drawing {

namespace {

constexpr double kPi = std::numbers::pi;

// Picture proportions, as fractions of the structure's size or of the symbol unit.
constexpr double kUnitOfSize = 0.03;          // symbol unit against the structure's size
// symbolUnit and diagramHeight take the smaller of the size-based and the member-based value, so a
// structure with short members inside a large outline still gets symbols that fit those members.
constexpr double kUnitOfMember = 0.25;        // ... and against the typical member length
constexpr double kDiagramOfSize = 0.15;       // largest diagram ordinate against the size
constexpr double kDiagramOfMember = 0.35;     // ... and against the typical member length
// Used by magnification, which then rounds the factor to 1, 2 or 5 times a power of ten.
constexpr double kDeflectionOfSize = 0.1;     // largest drawn displacement against the size
constexpr double kTextOfUnit = 0.9;           // text height
constexpr double kNodeRadiusOfUnit = 0.16;
constexpr double kHeadOfUnit = 0.45;          // arrow head length
// Used for nodal and member point forces; axial arrows use 0.7 of it.
constexpr double kForceOfUnit = 3.0;          // length of a point-force arrow
// The end of a distributed load with the larger magnitude gets an arrow this long; each load
// stacked on a member side also takes this height plus 0.4 unit.
constexpr double kLoadRowOfUnit = 2.0;        // longest arrow of a distributed load
// Used for couples on members; couples at nodes use 1.3 times this.
constexpr double kCoupleOfUnit = 1.0;         // radius of a couple's arc

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double f) { return {a.x * f, a.y * f}; }
double length(Point a) { return std::hypot(a.x, a.y); }
// For example (1, 0) becomes (0, 1), and (0, -1) becomes (1, 0).
Point perp(Point a) { return {-a.y, a.x}; }  // a quarter turn counter-clockwise

// A member's length and unit axes: t along it, n a quarter turn from t.
// A member past the list or of no usable length has nothing to draw.
struct Axes {
    // Points into structure.members, so it is valid only while that vector is left unchanged.
    const Member* member = nullptr;
    double L = 0;
    Point t, n;
};

// Gives nothing for an index past the member list or for a member whose length is zero, NaN or
// infinite, so callers can use t and n without dividing again. For a member from (0,0) to (3,4), L
// is 5, t is (0.6, 0.8) and n is (-0.8, 0.6).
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
// A zero, infinite or NaN length returns fallback as given, not normalised, so callers pass a unit
// vector as the fallback.
Point unitOf(Point a, Point fallback = {1, 0})
{
    const double l = length(a);
    return l > 0 && std::isfinite(l) ? a * (1 / l) : fallback;
}
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Non-finite points are ignored, and an empty box turns into the zero-size box at p.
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

// Takes the other box in through its two opposite corners; an empty other adds nothing.
void extend(Box& box, const Box& other)
{
    if (other.empty())
        return;
    extend(box, Point{other.left, other.bottom});
    extend(box, Point{other.right, other.top});
}

// Left lies past right and bottom past top. This inverted box is the start value for each bounds
// accumulation made with extend.
Box emptyBox() { return {1, 1, 0, 0}; }

// The inequalities are strict, so two boxes that only share an edge do not overlap.
bool overlaps(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Does the segment p-q cross the box? (Liang-Barsky clipping.)
bool segmentHitsBox(Point p, Point q, const Box& b)
{
    // t0 and t1 bound the part of p + (q - p)·t that lies inside the box. Each of the four edges
    // tightens one end of that range, and an empty range means the segment misses the box.
    double t0 = 0, t1 = 1;
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double ps[4] = {-dx, dx, -dy, dy};
    const double qs[4] = {p.x - b.left, b.right - p.x, p.y - b.bottom, b.top - p.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge never crosses it, so it misses only if it lies wholly
        // outside the edge.
        if (ps[i] == 0) {
            if (qs[i] < 0)
                return false;
            continue;
        }
        const double r = qs[i] / ps[i];
        if (ps[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        // Only t0 > t1 rejects, so a segment that just touches an edge or corner counts as a hit,
        // and a segment lying wholly inside the box also returns true.
        if (t0 > t1)
            return false;
    }
    return true;
}

// Number of UTF-8 code points, counting wide (CJK and symbol) ones apart.
void countChars(std::string_view text, double& narrow, double& wide)
{
    // Only lead bytes are decoded: 0xF0 and above start four bytes, 0xE0 three, 0xC0 two, and any
    // other byte counts on its own. Continuation bytes are folded in without checks, and a
    // sequence cut off by the end keeps only the bits read so far.
    narrow = wide = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = c;
        std::size_t n = 1;
        if (c >= 0xF0) {
            n = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            n = 2;
            cp = c & 0x1F;
        }
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        // Code points from U+2000 up count as wide; for example "ab⊕" gives narrow 2 and wide 1.
        if (cp >= 0x2000)
            wide += 1;
        else
            narrow += 1;
    }
}

// Structure lines and placed labels, bucketed on a grid over the structure so
// that a label's collision test looks at its neighbourhood only. Cells at the
// grid's edge also take everything beyond it.
class Placer {
public:
    // An empty area falls back to the unit square and a bad cell size to 1. The cell is then
    // enlarged so that neither axis needs more than 256 cells. For a 100 x 50 area with cell 1.5
    // this gives 67 + 1 columns and 34 + 1 rows; the extra column and row take points lying on the
    // far edges.
    Placer(const Box& area, double cell)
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

    // Stores the segment once and files its index in every cell that its bounding box touches. A
    // long diagonal therefore also sits in cells it never crosses, and free screens those out with
    // the exact segmentHitsBox test.
    void addSegment(Point p, Point q)
    {
        if (!finite(p) || !finite(q))
            return;
        const auto idx = static_cast<std::uint32_t>(segments_.size());
        segments_.push_back({p, q});
        Box b = emptyBox();
        extend(b, p);
        extend(b, q);
        forCells(b, [&](Cell& cell) { cell.segments.push_back(idx); });
    }

    // True when box crosses no stored segment and overlaps no stored label box, checking only the
    // cells that box covers. A non-finite or empty box is never free, so place passes over such
    // candidates.
    bool free(const Box& box)
    {
        if (!finiteBox(box))
            return false;
        bool hit = false;
        forCells(box, [&](Cell& cell) {
            // forCells cannot stop early, so once a hit is found each remaining cell returns at
            // once.
            if (hit)
                return;
            for (auto s : cell.segments) {
                if (segmentHitsBox(segments_[s].p, segments_[s].q, box)) {
                    hit = true;
                    return;
                }
            }
            for (auto l : cell.labels) {
                if (overlaps(labels_[l], box)) {
                    hit = true;
                    return;
                }
            }
        });
        return !hit;
    }

    // Records a box that later labels must avoid, such as a placed label or the space reserved for
    // a symbol; non-finite or empty boxes are dropped.
    void addBox(const Box& box)
    {
        if (!finiteBox(box))
            return;
        const auto idx = static_cast<std::uint32_t>(labels_.size());
        labels_.push_back(box);
        forCells(box, [&](Cell& cell) { cell.labels.push_back(idx); });
    }

private:
    struct Segment {
        Point p, q;
    };
    struct Cell {
        std::vector<std::uint32_t> segments;
        std::vector<std::uint32_t> labels;
    };

    static bool finiteBox(const Box& b)
    {
        return !b.empty() && std::isfinite(b.left) && std::isfinite(b.right) && std::isfinite(b.top) &&
               std::isfinite(b.bottom);
    }

    // Calls f on each cell in the box's clamped cell range, row by row, so a box lying wholly
    // outside the grid still reaches the nearest edge cells.
    template <class F>
    void forCells(const Box& b, F&& f)
    {
        if (!finiteBox(b))
            return;
        const auto c0 = cellOf(b.left - origin_.x, cols_), c1 = cellOf(b.right - origin_.x, cols_);
        const auto r0 = cellOf(b.bottom - origin_.y, rows_), r1 = cellOf(b.top - origin_.y, rows_);
        for (auto r = r0; r <= r1; ++r)
            for (auto c = c0; c <= c1; ++c)
                f(cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c)]);
    }

    // Floor of v over the cell size, clamped to 0..count-1. With cell 1.5, v = 4 gives 2, v = -3
    // gives 0, and anything past the far edge gives the last cell.
    std::int32_t cellOf(double v, std::int32_t count) const
    {
        const double c = std::floor(v / cell_);
        return static_cast<std::int32_t>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
    }

    double cell_ = 1;
    Point origin_;
    std::int32_t cols_ = 1, rows_ = 1;
    std::vector<Segment> segments_;
    std::vector<Box> labels_;
    // Row-major, cols_ x rows_. Cells hold indices into segments_ and labels_, which are only ever
    // appended to, so those indices stay valid.
    std::vector<Cell> cells_;
};

// Even-odd ray test: each edge that straddles p.y and crosses the ray from p toward +x flips the
// result. The division runs only for such a straddling edge, so its y span is never zero there.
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

// Filled areas bucketed by their bounding boxes: which area holds a point.
class AreaIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Keeps a reference to polygons, which must outlive the index and stay unchanged. There are at
    // most 128 cells per axis plus an edge column and row. Each polygon is filed in every cell its
    // bounding box covers. A polygon with no finite point gets an empty box and no cells, but it
    // still takes a slot in boxes_, so indices match polygons.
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
        // Only the cell holding p is searched. Each polygon is filed in all cells its box covers,
        // so that one cell lists every candidate. Candidates are tried in polygon order, so where
        // areas overlap the earliest one wins.
        const auto& cell = cells_[static_cast<std::size_t>(cellOf(p.y - origin_.y, rows_) * cols_ +
                                                            cellOf(p.x - origin_.x, cols_))];
        for (std::size_t i : cell) {
            const Box& b = boxes_[i];
            if (p.x >= b.left && p.x <= b.right && p.y >= b.bottom && p.y <= b.top &&
                pointInPolygon(p, polygons_[i].points))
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

// The w x h box centred on centre, in the left, bottom, right, top order used by Box.
Box boxAround(Point centre, double w, double h)
{
    return {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
}

// Half the extent of a w x h box measured along the unit direction u.
double reach(Point u, double w, double h) { return (std::abs(u.x) * w + std::abs(u.y) * h) / 2; }

// State shared by one drawing pass: the structure, held by reference so it must outlive the
// Context; the Drawing being filled; the Placer holding everything labels must avoid; the symbol
// unit; and the default text height.
struct Context {
    const Structure& structure;
    Drawing drawing;
    Placer placer;
    double unit;
    double text;
    // Height already taken by distributed loads on each side of each member
    // (+y' side, -y' side), so a second load is stacked on the first.
    std::vector<std::array<double, 2>> stacked;

    // The Placer uses cells of 1.5 units over the label area. Text is 0.9 unit high, arrow heads
    // are 0.45 unit long and strokes are 0.08 unit wide.
    Context(const Structure& s, double u, const Box& area)
        : structure(s), placer(area, 1.5 * u), unit(u), text(u * kTextOfUnit)
    {
        drawing.unit = u;
        drawing.headLength = u * kHeadOfUnit;
        drawing.lineWidth = u * 0.08;
    }

    // Places a centred label at the first candidate centre where it is clear
    // of the members and of earlier labels, else at the first candidate.
    template <class Candidates>
    void place(const std::string& str, TextStyle style, const Candidates& centres, double height = 0)
    {
        // An empty candidate list or empty text places nothing.
        if (std::empty(centres) || str.empty())
            return;
        const double h = height > 0 ? height : text;
        const double w = textWidth(str, h);
        // If no candidate is free, the first one is used anyway so the label is still shown. It is
        // recorded all the same, so later labels avoid it.
        Point chosen = *std::begin(centres);
        for (const Point& c : centres) {
            if (finite(c) && placer.free(boxAround(c, w, h))) {
                chosen = c;
                break;
            }
        }
        // Only a non-finite fallback is dropped.
        if (!finite(chosen))
            return;
        placer.addBox(boxAround(chosen, w, h));
        drawing.labels.push_back({chosen, str, Anchor::Centre, h, style});
    }

    // Candidate centres for a label of text `str` beside point `p`, pushed
    // out along `out` (unit), first leaning along `along` by `lean`.
    std::array<Point, 10> around(const std::string& str, Point p, Point out, Point along, double lean,
                                 double height = 0) const
    {
        // o is the distance from p to the label centre along out that keeps the label's near edge
        // gap = 0.3 h from p, and a is half the label's extent along along. Example: out (0,1),
        // along (1,0), width 2.4 and h 1 give o = 0.3 + 0.5 = 0.8 and a = 1.2. With lean 0 the
        // first centre is then p + (0, 0.8).
        const double h = height > 0 ? height : text;
        const double w = textWidth(str, h);
        const double gap = 0.3 * h;
        const double o = gap + reach(out, w, h);
        const double a = reach(along, w, h);
        // Listed in order of preference. First comes the near spot: with lean ±1 it is shifted so
        // that the label's edge starts at p on that side, and with lean 0 it is centred, with 1.2
        // h tried either way next. After that come one and two lines farther out, the opposite
        // side of p, and farther along.
        return {
            p + out * o + along * (lean * a),
            p + out * o + along * (lean * (a + 1.2 * h) + (lean == 0 ? 1.2 * h : 0)),
            p + out * o + along * (-lean * a + (lean == 0 ? -1.2 * h : 0)),
            p + out * (o + 1.1 * h) + along * (lean * a),
            p + out * (-o) + along * (lean * a),
            p + out * (o + 2.2 * h) + along * (lean * a),
            // Farther off, for crowded corners.
            p + out * (o + 1.1 * h) + along * (lean * (a + 1.2 * h) + (lean == 0 ? 1.2 * h : 0)),
            p + out * (o + 1.1 * h) + along * (-lean * a + (lean == 0 ? -1.2 * h : 0)),
            p + out * o + along * (lean * (a + 2.4 * h) + (lean == 0 ? 2.4 * h : 0)),
            p + out * o + along * (-lean * (a + 1.2 * h) + (lean == 0 ? -2.4 * h : 0)),
        };
    }

    void line(std::vector<Point> pts, Ink ink, bool dashed = false, bool closed = false)
    {
        drawing.lines.push_back({std::move(pts), ink, dashed, closed});
    }

    // Each member is registered with the Placer as it is drawn, so this must run before any place
    // call for labels to keep off the members.
    void members(Ink ink)
    {
        for (const Member& m : structure.members) {
            line({m.start, m.end}, ink);
            placer.addSegment(m.start, m.end);
        }
    }

    void supports();
    void arrow(Point tail, Point head, Ink ink = Ink::Load, bool both = false)
    {
        drawing.arrows.push_back({tail, head, ink, both});
    }
    // start and sweep are in radians, with counter-clockwise positive; the arc is always drawn in
    // Load ink.
    void arc(Point centre, double radius, double start, double sweep, bool head = true)
    {
        drawing.arcs.push_back({centre, radius, start, sweep, Ink::Load, head});
    }
    // A couple as a curved arrow around p, counter-clockwise when ccw.
    void couple(Point p, bool ccw, double radius)
    {
        // Both directions cover three quarters of a circle and leave a quarter-circle gap centred
        // on the -x side. Only the sense of the sweep differs: ccw runs from -135° through 0° to
        // +135°.
        const double start = ccw ? -0.75 * kPi : 0.75 * kPi;
        arc(p, radius, start, ccw ? 1.5 * kPi : -1.5 * kPi);
    }

    Drawing finish();
};

void hatch(Context& cx, Point a, Point b, Point toGround)
{
    // Short strokes on the ground side of the line a-b.
    const double len = length(b - a);
    const int n = std::max(2, static_cast<int>(std::lround(len / (0.35 * cx.unit))));
    const Point g = unitOf(toGround, {0, -1});
    const Point t = unitOf(b - a);
    // Each stroke runs 0.45 unit toward the ground and 0.35 unit back along a-b, so all strokes
    // slant the same way.
    const Point stroke = (g * 0.45 * cx.unit) + (t * (-0.35 * cx.unit));
    for (int i = 0; i <= n; ++i) {
        const Point p = a + (b - a) * (static_cast<double>(i) / n);
        cx.line({p, p + stroke}, Ink::Support);
    }
}

void Context::supports()
{
    const double u = unit;
    for (const Support& s : structure.supports) {
        if (!finite(s.at))
            continue;
        // g points toward the ground, straight down by default, and t = perp(g) runs along the
        // ground line; for the default g = (0,-1), t is (1, 0).
        const Point g = unitOf(s.toGround, {0, -1});
        const Point t = perp(g);
        switch (s.kind) {
        case SupportKind::Fixed: {
            const Point a = s.at + t * (-1.1 * u), b = s.at + t * (1.1 * u);
            line({a, b}, Ink::Support);
            hatch(*this, a, b, g);
            break;
        }
        case SupportKind::Pin:
        case SupportKind::Roller: {
            const Point base = s.at + g * (1.2 * u);
            const Point l = base + t * (-0.7 * u), r = base + t * (0.7 * u);
            line({s.at, l, r}, Ink::Support, false, true);
            Point ground = base;
            if (s.kind == SupportKind::Roller) {
                const double rr = 0.18 * u;
                drawing.circles.push_back({base + t * (-0.4 * u) + g * rr, rr, Ink::Support, false});
                drawing.circles.push_back({base + t * (0.4 * u) + g * rr, rr, Ink::Support, false});
                ground = base + g * (2 * rr);
            }
            const Point a = ground + t * (-1.0 * u), b = ground + t * (1.0 * u);
            line({a, b}, Ink::Support);
            hatch(*this, a, b, g);
            break;
        }
        case SupportKind::Sliding: {
            const double rr = 0.14 * u;
            for (double side : {-0.45, 0.45}) {
                const Point top = s.at + t * (side * u);
                const Point bottom = top + g * (1.2 * u);
                line({top, bottom - g * rr}, Ink::Support);
                drawing.circles.push_back({bottom - g * rr, rr, Ink::Support, false});
            }
            line({s.at + t * (-0.45 * u), s.at + t * (0.45 * u)}, Ink::Support);
            const Point base = s.at + g * (1.2 * u);
            const Point a = base + t * (-1.0 * u), b = base + t * (1.0 * u);
            line({a, b}, Ink::Support);
            hatch(*this, a, b, g);
            break;
        }
        }
        // Keep labels off the symbol.
        placer.addBox(boxAround(s.at + g * (0.9 * u), 2.4 * u, 2.4 * u));
    }
    // Each tie is drawn as a dashed line, with a 1.4-unit arrow along tie.direction set 0.6 unit
    // to one side of the midpoint. Any text goes farther out on that same side. Tie labels are
    // placed here, before any load is registered, so loads do not push them away.
    for (const Tie& tie : structure.ties) {
        if (!finite(tie.from) || !finite(tie.to))
            continue;
        line({tie.from, tie.to}, Ink::Tie, true);
        const Point mid = (tie.from + tie.to) * 0.5;
        const Point d = unitOf(tie.direction);
        const Point off = perp(unitOf(tie.to - tie.from)) * (0.6 * unit);
        arrow(mid + off - d * (0.7 * unit), mid + off + d * (0.7 * unit), Ink::Tie, true);
        if (!tie.text.empty())
            place(tie.text, TextStyle::LoadValue, around(tie.text, mid + off * 2, unitOf(off), d, 0));
    }
}

Drawing Context::finish()
{
    // The bounds cover every drawn item: circles and arcs by their full enclosing squares, arrows
    // by their two ends, and labels by labelBox.
    Box b = emptyBox();
    for (const auto& p : drawing.polygons)
        for (const auto& q : p.points)
            extend(b, q);
    for (const auto& l : drawing.lines)
        for (const auto& q : l.points)
            extend(b, q);
    for (const auto& c : drawing.circles) {
        extend(b, c.centre - Point{c.radius, c.radius});
        extend(b, c.centre + Point{c.radius, c.radius});
    }
    for (const auto& a : drawing.arrows) {
        extend(b, a.tail);
        extend(b, a.head);
    }
    for (const auto& a : drawing.arcs) {
        extend(b, a.centre - Point{a.radius, a.radius});
        extend(b, a.centre + Point{a.radius, a.radius});
    }
    for (const auto& l : drawing.labels)
        extend(b, labelBox(l));
    // An empty drawing gets the box from (-1,-1) to (1,1).
    if (b.empty())
        b = {-1, -1, 1, 1};
    drawing.bounds = b;
    // The drawing is moved out, so the Context must not be used after this.
    return std::move(drawing);
}

// Median of the usable member lengths, found with nth_element; for an even count it takes the
// upper middle, so lengths 3, 4, 5, 6 give 5. Returns 0 when no member has a finite nonzero
// length.
double typicalMemberLength(const Structure& s)
{
    std::vector<double> lengths;
    lengths.reserve(s.members.size());
    for (const Member& m : s.members) {
        const double l = length(m.end - m.start);
        if (l > 0 && std::isfinite(l))
            lengths.push_back(l);
    }
    if (lengths.empty())
        return 0;
    auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    return *mid;
}

// The larger side of structureBounds. An empty or degenerate extent, such as a single point, gives
// 1.
double structureSize(const Structure& s)
{
    const Box b = structureBounds(s);
    const double size = b.empty() ? 0 : std::max(b.width(), b.height());
    return size > 0 && std::isfinite(size) ? size : 1;
}

// Falls back to the unit square when the structure has no finite point.
Box labelArea(const Structure& s)
{
    Box b = structureBounds(s);
    return b.empty() ? Box{0, 0, 1, 1} : b;
}

// The point at distance x from the start. x is not clamped, so a value past the length
// extrapolates beyond the end, and a zero-length member gives its start.
Point along(const Member& m, double x)
{
    const Point d = m.end - m.start;
    const double l = length(d);
    return l > 0 ? m.start + d * (x / l) : m.start;
}

// Explicit text wins; otherwise the magnitude is shown, and the arrow's direction carries the
// sign.
std::string loadText(const std::string& text, double value)
{
    return text.empty() ? valueText(std::abs(value)) : text;
}

// Draws one load in the member's own axes; a load on a missing or zero-length member is skipped.
// Each arrow is registered with the Placer before its own label is placed, so the labels of this
// load and of later ones avoid it.
void memberLoad(Context& cx, const MemberLoad& load, bool values)
{
    const auto axes = memberAxes(cx.structure, load.member);
    if (!axes)
        return;
    const Member& m = *axes->member;
    const Point t = axes->t, n = axes->n;
    const double u = cx.unit;
    switch (load.kind) {
    case MemberLoadKind::Force: {
        const Point p = along(m, load.from);
        // The arrow is normal to the member, points along +n for a positive value and ends on the
        // member at load.from.
        const Point dir = n * (load.value < 0 ? -1.0 : 1.0);
        const Point tail = p - dir * (kForceOfUnit * u);
        cx.arrow(tail, p);
        cx.placer.addSegment(tail, p);
        if (values) {
            const std::string s = loadText(load.text, load.value);
            // The label goes beyond the tail, away from the member, centred on the arrow's line.
            cx.place(s, TextStyle::LoadValue, cx.around(s, tail, dir * -1.0, t, 0));
        }
        break;
    }
    case MemberLoadKind::Distributed: {
        // big is the larger end magnitude and scales every arrow, so the end with magnitude big
        // gets a kLoadRowOfUnit-long arrow. A load that is zero or non-finite at both ends draws
        // nothing.
        const double big = std::max(std::abs(load.value), std::abs(load.value2));
        if (!(big > 0) || !std::isfinite(big))
            break;
        const double x0 = load.from, x1 = load.to;
        const double span = std::abs(x1 - x0);
        // About one interval per unit of span, from 1 to 20 intervals, giving count + 1 arrows.
        // With u = 1 a span of 4.3 gives 4 intervals and 5 arrows.
        const int count = std::clamp(static_cast<int>(std::lround(span / u)), 1, 20);
        // The sign of the larger end decides which side of the member the load is stacked on.
        const double dominant = std::abs(load.value) >= std::abs(load.value2) ? load.value : load.value2;
        // Grown on first use. Indexing by load.member is in range here, because memberAxes has
        // already checked it against the member list.
        if (cx.stacked.size() < cx.structure.members.size())
            cx.stacked.resize(cx.structure.members.size(), {0.0, 0.0});
        // stack is the height already used on that side. This load is offset by it and then claims
        // its own row plus 0.4 unit, so a second load on the same side sits beyond the first.
        double& stack = cx.stacked[load.member][dominant < 0 ? 0 : 1];
        const double base = stack;
        stack += kLoadRowOfUnit * u + 0.4 * u;
        std::vector<Point> outline;
        outline.reserve(static_cast<std::size_t>(count) + 1);
        Point farTail = along(m, x0);
        // Starts below any length, so the first arrow is always taken as the farthest so far.
        double farOrdinate = -1;
        for (int i = 0; i <= count; ++i) {
            const double f = static_cast<double>(i) / count;
            const double x = x0 + (x1 - x0) * f;
            const double w = load.value + (load.value2 - load.value) * f;
            const Point p = along(m, x);
            // With value 0, value2 10 and f = 0.5, w is 5 and the arrow is half of kLoadRowOfUnit
            // units, i.e. one unit.
            const double len = kLoadRowOfUnit * u * std::abs(w) / big;
            const Point dir = n * (w < 0 ? -1.0 : 1.0);
            const bool sameSide = (w < 0) == (dominant < 0);
            // Arrows on the dominant side are lifted off the member by base. Arrows of the
            // opposite sign, on a load that crosses zero, keep their heads on the member.
            const Point head = sameSide ? p - dir * base : p;
            const Point tail = head - dir * len;
            outline.push_back(tail);
            // Arrows shorter than half a head length are drawn as plain lines and zero-length ones
            // not at all, but their tails still join the outline.
            if (len > 0.5 * cx.drawing.headLength)
                cx.arrow(tail, head);
            else if (len > 0)
                cx.line({tail, head}, Ink::Load);
            if (len > 0)
                cx.placer.addSegment(tail, head);
            if (len > farOrdinate) {
                farOrdinate = len;
                farTail = tail;
            }
        }
        cx.line(outline, Ink::Load);
        for (std::size_t i = 1; i < outline.size(); ++i)
            cx.placer.addSegment(outline[i - 1], outline[i]);
        if (values) {
            const std::string s = load.text.empty() ? valueText(big) : load.text;
            // The same sign as dominant, so out = n·-sign points beyond the arrow tails.
            const double sign = (std::abs(load.value) >= std::abs(load.value2) ? load.value : load.value2) < 0 ? -1.0 : 1.0;
            // A uniform load is labelled midway along its outline, a varying one at the tail of
            // its longest arrow.
            const Point mid = load.value == load.value2 ? (outline.front() + outline.back()) * 0.5 : farTail;
            cx.place(s, TextStyle::LoadValue, cx.around(s, mid, n * -sign, t, 0));
        }
        break;
    }
    case MemberLoadKind::Axial: {
        // An arrow 2.1 units long along the member, set 0.5 unit to the +n side, with its head at
        // load.from; a negative value points it toward the start.
        const Point p = along(m, load.from) + n * (0.5 * u);
        const Point dir = t * (load.value < 0 ? -1.0 : 1.0);
        const Point tail = p - dir * (kForceOfUnit * 0.7 * u);
        cx.arrow(tail, p);
        cx.placer.addSegment(tail, p);
        if (values) {
            const std::string s = loadText(load.text, load.value);
            cx.place(s, TextStyle::LoadValue, cx.around(s, (tail + p) * 0.5, n, t, 0));
        }
        break;
    }
    case MemberLoadKind::AxialDistributed: {
        const double x0 = load.from, x1 = load.to;
        const double span = std::abs(x1 - x0);
        // One interval per 1.2 units of span, from 1 to 16, each holding one short arrow at its
        // centre. With u = 1 and a span of 6, count is 5, step is 1.2 and each arrow is min(0.96,
        // 0.9) = 0.9 long.
        const int count = std::clamp(static_cast<int>(std::lround(span / (1.2 * u))), 1, 16);
        const Point dir = t * (load.value < 0 ? -1.0 : 1.0);
        const Point off = n * (0.5 * u);
        const double step = span / count;
        const double head = std::min(0.8 * step, 0.9 * u);
        for (int i = 0; i < count; ++i) {
            const double xa = std::min(x0, x1) + step * (i + 0.5);
            const Point c = along(m, xa) + off;
            cx.arrow(c - dir * (head / 2), c + dir * (head / 2));
        }
        // A line along the loaded span at the same 0.5-unit offset carries the arrows and keeps
        // labels off them.
        cx.line({along(m, x0) + off, along(m, x1) + off}, Ink::Load);
        cx.placer.addSegment(along(m, x0) + off, along(m, x1) + off);
        if (values) {
            const std::string s = loadText(load.text, load.value);
            cx.place(s, TextStyle::LoadValue, cx.around(s, along(m, (x0 + x1) / 2) + off, n, t, 0));
        }
        break;
    }
    case MemberLoadKind::Couple: {
        const Point p = along(m, load.from);
        const double r = kCoupleOfUnit * u;
        // Counter-clockwise for a value of zero or more.
        cx.couple(p, load.value >= 0, r);
        // The square enclosing the whole arc is reserved.
        cx.placer.addBox(boxAround(p, 2 * r, 2 * r));
        if (values) {
            // Beside the arc first, where no other load's label is expected.
            const std::string s = loadText(load.text, load.value);
            cx.place(s, TextStyle::LoadValue, cx.around(s, p + t * r, t, n, -1));
        }
        break;
    }
    }
}

// Draws a symbol for a value at one end of a member, reserves a 1.4-unit square around it and
// labels it. A missing or zero-length member is skipped.
void endMarker(Context& cx, const EndMarker& mk, bool values)
{
    const auto axes = memberAxes(cx.structure, mk.member);
    if (!axes)
        return;
    const Member& m = *axes->member;
    const double L = axes->L;
    const Point t = axes->t, n = axes->n;
    const double u = cx.unit;
    // Symbols sit a little inside the member so that the two ends of a
    // member and the members meeting at a node keep apart.
    const double inset = std::min(0.25 * L, 1.6 * u);
    // With L = 4 and u = 0.2 the inset is min(1, 0.32) = 0.32; a member only 0.8 long gets 0.2, a
    // quarter of its length.
    const Point inward = mk.atEnd ? t * -1.0 : t;
    const Point p = (mk.atEnd ? m.end : m.start) + inward * inset;
    // A negative value turns the arrows around; couples and rotations take their sense from the
    // value directly.
    const double sign = mk.value < 0 ? -1.0 : 1.0;
    // Each symbol below moves the label's anchor next to its own drawing.
    Point labelAt = p + n * u;
    switch (mk.symbol) {
    case MarkerSymbol::Axial: {
        const Point q = p + n * (0.5 * u);
        // An arrow 1.2 units long, centred 0.5 unit off the member, pointing along +t for a
        // positive value.
        cx.arrow(q - t * (sign * 0.6 * u), q + t * (sign * 0.6 * u));
        labelAt = q;
        break;
    }
    case MarkerSymbol::Transverse: {
        // An arrow 1.6 units long ending at p, pointing along +n for a positive value.
        cx.arrow(p - n * (sign * 1.6 * u), p);
        labelAt = p - n * (sign * 1.6 * u);
        break;
    }
    case MarkerSymbol::Couple:
    case MarkerSymbol::Rotation: {
        const double r = 0.7 * u;
        cx.couple(p, mk.value >= 0, r);
        // A rotation adds a bar across the arc along n, 2.4 times the radius long.
        if (mk.symbol == MarkerSymbol::Rotation)
            cx.line({p - n * (1.2 * r), p + n * (1.2 * r)}, Ink::Load);
        labelAt = p + n * r;
        break;
    }
    case MarkerSymbol::Displacement: {
        // mk.direction is given in member axes, x along t and y along n, so (0, 1) points along n.
        // A zero direction falls back to t, and the sign then turns it around. The tail is 1.4
        // units back and carries a crossbar 0.7 unit wide.
        const Point dir = unitOf(t * mk.direction.x + n * mk.direction.y, t) * sign;
        const Point tail = p - dir * (1.4 * u);
        cx.arrow(tail, p);
        const Point bar = perp(dir) * (0.35 * u);
        cx.line({tail - bar, tail + bar}, Ink::Load);
        labelAt = tail;
        break;
    }
    }
    cx.placer.addBox(boxAround(p, 1.4 * u, 1.4 * u));
    if (values) {
        const std::string s = loadText(mk.text, mk.value);
        cx.place(s, TextStyle::LoadValue, cx.around(s, labelAt, n, t, 0));
    }
}

}  // namespace

// ------------------------------------------------------------------ public

std::string valueText(double value)
{
    // Non-finite values get fixed words instead of digits.
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value > 0 ? "∞" : "-∞");
    // Rounded to 4 significant digits first ("d.ddde+XX"), so the form is
    // decided on the rounded value (9999.5 becomes 1E+04).
    char buf[64];
    // Scientific form with 3 decimals keeps 4 significant digits; for example 0.05 gives
    // "5.000e-02".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 3);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    const std::string_view body = negative ? sci.substr(1) : sci;
    const auto e = body.find('e');
    // Four digits and the decimal exponent.
    char digits[4] = {body[0], body[2], body[3], body[4]};
    int exponent = 0;
    // A leading '+' is stepped over because from_chars does not accept one.
    std::from_chars(body.data() + e + (body[e + 1] == '+' ? 2 : 1), body.data() + body.size(), exponent);
    // Both 0 and -0 print as "0".
    if (digits[0] == '0')
        return "0";
    // Trailing zeros are dropped: for 5.000, last ends at 0.
    int last = 3;  // last significant digit kept
    while (last > 0 && digits[last] == '0')
        --last;
    std::string out;
    out.reserve(16);
    if (negative)
        out += '-';
    // Exponents from -3 to 3 are written out in plain form. For example "1.250e+01" gives "12.5",
    // "1.200e+03" gives "1200", and "5.000e-02" gives "0.05".
    if (exponent >= -3 && exponent <= 3) {
        if (exponent >= 0) {
            for (int i = 0; i <= exponent; ++i)
                out += digits[i];
            if (last > exponent) {
                out += '.';
                for (int i = exponent + 1; i <= last; ++i)
                    out += digits[i];
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            for (int i = 0; i <= last; ++i)
                out += digits[i];
        }
    } else {
        // Other exponents use a capital E, an explicit sign and at least two exponent digits;
        // 123456 gives "1.235E+05".
        out += digits[0];
        if (last > 0) {
            out += '.';
            for (int i = 1; i <= last; ++i)
                out += digits[i];
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int mag = exponent < 0 ? -exponent : exponent;
        if (mag < 10)
            out += '0';
        out += std::to_string(mag);
    }
    return out;
}

double textWidth(std::string_view text, double height)
{
    double narrow = 0, wide = 0;
    countChars(text, narrow, wide);
    return height * (0.6 * narrow + 1.0 * wide);
}

// For labels added after finish; the bounds grow to hold the label, and empty bounds become the
// label's own box.
void addLabel(Drawing& drawing, Label label)
{
    const Box b = labelBox(label);
    drawing.labels.push_back(std::move(label));
    if (!b.empty())
        extend(drawing.bounds, b);
}

// The anchor names which point of the box lies at label.at. Left means label.at is the middle of
// the left edge, so the centre moves right by w/2; Top moves the centre down by h/2.
Box labelBox(const Label& label)
{
    const double h = label.height;
    const double w = textWidth(label.text, h);
    double cx = label.at.x, cy = label.at.y;
    switch (label.anchor) {
    case Anchor::Centre: break;
    case Anchor::Left: cx += w / 2; break;
    case Anchor::Right: cx -= w / 2; break;
    case Anchor::Top: cy -= h / 2; break;
    case Anchor::Bottom: cy += h / 2; break;
    case Anchor::TopLeft: cx += w / 2; cy -= h / 2; break;
    case Anchor::TopRight: cx -= w / 2; cy -= h / 2; break;
    case Anchor::BottomLeft: cx += w / 2; cy += h / 2; break;
    case Anchor::BottomRight: cx -= w / 2; cy += h / 2; break;
    }
    return boxAround({cx, cy}, w, h);
}

// Covers member ends, nodes and support points only, not loads, symbols or labels; non-finite
// points are skipped.
Box structureBounds(const Structure& s)
{
    Box b = emptyBox();
    for (const Member& m : s.members) {
        extend(b, m.start);
        extend(b, m.end);
    }
    for (const Node& n : s.nodes)
        extend(b, n.at);
    for (const Support& sp : s.supports)
        extend(b, sp.at);
    return b;
}

// A size of 10 with a typical member of 2 gives min(0.3, 0.5) = 0.3; a typical member of 1 gives
// 0.25. Falls back to 1 if the result is not positive and finite.
double symbolUnit(const Structure& s)
{
    const double size = structureSize(s);
    double unit = kUnitOfSize * size;
    const double typical = typicalMemberLength(s);
    if (typical > 0)
        unit = std::min(unit, kUnitOfMember * typical);
    return unit > 0 && std::isfinite(unit) ? unit : 1;
}

// A size of 10 with a typical member of 2 gives min(1.5, 0.7) = 0.7.
double diagramHeight(const Structure& s)
{
    const double size = structureSize(s);
    double h = kDiagramOfSize * size;
    const double typical = typicalMemberLength(s);
    if (typical > 0)
        h = std::min(h, kDiagramOfMember * typical);
    return h > 0 && std::isfinite(h) ? h : 1;
}

// Drawing units per unit of value, mapping the largest finite magnitude to diagramHeight; 0 when
// every value is zero or non-finite. drawDiagram computes its scale by the same rule.
double diagramScale(const Structure& s, const Diagram& diagram)
{
    double largest = 0;
    for (const MemberDiagram& md : diagram.members)
        for (const Station& st : md.stations)
            if (std::isfinite(st.value))
                largest = std::max(largest, std::abs(st.value));
    return largest > 0 ? diagramHeight(s) / largest : 0;
}

// Returns 0 for a non-positive or non-finite size or largest displacement. With size 10 and
// largest 0.02, raw is 50 and the result is 50; raw 30 gives 20, and raw 80 gives 100.
double magnification(double size, double largest)
{
    if (!(largest > 0) || !std::isfinite(largest) || !(size > 0) || !std::isfinite(size))
        return 0;
    const double raw = kDeflectionOfSize * size / largest;
    if (!std::isfinite(raw) || raw <= 0)
        return 0;
    // The round number (1, 2 or 5 times a power of ten) nearest to raw on a log scale.
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double best = decade;
    // The factor 10 lets raw round up to the next decade. Comparisons are strict, so a tie keeps
    // the smaller candidate.
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (std::abs(std::log(f * decade / raw)) < std::abs(std::log(best / raw)))
            best = f * decade;
    }
    return best;
}

Drawing drawStructure(const Structure& structure, const Loads& loads, const Options& options)
{
    const double u = symbolUnit(structure);
    Context cx(structure, u, labelArea(structure));
    // Members and supports are registered before any label is placed.
    cx.members(Ink::Structure);
    cx.supports();
    for (const Node& n : structure.nodes) {
        if (!finite(n.at))
            continue;
        // Node dots are not registered with the Placer; node numbers instead keep 0.4 unit clear
        // of the node.
        cx.drawing.circles.push_back({n.at, kNodeRadiusOfUnit * u, Ink::Node, true});
    }
    // Loads before the numbers: loads sit where they act, numbers go where there is room.
    for (const NodalForce& f : loads.forces) {
        if (!finite(f.at))
            continue;
        // The default direction is straight down, and a negative value turns it around. The head
        // stops at the edge of the node dot.
        const Point dir = unitOf(f.direction, {0, -1}) * (f.value < 0 ? -1.0 : 1.0);
        const Point head = f.at - dir * (kNodeRadiusOfUnit * u);
        const Point tail = head - dir * (kForceOfUnit * u);
        cx.arrow(tail, head);
        cx.placer.addSegment(tail, head);
        if (options.showValues) {
            const std::string s = loadText(f.text, f.value);
            // The label goes beyond the tail, centred across the arrow.
            cx.place(s, TextStyle::LoadValue, cx.around(s, tail, dir * -1.0, perp(dir), 0));
        }
    }
    for (const NodalCouple& c : loads.couples) {
        if (!finite(c.at))
            continue;
        // Only a half-radius square at the top of the arc is reserved.
        const double r = 1.3 * kCoupleOfUnit * u;
        cx.couple(c.at, c.value >= 0, r);
        cx.placer.addBox(boxAround(c.at + Point{0, r}, 0.5 * r, 0.5 * r));
        if (options.showValues) {
            const std::string s = loadText(c.text, c.value);
            // The label goes up and to the right, diagonally out from the arc's corner at (r, r).
            cx.place(s, TextStyle::LoadValue, cx.around(s, c.at + Point{r, r}, {0.7071, 0.7071}, {1, 0}, 0));
        }
    }
    for (const MemberLoad& l : loads.memberLoads)
        memberLoad(cx, l, options.showValues);
    for (const EndMarker& mk : loads.markers)
        endMarker(cx, mk, options.showValues);
    for (const Node& n : structure.nodes) {
        // A node number of 0 gets no label.
        if (n.number == 0 || !finite(n.at))
            continue;
        const std::string s = std::to_string(n.number);
        const double h = cx.text;
        std::vector<Point> c;
        // Diagonals come first, then the axis directions. Each candidate is pushed out so the
        // label's near edge is 0.4 unit from the node along that direction.
        for (Point dir : {Point{0.7071, 0.7071}, Point{-0.7071, 0.7071}, Point{0.7071, -0.7071},
                          Point{-0.7071, -0.7071}, Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
            c.push_back(n.at + dir * (0.4 * u + reach(dir, textWidth(s, h), h)));
        cx.place(s, TextStyle::NodeNumber, c);
    }
    for (const Member& m : structure.members) {
        if (m.number == 0)
            continue;
        const std::string s = std::to_string(m.number);
        const Point t = unitOf(m.end - m.start);
        const Point n = perp(t);
        const Point mid = (m.start + m.end) * 0.5;
        std::vector<Point> c;
        // Five positions along the member (the middle, ±1.5 and ±3 units), each tried first on the
        // +n side and then on the -n side. The size used for clearance is padded to the text width
        // plus 0.3 unit and 1.2 text heights.
        for (double lean : {0.0, 1.5, -1.5, 3.0, -3.0}) {
            const Point p = mid + t * (lean * u);
            for (double side : {1.0, -1.0})
                c.push_back(p + n * (side * (0.35 * u + reach(n, textWidth(s, cx.text) + 0.3 * u, cx.text * 1.2))));
        }
        cx.place(s, TextStyle::MemberNumber, c);
    }
    return cx.finish();
}

Drawing drawDeformed(const Structure& structure, const std::vector<DeformedMember>& deformed,
                     const Options&)
{
    const double u = symbolUnit(structure);
    Context cx(structure, u, labelArea(structure));
    cx.members(Ink::Undeformed);
    cx.supports();
    // The largest finite displacement magnitude sets the magnification.
    double largest = 0;
    for (const DeformedMember& dm : deformed)
        for (const DeflectionPoint& p : dm.points)
            if (finite(p.d))
                largest = std::max(largest, length(p.d));
    const double factor = magnification(structureSize(structure), largest);
    for (const DeformedMember& dm : deformed) {
        // Entries for members that do not exist are skipped.
        if (dm.member >= structure.members.size())
            continue;
        const Member& m = structure.members[dm.member];
        std::vector<Point> pts;
        pts.reserve(dm.points.size());
        for (const DeflectionPoint& p : dm.points)
            pts.push_back(along(m, p.x) + p.d * factor);
        // Fewer than two points draw nothing.
        if (pts.size() >= 2)
            cx.line(std::move(pts), Ink::Deformed);
    }
    // The note goes above the picture's top-left corner.
    Box b = emptyBox();
    // Only lines count toward this box; the tie labels placed earlier do not.
    for (const auto& l : cx.drawing.lines)
        for (const auto& q : l.points)
            extend(b, q);
    if (b.empty())
        b = {0, 0, 1, 1};
    // A frame that does not move has nothing to magnify.
    const std::string note = factor > 0 ? "放大系数 ×" + valueText(factor) : std::string("无变形");
    // Anchored at its bottom-left corner 1.5 text heights above the top, and added directly
    // without passing through place.
    cx.drawing.labels.push_back({{b.left, b.top + 1.5 * cx.text}, note, Anchor::BottomLeft, cx.text, TextStyle::Note});
    return cx.finish();
}

Drawing drawDiagram(const Structure& structure, const Diagram& diagram, const Options& options)
{
    const double u = symbolUnit(structure);
    Context cx(structure, u, labelArea(structure));
    cx.members(Ink::Structure);
    cx.supports();

    double largest = 0;
    for (const MemberDiagram& md : diagram.members)
        for (const Station& st : md.stations)
            if (std::isfinite(st.value))
                largest = std::max(largest, std::abs(st.value));
    // With largest 50 and a diagram height of 0.7, one unit of value is drawn 0.014 long.
    const double scale = largest > 0 ? diagramHeight(structure) / largest : 0;
    // Rounding noise of an exact zero is drawn and written as 0.
    const double noise = largest * 1e-10;
    // Only moment diagrams are unsigned: one fill ink, magnitudes in labels and no sign marks.
    const bool signedKind = diagram.kind != DiagramKind::Moment;
    // Non-finite values are also treated as 0.
    auto clean = [&](double v) { return std::abs(v) <= noise || !std::isfinite(v) ? 0.0 : v; };

    // A label waiting to be placed. Labels are collected over all members and placed only after
    // every outline is registered, so no label covers a later member's outline.
    struct Pending {
        Point tip;
        Point out;
        Point along;
        double lean;
        std::string text;
    };
    std::vector<Pending> pending;
    // A sign mark waiting to be placed, with the index of its region's polygon and five sample
    // points on the axis.
    struct SignMark {
        std::size_t polygon;            // the region's own area
        std::array<Point, 5> at;        // on the axis: the region's middle first, then off-middle
        std::array<double, 5> ordinate; // drawn ordinate there
        Point out;
        Point along;
        bool positive;
    };
    std::vector<SignMark> signs;

    for (const MemberDiagram& md : diagram.members) {
        const auto axes = memberAxes(structure, md.member);
        if (!axes || md.stations.empty())
            continue;
        const Member& m = *axes->member;
        const Point t = axes->t;
        // n is flipped so positive values plot on the side given by positiveSide.
        const Point n = axes->n * (md.positiveSide < 0 ? -1.0 : 1.0);
        const auto& st = md.stations;
        auto axis = [&](double x) { return m.start + t * x; };
        auto tip = [&](double x, double v) { return axis(x) + n * (clean(v) * scale); };

        // Filled regions, split where the value changes sign.
        std::vector<Point> outline;
        outline.reserve(st.size() + 2);
        // The outline starts on the axis at the first station, runs through the tips and returns
        // to the axis at the last station.
        outline.push_back(axis(st.front().x));
        struct Visited {
            double x, v;
        };
        std::vector<Visited> pts;
        // 0 means the current region has no nonzero value yet.
        int regionSign = 0;
        double regionFrom = st.front().x;
        // The polygon runs from the axis at regionFrom through the visited tips back to the axis
        // at x. All-zero regions and dashed diagrams produce no polygon, but the state is reset
        // either way.
        auto closeRegion = [&](double x) {
            if (regionSign != 0 && !pts.empty() && !md.dashed) {
                std::vector<Point> region;
                region.reserve(pts.size() + 2);
                region.push_back(axis(regionFrom));
                for (const Visited& p : pts)
                    region.push_back(tip(p.x, p.v));
                region.push_back(axis(x));
                const Ink ink = !signedKind ? Ink::DiagramFill
                                            : (regionSign > 0 ? Ink::DiagramPositive : Ink::DiagramNegative);
                cx.drawing.polygons.push_back({std::move(region), ink});
                // Only signed kinds and regions of positive length get a sign mark.
                if (signedKind && x > regionFrom) {
                    // The mark goes at the middle of the region, inside it if there is
                    // room; off the middle when labels are in the way.
                    auto valueAt = [&](double xm) {
                        // Interpolates linearly between the region's visited points at xm; an xm
                        // past the last point takes the last value.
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
                    SignMark mark{cx.drawing.polygons.size() - 1, {}, {}, n * static_cast<double>(regionSign), t, regionSign > 0};
                    // The middle first, then points toward either end.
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
        // Zeros neither start nor end a region; a nonzero value of the opposite sign closes the
        // current one.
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
                // A sign change between increasing stations inserts a zero. With 4 at x = 0 and -2
                // at x = 3, xz = 0 + 3·4/6 = 2. Stations at equal x (jumps) get no zero.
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
            // The ordinates at the ends solid, the line between them dashed.
            cx.line({outline.front(), outline[1]}, Ink::DiagramOutline);
            cx.line({outline[outline.size() - 2], outline.back()}, Ink::DiagramOutline);
            cx.line(std::vector<Point>(outline.begin() + 1, outline.end() - 1), Ink::DiagramOutline, true);
        } else {
            cx.line(std::move(outline), Ink::DiagramOutline);
        }

        if (!options.showValues)
            continue;
        // Labels: ends, both sides of each jump, flagged stations; one per point.
        std::vector<std::pair<std::size_t, double>> wanted;  // station, lean along the member
        for (std::size_t i = 0; i < st.size(); ++i) {
            const bool first = i == 0, last = i + 1 == st.size();
            // Stations sharing an x mark a jump, but it counts only where the cleaned values
            // differ.
            const bool jumpBefore = i > 0 && st[i - 1].x == st[i].x;
            const bool jumpAfter = !last && st[i + 1].x == st[i].x;
            const bool jumps = (jumpBefore && clean(st[i - 1].value) != clean(st[i].value)) ||
                               (jumpAfter && clean(st[i + 1].value) != clean(st[i].value));
            if (!(first || last || jumps || st[i].label))
                continue;
            double lean = 0;
            // Labels lean away from the end or jump they belong to: +1 at the first station and on
            // the right of a jump, -1 at the last station and on the left of a jump.
            if (first || jumpBefore)
                lean = 1;
            if (last || (jumpAfter && !first))
                lean = -1;
            // Skip a repeat of the same value at the same point, and an
            // interior label that would only repeat the text of its neighbour.
            if (!wanted.empty()) {
                const Station& prev = st[wanted.back().first];
                // Equal x and equal value would give two labels on the same spot.
                if (prev.x == st[i].x && clean(prev.value) == clean(st[i].value))
                    continue;
                // A flagged interior station within 2 text heights of the previous label, with the
                // same formatted text, is dropped.
                if (st[i].label && !first && !last && !jumps && std::abs(st[i].x - prev.x) < 2 * cx.text &&
                    valueText(clean(prev.value)) == valueText(clean(st[i].value)))
                    continue;
            }
            wanted.push_back({i, lean});
        }
        for (const auto& [i, lean] : wanted) {
            const double v = clean(st[i].value);
            // The label goes on the side of its ordinate; a zero value takes +n.
            const Point out = n * (v < 0 ? -1.0 : 1.0);
            std::string text = valueText(signedKind ? v : std::abs(v));
            pending.push_back({tip(st[i].x, v), out, t, lean, std::move(text)});
        }
    }
    cx.drawing.labels.reserve(cx.drawing.labels.size() + pending.size() + signs.size());
    // The diagram's outline is kept clear as far as it goes; then the labels.
    for (const auto& l : cx.drawing.lines)
        if (l.ink == Ink::DiagramOutline)
            for (std::size_t i = 1; i < l.points.size(); ++i)
                cx.placer.addSegment(l.points[i - 1], l.points[i]);
    // Placed in member order, each label avoiding all outlines and the labels before it.
    for (const Pending& p : pending)
        cx.place(p.text, TextStyle::DiagramValue, cx.around(p.text, p.tip, p.out, p.along, p.lean));
    // A sign placed outside its own region must not land in another one's area.
    const AreaIndex areas(cx.drawing.polygons, labelArea(structure), 4 * u);
    for (const SignMark& s : signs) {
        const std::string mark = s.positive ? "⊕" : "⊖";
        const double h = cx.text;
        std::vector<Point> c;
        // Candidates inside the fill are offered only where the region is at least 1.6 text
        // heights tall, at half the ordinate.
        for (std::size_t k = 0; k < s.at.size(); ++k)
            if (s.ordinate[k] >= 1.6 * h)
                c.push_back(s.at[k] + s.out * (s.ordinate[k] / 2));
        // Candidates beyond the tip are kept only if they land in the mark's own region or in no
        // region. If none survive, place draws no mark.
        for (std::size_t k = 0; k < s.at.size(); ++k)
            for (Point cand : cx.around(mark, s.at[k] + s.out * s.ordinate[k], s.out, s.along, 0))
                if (areas.inside(cand) == s.polygon || areas.inside(cand) == AreaIndex::kNone)
                    c.push_back(cand);
        cx.place(mark, TextStyle::Sign, c);
    }
    if (!diagram.note.empty()) {
        // The box covers lines and every label placed so far, and the note is anchored 0.8 text
        // height above its top.
        Box b = emptyBox();
        for (const auto& l : cx.drawing.lines)
            for (const auto& q : l.points)
                extend(b, q);
        for (const auto& l : cx.drawing.labels)
            extend(b, labelBox(l));
        if (b.empty())
            b = {0, 0, 1, 1};
        cx.drawing.labels.push_back({{b.left, b.top + 0.8 * cx.text}, diagram.note, Anchor::BottomLeft, cx.text,
                                     TextStyle::Note});
    }
    return cx.finish();
}

}  // namespace drawing
