// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/influence.h"

#include "drawing/context.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace drawing {

namespace {

namespace inf = common::influence;

// Steps a whole member's curve is drawn with; a cubic is smooth at this many.
constexpr int kStepsPerMember = 48;
// Largest ordinate against the structure's size and its typical member.
constexpr double kLineOfSize = 0.2;
constexpr double kLineOfMember = 0.5;

struct Sample {
    double x = 0;
    double v = 0;
};

// The positions a piece is drawn at: its ends, even steps and the extremes
// inside it (`turning`: the x of its member's extremes).
std::vector<Sample> samples(const inf::Piece& p, double length, const std::vector<double>& turning)
{
    if (!std::isfinite(p.from) || !std::isfinite(p.to) || p.to < p.from)
        return {};
    std::vector<double> xs;
    const double span = p.to - p.from;
    const double wanted = length > 0 ? std::ceil(kStepsPerMember * span / length) : 0;
    const int steps = std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 4.0, 64.0 * kStepsPerMember)) : 4;
    for (int i = 0; i <= steps; ++i)
        xs.push_back(i == steps ? p.to : p.from + span * i / steps);
    for (double x : turning)
        if (x > p.from && x < p.to)
            xs.push_back(x);
    std::sort(xs.begin(), xs.end());
    std::vector<Sample> out;
    out.reserve(xs.size());
    for (double x : xs)
        out.push_back({x, p.at(x)});
    return out;
}

// The x of every member's extremes, by member number.
std::unordered_map<std::size_t, std::vector<double>> turningPoints(const inf::Line& line)
{
    std::unordered_map<std::size_t, std::vector<double>> out;
    for (const inf::Extreme& e : line.extremes)
        if (std::isfinite(e.x))
            out[e.member].push_back(e.x);
    return out;
}

double largestOrdinate(const inf::Line& line)
{
    // The even steps and the turning points reach every largest value of a cubic.
    double largest = 0;
    for (const inf::MemberLine& ml : line.members)
        for (const inf::Piece& p : ml.pieces)
            for (const Sample& s : samples(p, ml.length, {}))
                if (std::isfinite(s.v))
                    largest = std::max(largest, std::abs(s.v));
    for (const inf::Extreme& e : line.extremes)
        if (std::isfinite(e.value))
            largest = std::max(largest, std::abs(e.value));
    return largest;
}

double lineHeight(const Structure& s)
{
    double h = kLineOfSize * structureSize(s);
    const double typical = typicalMemberLength(s);
    if (typical > 0)
        h = std::min(h, kLineOfMember * typical);
    return h > 0 && std::isfinite(h) ? h : 1;
}

// A value to be written at a point of the line.
struct Wanted {
    Point tip;
    Point along;
    double lean = 0;
    double value = 0;
    int priority = 0;
};

}  // namespace

double influenceScale(const Structure& structure, const inf::Line& line)
{
    const double largest = largestOrdinate(line);
    return largest > 0 && std::isfinite(largest) ? lineHeight(structure) / largest : 0;
}

Drawing drawInfluence(const Structure& structure, const inf::Line& line, const std::string& title,
                      const Options& options, std::optional<InfluenceSection> section)
{
    if (!readable(structure))
        return unreadablePicture();
    Context cx(structure, Ink::Undeformed);
    const double u = cx.unit;
    const double h = cx.text;
    const double scale = influenceScale(structure, line);
    const double noise = (scale > 0 ? lineHeight(structure) / scale : 0) * 1e-10;
    auto clean = [&](double v) { return std::abs(v) <= noise || !std::isfinite(v) ? 0.0 : v; };
    const Point up{0, 1};

    std::vector<Wanted> wanted;
    struct Candidate {
        Point at;
        double v;
    };
    std::vector<Candidate> loadPlaces;  // where "F=1" may stand
    struct End {
        Point base, tip;
    };
    std::vector<End> ends;  // of each member's curve
    const auto turning = turningPoints(line);
    const std::vector<double> none;
    for (const inf::MemberLine& ml : line.members) {
        if (ml.member == 0)
            continue;
        const auto axes = memberAxes(structure, ml.member - 1);
        if (!axes)
            continue;
        const Member& m = *axes->member;
        const Point t = axes->t;
        auto base = [&](double x) { return m.start + t * x; };
        auto tip = [&](double x, double v) { return base(x) + up * (clean(v) * scale); };
        // The base line: the path member drawn as the structure, over its thin line.
        cx.line({m.start, m.end}, Ink::Structure);
        // Labels lean along a member nearer horizontal; beside a steep one they stay centred.
        const bool flat = std::abs(t.x) >= std::abs(t.y);
        const Point sideways = flat ? t : Point{1, 0};

        // One curve along the member: a jump at the section is its vertical step.
        std::vector<Point> curve;
        std::vector<Sample> all;          // the samples of every piece, in order
        std::vector<std::size_t> breaks;  // where a jump starts a new stretch of all
        for (std::size_t k = 0; k < ml.pieces.size(); ++k) {
            const inf::Piece& p = ml.pieces[k];
            const auto found = turning.find(ml.member);
            const std::vector<Sample> s = samples(p, axes->L, found != turning.end() ? found->second : none);
            if (!all.empty() && !s.empty() && std::abs(clean(s.front().v) - clean(all.back().v)) > 10 * noise)
                breaks.push_back(all.size());
            for (const Sample& q : s) {
                curve.push_back(tip(q.x, q.v));
                all.push_back(q);
            }
            if (k == 0 && !s.empty())
                ends.push_back({base(s.front().x), curve.front()});
            if (k + 1 == ml.pieces.size() && !s.empty())
                ends.push_back({base(s.back().x), curve.back()});
            // Values at the piece's ends: the path nodes, and both sides of the section.
            const double lean = flat ? 1.0 : 0.0;
            wanted.push_back({tip(p.from, p.at(p.from)), sideways, lean, clean(p.at(p.from)), 0});
            wanted.push_back({tip(p.to, p.at(p.to)), sideways, -lean, clean(p.at(p.to)), 0});
        }

        // Regions of one sign, split at the zeros (found on the fine samples) and at jumps.
        std::vector<Sample> run;
        int sign = 0;
        auto valueIn = [&](double x) {
            for (std::size_t i = 1; i < run.size(); ++i)
                if (run[i].x >= x) {
                    const double span = run[i].x - run[i - 1].x;
                    return span > 0 ? run[i - 1].v + (run[i].v - run[i - 1].v) * (x - run[i - 1].x) / span : run[i].v;
                }
            return run.back().v;
        };
        auto close = [&] {
            if (sign != 0 && run.size() >= 2 && run.back().x > run.front().x) {
                std::vector<Point> area;
                area.reserve(run.size() + 2);
                area.push_back(base(run.front().x));
                for (const Sample& q : run)
                    area.push_back(tip(q.x, q.v));
                area.push_back(base(run.back().x));
                cx.drawing.polygons.push_back(
                    {std::move(area), sign > 0 ? Ink::DiagramPositive : Ink::DiagramNegative});
                const double xm = (run.front().x + run.back().x) / 2;
                const double reachOf = std::abs(valueIn(xm)) * scale;
                const Point out = up * static_cast<double>(sign);
                const std::string mark = sign > 0 ? "⊕" : "⊖";
                std::vector<Point> c;
                if (reachOf >= 1.6 * h)
                    c.push_back(base(xm) + out * (reachOf / 2));
                for (double f : {0.5, 0.3, 0.7}) {
                    const double xf = run.front().x + (run.back().x - run.front().x) * f;
                    for (Point q : cx.around(mark, tip(xf, valueIn(xf)), out, sideways, 0))
                        c.push_back(q);
                }
                cx.ask(mark, TextStyle::Sign, std::move(c), base(xm) + out * (reachOf / 2), reachOf >= 2 * h ? 2 : 3);
            }
            run.clear();
        };
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (std::find(breaks.begin(), breaks.end(), i) != breaks.end()) {
                close();
                sign = 0;
            }
            const Sample& q = all[i];
            const double v = clean(q.v);
            const int sg = v > 0 ? 1 : (v < 0 ? -1 : 0);
            if (sg != 0 && sign != 0 && sg != sign && !run.empty()) {
                const Sample& prev = run.back();
                const double xz = prev.x + (q.x - prev.x) * (prev.v / (prev.v - v));
                run.push_back({xz, 0});
                close();
                run.push_back({xz, 0});
            }
            if (sg == 0) {
                run.push_back({q.x, 0});
                close();
                sign = 0;
                run.push_back({q.x, 0});
                continue;
            }
            sign = sg;
            run.push_back({q.x, v});
        }
        close();
        for (std::size_t i = 1; i < curve.size(); ++i)
            cx.placer.addSegment(curve[i - 1], curve[i]);
        cx.line(std::move(curve), Ink::DiagramOutline);
        for (int i = 0; i <= 10; ++i) {
            const double x = i == 10 ? ml.length : ml.length * i / 10;
            loadPlaces.push_back({base(x), clean(ml.at(x))});
        }
    }
    // The ordinate closing the line where the path begins, ends or breaks off;
    // where two path members meet on the same ordinate the curve goes on.
    // Ends looked up by x, so a path of thousands of members stays fast.
    const double near = 1e-9 * structureSize(structure);
    std::multimap<double, const End*> byX;
    std::erase_if(ends, [](const End& e) { return !finite(e.base) || !finite(e.tip); });
    for (const End& e : ends)
        byX.emplace(e.base.x, &e);
    for (const End& e : ends) {
        if (length(e.tip - e.base) <= near)
            continue;
        const auto same =
            std::count_if(byX.lower_bound(e.base.x - near), byX.upper_bound(e.base.x + near), [&](const auto& o) {
                return length(o.second->base - e.base) <= near && length(o.second->tip - e.tip) <= near;
            });
        if (same > 1)
            continue;
        cx.line({e.base, e.tip}, Ink::DiagramOutline);
        cx.placer.addSegment(e.base, e.tip);
    }
    for (const inf::Extreme& e : line.extremes) {
        const auto axes = e.member >= 1 ? memberAxes(structure, e.member - 1) : std::nullopt;
        if (!axes)
            continue;
        const bool flat = std::abs(axes->t.x) >= std::abs(axes->t.y);
        wanted.push_back({along(*axes->member, e.x) + up * (clean(e.value) * scale), flat ? axes->t : Point{1, 0}, 0,
                          clean(e.value), 1});
    }

    if (section && section->member >= 1) {
        if (const auto axes = memberAxes(structure, section->member - 1)) {
            const Point at = along(*axes->member, section->x);
            const Point a = at - axes->n * (0.8 * u), b = at + axes->n * (0.8 * u);
            cx.line({a, b}, Ink::Load);
            cx.placer.addSegment(a, b);
        }
    }

    // The moving load stands where the line least covers the path.
    if (!loadPlaces.empty()) {
        const auto best =
            std::min_element(loadPlaces.begin(), loadPlaces.end(), [](const Candidate& a, const Candidate& b) {
                const double ka = std::max(a.v, 0.0), kb = std::max(b.v, 0.0);
                return ka != kb ? ka < kb : std::abs(a.v) < std::abs(b.v);
            });
        const Point head = best->at + up * (kNodeRadiusOfUnit * u);
        const Point tail = head + up * (kForceOfUnit * u);
        cx.arrow(tail, head);
        cx.placer.addSegment(tail, head);
        const std::string f = "F=1";
        std::vector<Point> c;
        for (Point q : cx.around(f, tail, up, {1, 0}, 0))
            c.push_back(q);
        for (double side : {1.0, -1.0})
            c.push_back(tail + Point{side * (0.3 * h + textWidth(f, h) / 2), -0.6 * h});
        cx.ask(f, TextStyle::LoadValue, std::move(c), tail, 0);
    }

    if (options.showValues) {
        // A value equal in the digits shown to one already asked for at the
        // same point, or closer than a label's width, is written once.
        std::multimap<double, std::pair<Point, std::string>> asked;  // by x
        for (const Wanted& w : wanted) {
            if (!finite(w.tip))
                continue;
            const std::string text = valueText(w.value);
            const double width = textWidth(text, h);
            const bool repeat =
                std::any_of(asked.lower_bound(w.tip.x - width), asked.upper_bound(w.tip.x + width), [&](const auto& a) {
                    return a.second.second == text && length(a.second.first - w.tip) < width;
                });
            if (repeat)
                continue;
            asked.emplace(w.tip.x, std::pair{w.tip, text});
            const Point out = up * (w.value < 0 ? -1.0 : 1.0);
            std::vector<Point> c;
            for (Point q : cx.around(text, w.tip, out, w.along, w.lean))
                if (w.lean == 0 || ((q.x - w.tip.x) * w.along.x + (q.y - w.tip.y) * w.along.y) * w.lean >= 0)
                    c.push_back(q);
            cx.ask(text, TextStyle::DiagramValue, std::move(c), w.tip, w.priority);
        }
    }
    cx.numbers(4, 5);
    cx.header = title;
    cx.footnotes.push_back(kInfluenceRule);
    return cx.finish();
}

}  // namespace drawing
