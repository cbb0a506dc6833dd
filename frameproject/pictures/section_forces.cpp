#include "frameproject/pictures/section_forces.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace frameproject::pictures {

bool spanLoadOf(double ind, double A, double Q, SpanLoad& load)
{
    const double type = std::floor(ind);
    using K = SpanLoad::Kind;
    if (type == 1)
        load = {K::Distributed, 0, A, Q, Q};
    else if (type == 2)
        load = {K::Transverse, A, A, Q, 0};
    else if (type == 3)
        load = {K::Couple, A, A, Q, 0};
    else if (type == 4)
        load = {K::Distributed, 0, A, 0, Q};
    else if (type == 5)
        load = {K::Axial, A, A, Q, 0};
    else if (type == 6)
        load = {K::AxialSpread, 0, A, Q, Q};
    else
        return false;
    return true;
}

namespace {

// What one load adds to the polynomials of N, Q and M from a position on.
struct Change {
    double x = 0;
    std::array<double, 2> n{};
    std::array<double, 3> q{};
    std::array<double, 4> m{};
    bool point = false;  // a point load or couple: N, Q or M jump here
};

bool finite(double v) { return std::isfinite(v); }

}  // namespace

ElementStatics::ElementStatics(double length, const solver::EndForces& F, std::vector<SpanLoad> loads)
    : length_(length > 0 && finite(length) ? length : 0), F_(F)
{
    const double L = length_;
    Piece base;
    base.from = 0;
    base.n = {-F[1], 0};
    base.q = {F[2], 0, 0};
    base.m = {F[3], F[2], 0, 0};

    std::vector<Change> changes;
    changes.reserve(2 * loads.size());
    using K = SpanLoad::Kind;
    for (const SpanLoad& l : loads) {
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
            if (l.kind == K::Transverse) {
                c.q[0] = l.value;
                c.m = {-l.value * l.from, l.value, 0, 0};
            } else if (l.kind == K::Couple) {
                c.m[0] = l.value;
            } else {
                c.n[0] = -l.value;
            }
            changes.push_back(c);
            pointLoads_.push_back(l.from);
            break;
        }
        case K::Distributed:
        case K::AxialSpread: {
            double a = l.from, b = l.to, wa = l.value, wb = l.value2;
            if (b < a) {
                std::swap(a, b);
                std::swap(wa, wb);
            }
            if (!(b > a))
                break;
            // w(s) = alpha + beta s on [a, b]; the part on the element counts.
            const double beta = (wb - wa) / (b - a);
            const double alpha = wa - beta * a;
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
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.x < b.x; });
    std::sort(pointLoads_.begin(), pointLoads_.end());

    pieces_.push_back(base);
    for (const Change& c : changes) {
        if (pieces_.size() == 1 || pieces_.back().from != c.x) {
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
    breaks_.push_back(0);
    for (std::size_t i = 1; i < pieces_.size(); ++i)
        if (pieces_[i].from > 0 && pieces_[i].from < L)
            breaks_.push_back(pieces_[i].from);
    breaks_.push_back(L);
    breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());
}

const ElementStatics::Piece& ElementStatics::pieceAt(double x, bool after) const
{
    // pieces_[0] starts at 0 and holds what acts before any load at 0.
    auto it = after ? std::upper_bound(pieces_.begin() + 1, pieces_.end(), x,
                                       [](double v, const Piece& p) { return v < p.from; })
                    : std::lower_bound(pieces_.begin() + 1, pieces_.end(), x,
                                       [](const Piece& p, double v) { return p.from < v; });
    return *(it - 1);
}

SectionForces ElementStatics::evaluate(const Piece& p, double x)
{
    SectionForces f;
    f.N = p.n[0] + p.n[1] * x;
    f.Q = p.q[0] + x * (p.q[1] + x * p.q[2]);
    f.M = p.m[0] + x * (p.m[1] + x * (p.m[2] + x * p.m[3]));
    return f;
}

SectionForces ElementStatics::at(double x, bool after) const { return evaluate(pieceAt(x, after), x); }

std::vector<ForceStation> ElementStatics::stations(int minSamples) const
{
    const double L = length_;
    std::vector<ForceStation> out;
    if (!(L > 0)) {
        out.push_back({0, {-F_[1], F_[2], F_[3]}, false});
        out.push_back({0, {F_[4], -F_[5], -F_[6]}, false});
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
    // Interior extremes of M: zeros of Q (at most quadratic) inside a piece.
    for (std::size_t i = 0; i + 1 < breaks_.size(); ++i) {
        const double x0 = breaks_[i], x1 = breaks_[i + 1];
        const Piece& p = pieceAt(0.5 * (x0 + x1), true);
        const double c = p.q[0], b = p.q[1], a = p.q[2];
        double roots[2];
        int count = 0;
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
        for (int r = 0; r < count; ++r) {
            const double x = roots[r];
            if (finite(x) && x > x0 + near && x < x1 - near)
                spots.push_back({x, What::Extreme});
        }
    }
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.x < b.x || (a.x == b.x && static_cast<int>(a.what) < static_cast<int>(b.what));
    });

    out.reserve(spots.size() + 8);
    for (const Spot& s : spots) {
        if (s.what == What::Break) {
            const bool point = std::binary_search(pointLoads_.begin(), pointLoads_.end(), s.x);
            if (s.x == 0)
                out.push_back({0, {-F_[1], F_[2], F_[3]}, false});
            else
                out.push_back({s.x, at(s.x, false), point});
            if (point)
                out.push_back({s.x, at(s.x, true), true});
            continue;
        }
        // Samples and extremes on top of a station, or just short of the
        // next breakpoint, would only crowd the curve.
        if (!out.empty() && s.x - out.back().x < near)
            continue;
        const auto next = std::lower_bound(breaks_.begin(), breaks_.end(), s.x);
        if (next != breaks_.end() && *next - s.x < near)
            continue;
        out.push_back({s.x, at(s.x, true), s.what == What::Extreme});
    }

    // The end: the report's values, after a jump where statics does not land on them.
    const SectionForces end{F_[4], -F_[5], -F_[6]};
    SectionForces& reached = out.back().forces;
    double bigN = std::abs(end.N), bigQ = std::abs(end.Q), bigM = std::abs(end.M);
    for (const ForceStation& s : out) {
        bigN = std::max(bigN, std::abs(s.forces.N));
        bigQ = std::max(bigQ, std::abs(s.forces.Q));
        bigM = std::max(bigM, std::abs(s.forces.M));
    }
    constexpr double kClose = 1e-9;
    const bool lands = std::abs(reached.N - end.N) <= kClose * bigN && std::abs(reached.Q - end.Q) <= kClose * bigQ &&
                       std::abs(reached.M - end.M) <= kClose * bigM;
    if (lands)
        reached = end;
    else
        out.push_back({L, end, false});
    return out;
}

std::vector<DeflectionSample> integrateDeflection(const ElementStatics& statics, const EndDisplacements& ends,
                                                  double EA, double EI, double strainFree, double curvatureFree,
                                                  const std::vector<double>& positions)
{
    const double L = statics.length();
    auto curvature = [&](double s) {
        const SectionForces f = statics.at(s, true);
        return (EI != 0 && finite(EI) ? f.M / EI : 0.0) + curvatureFree;
    };
    auto strain = [&](double s) {
        const SectionForces f = statics.at(s, true);
        return (EA != 0 && finite(EA) ? f.N / EA : 0.0) + strainFree;
    };
    // Three-point Gauss-Legendre: exact up to degree 5, and (s1 - s) M(s) is at most quartic.
    static const double kNodes[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
    static const double kWeights[3] = {0.5555555555555556, 0.8888888888888888, 0.5555555555555556};

    std::vector<double> grid = statics.breakpoints();
    for (double p : positions)
        if (p > 0 && p < L)
            grid.push_back(p);
    std::sort(grid.begin(), grid.end());
    grid.erase(std::unique(grid.begin(), grid.end()), grid.end());

    std::vector<DeflectionSample> out;
    out.reserve(positions.size());
    double s0 = 0;
    double u = ends[0], v = ends[1], theta = ends[2];
    std::size_t gi = 0;
    auto advanceTo = [&](double s1) {
        while (s0 < s1) {
            while (gi < grid.size() && grid[gi] <= s0)
                ++gi;
            const double next = gi < grid.size() ? std::min(grid[gi], s1) : s1;
            const double h = next - s0;
            if (!(h > 0))
                break;
            double k = 0, km = 0, e = 0;
            for (int i = 0; i < 3; ++i) {
                const double s = s0 + 0.5 * h * (1 + kNodes[i]);
                const double w = 0.5 * h * kWeights[i];
                const double ks = curvature(s);
                k += w * ks;
                km += w * (next - s) * ks;
                e += w * strain(s);
            }
            v = v - theta * h + km;
            theta = theta - k;
            u = u + e;
            s0 = next;
        }
    };
    for (double p : positions) {
        const double x = std::clamp(p, 0.0, L);
        advanceTo(x);
        out.push_back({x, u, v, theta});
    }
    return out;
}

}  // namespace frameproject::pictures
