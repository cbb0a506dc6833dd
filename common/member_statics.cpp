// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/member_statics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace common {

namespace {

// What one load adds to the polynomials of N, Q and M from a position on.
struct Change {
    // Position from which the change applies; the sweep adds it to every piece that starts at or
    // beyond it.
    double x = 0;
    // Coefficients are in powers of x measured from the member's start, not from `x`, so a change
    // adds straight into a piece's polynomials.
    std::array<double, 2> n{};
    std::array<double, 3> q{};
    std::array<double, 4> m{};
    bool point = false;  // a point load or couple: N, Q or M jump here
};

bool finite(double v) { return std::isfinite(v); }

}  // namespace

MemberStatics::MemberStatics(double length, const SectionForces& start, const SectionForces& end,
                             std::vector<SpanLoad> loads)
    : length_(length > 0 && finite(length) ? length : 0), start_(start), end_(end)
{
    // A non-positive or non-finite length is stored as 0; then distributed loads are clipped away
    // and only point loads at exactly 0 remain.
    const double L = length_;
    Piece base;
    base.from = 0;
    base.n = {start.N, 0};
    base.q = {start.Q, 0, 0};
    // M starts as start.M + start.Q·x because Q = dM/dx; N and Q stay constant until the first
    // load.
    base.m = {start.M, start.Q, 0, 0};

    std::vector<Change> changes;
    changes.reserve(2 * loads.size());
    using K = SpanLoad::Kind;
    for (const SpanLoad& l : loads) {
        // A load with any non-finite field is skipped whole.
        if (!finite(l.from) || !finite(l.to) || !finite(l.value) || !finite(l.value2))
            continue;
        switch (l.kind) {
        case K::Transverse:
        case K::Couple:
        case K::Axial: {
            // Only a load on the element acts on its sections.
            if (l.from < 0 || l.from > L)
                break;
            Change c;
            c.x = l.from;
            c.point = true;
            // A transverse force P at a raises Q by P beyond it and M by P(x − a); with P = −10 at
            // a = 2, M at x = 3 changes by −10.
            if (l.kind == K::Transverse) {
                c.q[0] = l.value;
                c.m = {-l.value * l.from, l.value, 0, 0};
            } else if (l.kind == K::Couple) {
                c.m[0] = l.value;
            } else {
                // An axial force along x̄ lowers N beyond it by its value, since tension is
                // positive.
                c.n[0] = -l.value;
            }
            changes.push_back(c);
            pointLoads_.push_back(l.from);
            break;
        }
        case K::Distributed:
        case K::AxialSpread: {
            double a = l.from, b = l.to, wa = l.value, wb = l.value2;
            // A range given backwards is turned round together with its two intensities; a range
            // of zero length adds nothing.
            if (b < a) {
                std::swap(a, b);
                std::swap(wa, wb);
            }
            if (!(b > a))
                break;
            // w(s) = alpha + beta s on [a, b]; the part on the element counts.
            const double beta = (wb - wa) / (b - a);
            const double alpha = wa - beta * a;
            // The range is clipped to [0, L]; a load wholly off the member adds nothing.
            a = std::max(a, 0.0);
            b = std::min(b, L);
            if (!(b > a))
                break;
            Change on, off;
            on.x = a;
            off.x = b;
            if (l.kind == K::Distributed) {
                // Acting on [a, x]: Q += ∫ w, M += ∫ w (x - s).
                on.q = {-alpha * a - beta * a * a / 2, alpha, beta / 2};
                on.m = {alpha * a * a / 2 + beta * a * a * a / 3, -alpha * a - beta * a * a / 2, alpha / 2, beta / 6};
                // Passed: the resultant Fz at its centroid.
                const double Fz = alpha * (b - a) + beta * (b * b - a * a) / 2;
                const double G = alpha * (b * b - a * a) / 2 + beta * (b * b * b - a * a * a) / 3;
                // Beyond b the `off` change first cancels the growing part of `on`, then adds Fz
                // to Q and Fz·x − G to M, G being the load's first moment about the start. For a
                // uniform 1 on [0, 2], Fz = 2 and G = 2, so M grows by 2(x − 1) beyond 2.
                for (std::size_t i = 0; i < 3; ++i)
                    off.q[i] = -on.q[i];
                for (std::size_t i = 0; i < 4; ++i)
                    off.m[i] = -on.m[i];
                off.q[0] += Fz;
                off.m[0] += -G;
                off.m[1] += Fz;
            } else {
                // Uniform axial load (alpha): N -= alpha (x - a), then -alpha (b - a).
                on.n = {alpha * a, -alpha};
                off.n = {-alpha * a - alpha * (b - a), alpha};
            }
            changes.push_back(on);
            changes.push_back(off);
            break;
        }
        }
    }
    // Sorted by position so the sweep can build each piece as the running sum of every change at
    // or before its start.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.x < b.x; });
    // Sorted so stations() can binary_search for a point load at a breakpoint.
    std::sort(pointLoads_.begin(), pointLoads_.end());

    pieces_.push_back(base);
    for (const Change& c : changes) {
        // A change opens a new piece unless the last piece already starts at its position, so
        // changes at one spot fold together. The size test makes even a load at 0 open a piece,
        // leaving pieces_[0] with the bare start values.
        if (pieces_.size() == 1 || pieces_.back().from != c.x) {
            // The copy carries every earlier change forward.
            Piece next = pieces_.back();
            next.from = c.x;
            pieces_.push_back(next);
        }
        Piece& p = pieces_.back();
        for (std::size_t i = 0; i < 2; ++i)
            p.n[i] += c.n[i];
        for (std::size_t i = 0; i < 3; ++i)
            p.q[i] += c.q[i];
        for (std::size_t i = 0; i < 4; ++i)
            p.m[i] += c.m[i];
    }
    // Breakpoints are 0, each interior piece start and L; the pieces are already in order, so
    // std::unique drops repeats such as L when a load sits at L.
    breaks_.push_back(0);
    for (std::size_t i = 1; i < pieces_.size(); ++i)
        if (pieces_[i].from > 0 && pieces_[i].from < L)
            breaks_.push_back(pieces_[i].from);
    breaks_.push_back(L);
    breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());
}

// With `after`, the result is the last piece starting at or before x, so a load at x counts;
// without it, the last piece starting strictly before x. Searching from the second piece keeps it
// − 1 at pieces_[0] or later. With a load at 2, at(2, false) uses the piece before it and at(2,
// true) the one starting there.
const MemberStatics::Piece& MemberStatics::pieceAt(double x, bool after) const
{
    // pieces_[0] starts at 0 and holds what acts before any load at 0.
    auto it = after ? std::upper_bound(pieces_.begin() + 1, pieces_.end(), x,
                                       [](double v, const Piece& p) { return v < p.from; })
                    : std::lower_bound(pieces_.begin() + 1, pieces_.end(), x,
                                       [](const Piece& p, double v) { return p.from < v; });
    return *(it - 1);
}

SectionForces MemberStatics::evaluate(const Piece& p, double x)
{
    SectionForces f;
    f.N = p.n[0] + p.n[1] * x;
    f.Q = p.q[0] + x * (p.q[1] + x * p.q[2]);
    f.M = p.m[0] + x * (p.m[1] + x * (p.m[2] + x * p.m[3]));
    return f;
}

SectionForces MemberStatics::at(double x, bool after) const { return evaluate(pieceAt(x, after), x); }

std::vector<double> MemberStatics::momentExtremes() const
{
    const double L = length_;
    const double near = 1e-9 * L;
    std::vector<double> out;
    // The zeros of Q (at most quadratic) inside each piece.
    for (std::size_t i = 0; i + 1 < breaks_.size(); ++i) {
        const double x0 = breaks_[i], x1 = breaks_[i + 1];
        // The midpoint picks the piece governing the whole interval, since each piece spans
        // exactly from one breakpoint to the next.
        const Piece& p = pieceAt(0.5 * (x0 + x1), true);
        const double c = p.q[0], b = p.q[1], a = p.q[2];
        double roots[2];
        int count = 0;
        // scale bounds the size of Q's terms over the member. A coefficient whose term falls below
        // 1e-12 of it is treated as zero, so Q becomes a line or a constant, and a constant Q
        // yields no root.
        const double scale = std::abs(c) + std::abs(b) * L + std::abs(a) * L * L;
        if (std::abs(a) * L * L > 1e-12 * scale) {
            const double disc = b * b - 4 * a * c;
            if (disc >= 0) {
                const double sq = std::sqrt(disc);
                // The stable pair of formulas (no cancellation).
                const double qq = -0.5 * (b + (b >= 0 ? sq : -sq));
                roots[count++] = qq / a;
                if (qq != 0)
                    roots[count++] = c / qq;
            }
        } else if (std::abs(b) * L > 1e-12 * scale) {
            roots[count++] = -c / b;
        }
        if (count == 2 && roots[1] < roots[0])
            std::swap(roots[0], roots[1]);
        for (int r = 0; r < count; ++r) {
            const double x = roots[r];
            // Roots within 1e-9·L of an interval end are dropped, since the breakpoint there is
            // already a station.
            if (finite(x) && x > x0 + near && x < x1 - near)
                out.push_back(x);
        }
    }
    return out;
}

// Each component reached at L is compared with `end` relative to the largest size of that
// component among `end`, each piece's start and the reached value. A member of zero length always
// counts as closing.
bool MemberStatics::closes() const
{
    if (!(length_ > 0))
        return true;
    const SectionForces reached = at(length_, true);
    double bigN = std::abs(end_.N), bigQ = std::abs(end_.Q), bigM = std::abs(end_.M);
    for (const Piece& p : pieces_) {
        const SectionForces f = evaluate(p, std::clamp(p.from, 0.0, length_));
        bigN = std::max(bigN, std::abs(f.N));
        bigQ = std::max(bigQ, std::abs(f.Q));
        bigM = std::max(bigM, std::abs(f.M));
    }
    bigN = std::max(bigN, std::abs(reached.N));
    bigQ = std::max(bigQ, std::abs(reached.Q));
    bigM = std::max(bigM, std::abs(reached.M));
    constexpr double kClose = 1e-9;
    return std::abs(reached.N - end_.N) <= kClose * bigN && std::abs(reached.Q - end_.Q) <= kClose * bigQ
           && std::abs(reached.M - end_.M) <= kClose * bigM;
}

std::vector<ForceStation> MemberStatics::stations(int minSamples) const
{
    const double L = length_;
    std::vector<ForceStation> out;
    // A member of zero length gets just the two given ends at 0.
    if (!(L > 0)) {
        out.push_back({0, start_});
        out.push_back({0, end_});
        return out;
    }
    const int samples = std::max(minSamples, 1);

    // Positions in order, each with what happens there; at one position a
    // breakpoint comes before an extreme, an extreme before a sample.
    enum class What { Break, Extreme, Sample };
    struct Spot {
        double x;
        What what;
    };
    std::vector<Spot> spots;
    spots.reserve(breaks_.size() + static_cast<std::size_t>(samples) + 8);
    for (double b : breaks_)
        spots.push_back({b, What::Break});
    const double near = 1e-9 * L;
    for (int i = 1; i < samples; ++i)
        spots.push_back({L * i / samples, What::Sample});
    for (double x : momentExtremes())
        spots.push_back({x, What::Extreme});
    // At equal x a break sorts first, so an extreme or sample at the same spot is then dropped by
    // the nearness test below.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.x < b.x || (a.x == b.x && static_cast<int>(a.what) < static_cast<int>(b.what));
    });

    out.reserve(spots.size() + 8);
    for (const Spot& s : spots) {
        if (s.what == What::Break) {
            // A point load or couple gives two flagged stations, before and after. The end of a
            // distributed load gives one, as N, Q and M are continuous there.
            const bool point = std::binary_search(pointLoads_.begin(), pointLoads_.end(), s.x);
            // At 0 the given start values are used directly.
            if (s.x == 0)
                out.push_back({0, start_, false, false, false});
            else
                out.push_back({s.x, at(s.x, false), point, point, false});
            if (point)
                out.push_back({s.x, at(s.x, true), true, true, false});
            continue;
        }
        // Samples and extremes on top of a station, or just short of the
        // next breakpoint, would only crowd the curve.
        if (!out.empty() && s.x - out.back().x < near)
            continue;
        // next is the first breakpoint at or beyond x.
        const auto next = std::lower_bound(breaks_.begin(), breaks_.end(), s.x);
        if (next != breaks_.end() && *next - s.x < near)
            continue;
        const bool extreme = s.what == What::Extreme;
        out.push_back({s.x, at(s.x, true), extreme, false, extreme});
    }

    // The end: the given values, after a jump where statics does not land on them.
    if (closes())
        out.back().forces = end_;
    else
        out.push_back({L, end_});
    return out;
}

namespace {

// Three-point Gauss-Legendre: exact up to degree 5, and (s1 - s) M(s) is at most quartic.
constexpr double kNodes[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
constexpr double kWeights[3] = {0.5555555555555556, 0.8888888888888888, 0.5555555555555556};

}  // namespace

// Each breakpoint's state is advanced from the previous one, so every step spans exactly one
// polynomial piece and the quadrature stays exact. The first breakpoint is 0, where advance
// returns the start state unchanged.
ElasticLine::ElasticLine(const MemberStatics& statics, const EndDisplacements& ends, double EA, double EI,
                         double strainFree, double curvatureFree)
    : statics_(statics), ends_(ends), EA_(EA), EI_(EI), strainFree_(strainFree), curvatureFree_(curvatureFree)
{
    const auto& grid = statics_.breakpoints();
    atBreaks_.reserve(grid.size());
    DeflectionSample state{0, ends[0], ends[1], ends[2]};
    for (double b : grid) {
        state = advance(state, b);
        atBreaks_.push_back(state);
    }
}

double ElasticLine::curvature(double s) const
{
    // An EI of 0 or a non-finite EI adds no curvature, leaving only curvatureFree. The Gauss
    // points lie inside a piece, so the side of a jump never matters.
    return (EI_ != 0 && finite(EI_) ? statics_.at(s, true).M / EI_ : 0.0) + curvatureFree_;
}

double ElasticLine::strain(double s) const
{
    return (EA_ != 0 && finite(EA_) ? statics_.at(s, true).N / EA_ : 0.0) + strainFree_;
}

// From a state to `to` inside one polynomial piece (or on its ends).
DeflectionSample ElasticLine::advance(const DeflectionSample& from, double to) const
{
    // A step of zero or negative length only moves x.
    const double h = to - from.x;
    if (!(h > 0))
        return {to, from.u, from.v, from.theta};
    double k = 0, km = 0, e = 0;
    for (int i = 0; i < 3; ++i) {
        // s maps the Gauss node from [−1, 1] onto [from.x, to], and w scales its weight by h/2.
        const double s = from.x + 0.5 * h * (1 + kNodes[i]);
        const double w = 0.5 * h * kWeights[i];
        const double ks = curvature(s);
        k += w * ks;
        km += w * (to - s) * ks;
        e += w * strain(s);
    }
    // With the rotation clockwise positive, v' = −θ and θ' = −κ, so θ drops by ∫κ and v gains −θ₀h
    // plus ∫(to − s)κ ds.
    return {to, from.u + e, from.v - from.theta * h + km, from.theta - k};
}

DeflectionSample ElasticLine::at(double x) const
{
    const double L = statics_.length();
    // A non-finite x is taken as 0, and every x is clamped to [0, L].
    const double p = std::clamp(finite(x) ? x : 0.0, 0.0, L);
    const auto& grid = statics_.breakpoints();
    // The last breakpoint at or before p.
    auto it = std::upper_bound(grid.begin(), grid.end(), p);
    if (it == grid.begin() || atBreaks_.empty())
        return {p, ends_[0], ends_[1], ends_[2]};
    // i is the last breakpoint at or before p, so the step to p stays inside one piece; at p = L
    // it is L itself, and the stored state comes back unchanged.
    const auto i = static_cast<std::size_t>(it - grid.begin()) - 1;
    return advance(atBreaks_[i], p);
}

std::array<double, 3> ElasticLine::closure() const
{
    const DeflectionSample s = at(statics_.length());
    return {s.u - ends_[3], s.v - ends_[4], s.theta - ends_[5]};
}

std::vector<DeflectionSample> integrateDeflection(const MemberStatics& statics, const EndDisplacements& ends, double EA,
                                                  double EI, double strainFree, double curvatureFree,
                                                  const std::vector<double>& positions)
{
    // One line serves all positions, so the breakpoint states are built once and each position
    // costs a search and one step.
    const ElasticLine line(statics, ends, EA, EI, strainFree, curvatureFree);
    std::vector<DeflectionSample> out;
    out.reserve(positions.size());
    for (double p : positions)
        out.push_back(line.at(p));
    return out;
}

}  // namespace common
