#include "framewizard/engine/pictures.h"

#include "common/numbers.h"
#include "drawing/drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace framewizard::engine {

namespace {

constexpr int kSteps = 16;  // equal steps along every member

struct Forces {
    double n = 0, m = 0, q = 0;
};

// Loads by member number as stored; only whole member numbers get an entry,
// since a section (and so a station) matches a load's member exactly.
std::vector<std::vector<std::size_t>> loadsByMember(const FrameModel& model, std::size_t members)
{
    std::vector<std::vector<std::size_t>> on(members + 1);
    const auto loads = static_cast<std::size_t>(model.loadTable.rows());
    for (std::size_t l = 1; l <= loads && l <= static_cast<std::size_t>(model.loadCount); ++l) {
        const double k = model.loadTable(l, 1);
        if (k >= 1 && k <= static_cast<double>(members) && k == std::floor(k))
            on[static_cast<std::size_t>(k)].push_back(l);
    }
    return on;
}

// The section forces at a station, by the check-section steps. The member
// steps (sub9, sub3..sub6) depend on the member only and run once; each
// station then takes sub15 and, per load, sub3, sub11 and sub14.
class StationEvaluator {
public:
    StationEvaluator(FrameAnalysis& a, std::size_t k, const std::vector<std::size_t>& loads)
        : a_(a), k_(k), loads_(loads)
    {
        a_.setStation(k_, 0);
        a_.sub9();
        a_.sub3();
        a_.sub4();
        a_.sub5();
        a_.sub6();
    }

    Forces at(double x, bool before = false)
    {
        a_.setStation(k_, x, before);
        a_.sub15();
        for (std::size_t l : loads_) {
            a_.setLoad(l);  // keeps XP and the side of the station
            a_.sub3();
            a_.sub11();
            a_.sub14();
        }
        const double* f = a_.sectionForces();
        return {f[1], f[2], f[3]};
    }

private:
    FrameAnalysis& a_;
    std::size_t k_;
    const std::vector<std::size_t>& loads_;
};

bool concentrated(long kind) { return kind == 1 || kind == 3 || kind == 6; }
bool distributed(long kind) { return kind == 2 || kind == 4 || kind == 5; }

// Real root of a + b t + c t^2 in (0, 1), the one nearest the middle; -1 if none.
double rootInUnit(double a, double b, double c)
{
    auto inside = [](double t) { return t > 0 && t < 1 && std::isfinite(t); };
    const double scale = std::max({std::abs(a), std::abs(b), std::abs(c)});
    if (!(scale > 0))
        return -1;
    if (std::abs(c) <= 1e-12 * scale) {
        const double t = b != 0 ? -a / b : -1;
        return inside(t) ? t : -1;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return -1;
    // The stable pair of roots.
    const double qq = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    const double t1 = qq / c;
    const double t2 = qq != 0 ? a / qq : -1;
    const bool i1 = inside(t1), i2 = inside(t2);
    if (i1 && i2)
        return std::abs(t1 - 0.5) < std::abs(t2 - 0.5) ? t1 : t2;
    return i1 ? t1 : (i2 ? t2 : -1);
}

MemberPicture memberPicture(FrameAnalysis& a, std::size_t k, const std::vector<std::size_t>& loads)
{
    const FrameModel& model = a.model();
    MemberPicture mp;
    mp.member = k;
    a.setMember(k);
    a.sub3();
    const double L = a.length();
    mp.length = L;
    mp.c = a.cosine();
    mp.s = a.sine();

    // Station positions: equal steps, load points (with a jump) and load ends.
    std::vector<std::pair<double, bool>> xs;  // position, concentrated load there
    xs.reserve(kSteps + 1 + 2 * loads.size());
    for (int i = 0; i <= kSteps; ++i)
        xs.push_back({i == kSteps ? L : L * i / kSteps, false});
    double imposedN = 0, imposedM = 0;  // constant terms of the end pairs (kinds 7, 8)
    bool cubic = false;                 // a linearly rising load makes M cubic
    for (std::size_t l : loads) {
        a.setLoad(l);
        const long kind = a.loadKind();
        cubic = cubic || kind == 5;
        const double at = a.loadA();
        if ((concentrated(kind) || distributed(kind)) && at >= 0 && at <= L)
            xs.push_back({at, concentrated(kind)});
        if (kind == 7 || kind == 8) {
            a.sub3();
            a.sub11();
            const double* f = a.fixedEndForces();
            imposedN += f[5];
            imposedM += -f[4];
        }
    }
    std::sort(xs.begin(), xs.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
    // Merge equal positions, keeping the load mark.
    std::vector<std::pair<double, bool>> unique;
    unique.reserve(xs.size());
    for (const auto& p : xs) {
        if (!unique.empty() && unique.back().first == p.first)
            unique.back().second = unique.back().second || p.second;
        else
            unique.push_back(p);
    }

    StationEvaluator eval(a, k, loads);
    std::vector<StationForces> st;
    st.reserve(unique.size() * 2 + 4);
    for (const auto& [x, load] : unique) {
        if (load && x > 0) {
            const Forces f = eval.at(x, true);
            st.push_back({x, f.n, f.m, f.q, true, false});
        }
        const Forces f = eval.at(x);
        st.push_back({x, f.n, f.m, f.q, load, false});
    }

    // Interior extremes of M: where Q changes sign between two stations. Q is
    // at most quadratic there (kind 5), so three values give it exactly.
    std::vector<StationForces> extremes;
    for (std::size_t i = 0; i + 1 < st.size(); ++i) {
        const StationForces& p = st[i];
        const StationForces& r = st[i + 1];
        if (!(r.x > p.x) || !((p.q > 0 && r.q < 0) || (p.q < 0 && r.q > 0)))
            continue;
        const double mid = (p.x + r.x) / 2;
        const double qm = eval.at(mid).q;
        // q(t) = q0 + b t + c t^2 on t in [0, 1].
        const double q0 = p.q, q1 = r.q;
        const double c = 2 * q0 + 2 * q1 - 4 * qm;
        const double b = q1 - q0 - c;
        const double t = rootInUnit(q0, b, c);
        if (t < 0)
            continue;
        const double x = p.x + (r.x - p.x) * t;
        const Forces f = eval.at(x);
        extremes.push_back({x, f.n, f.m, f.q, false, true});
    }
    if (!extremes.empty()) {
        std::vector<StationForces> merged;
        merged.reserve(st.size() + extremes.size());
        std::size_t e = 0;
        for (const StationForces& s : st) {
            while (e < extremes.size() && extremes[e].x < s.x)
                merged.push_back(extremes[e++]);
            merged.push_back(s);
        }
        while (e < extremes.size())
            merged.push_back(extremes[e++]);
        st = std::move(merged);
    }

    // End displacements in member axes, rotation counter-clockwise (the
    // model's positive rotation is clockwise).
    a.setMember(k);
    a.sub9();
    const long* lv = a.locationVector();
    const auto& d = a.loadVector();
    double g[7] = {};
    for (int m = 1; m <= 6; ++m)
        g[m] = lv[m] > 0 ? d[static_cast<std::size_t>(lv[m] - 1)] : 0.0;
    const double c = mp.c, s = mp.s;
    mp.ends[0] = c * g[2] + s * g[3];
    mp.ends[1] = -s * g[2] + c * g[3];
    mp.ends[2] = -g[1];
    mp.ends[3] = c * g[5] + s * g[6];
    mp.ends[4] = -s * g[5] + c * g[6];
    mp.ends[5] = -g[4];

    // Integrate from the small end: v'' = (M - imposed)/EI (a positive M
    // stretches the -y' side), u' = (N - imposed)/EA. Between two stations M
    // is a polynomial: Simpson's rule on the stations and the midpoint is
    // exact for it up to the quadratic; the cubic M of a linearly rising load
    // takes three-point Gauss.
    const double ei = model.memberEI.value(k), ea = model.memberEA.value(k);
    auto kappaOf = [&](double m) { return ei != 0 ? (m - imposedM) / ei : 0.0; };
    auto strainOf = [&](double n) { return ea != 0 ? (n - imposedN) / ea : 0.0; };
    double u = mp.ends[0], v = mp.ends[1], theta = mp.ends[2];
    mp.deflection.reserve(st.size());
    mp.deflection.push_back({st.front().x, u, v});
    static const double gx[3] = {0.5 - 0.5 * std::sqrt(0.6), 0.5, 0.5 + 0.5 * std::sqrt(0.6)};
    static const double gw[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    for (std::size_t i = 0; i + 1 < st.size(); ++i) {
        const double x0 = st[i].x, x1 = st[i + 1].x;
        const double h = x1 - x0;
        if (!(h > 0))
            continue;
        double dTheta = 0, dV = h * theta, dU = 0;
        if (cubic) {
            for (int j = 0; j < 3; ++j) {
                const double t = x0 + h * gx[j];
                const Forces f = eval.at(t);
                const double kappa = kappaOf(f.m);
                dTheta += gw[j] * h * kappa;
                dV += gw[j] * h * (x1 - t) * kappa;
                dU += gw[j] * h * strainOf(f.n);
            }
        } else {
            // st[i] holds the value just after x0, st[i + 1] the one just before x1.
            const Forces mid = eval.at(x0 + h / 2);
            const double k0 = kappaOf(st[i].m), km = kappaOf(mid.m), k1 = kappaOf(st[i + 1].m);
            dTheta = h / 6 * (k0 + 4 * km + k1);
            dV += h / 6 * (h * k0 + 2 * h * km);
            dU = h / 6 * (strainOf(st[i].n) + 4 * strainOf(mid.n) + strainOf(st[i + 1].n));
        }
        theta += dTheta;
        v += dV;
        u += dU;
        mp.deflection.push_back({x1, u, v});
    }
    mp.landed[0] = u;
    mp.landed[1] = v;
    mp.landed[2] = theta;
    mp.stations = std::move(st);
    return mp;
}

drawing::Point node(const FrameModel& m, double number)
{
    const auto i = roundedIndex(number).value_or(0);
    return {m.nodeX.value(i), m.nodeY.value(i)};
}

}  // namespace

FramePictures computeFramePictures(FrameAnalysis& solved)
{
    const FrameModel& model = solved.model();
    const auto members = static_cast<std::size_t>(std::max(0.0, model.memberCount));
    const auto on = loadsByMember(model, members);
    FramePictures out;
    out.members.reserve(members);
    for (std::size_t k = 1; k <= members; ++k)
        out.members.push_back(memberPicture(solved, k, on[k]));
    return out;
}

drawing::Structure frameStructure(const FrameModel& model)
{
    drawing::Structure s;
    const std::size_t nodes = std::min<std::size_t>(roundedIndex(model.nodeCount).value_or(0), model.nodeX.size());
    const std::size_t members =
        std::min<std::size_t>(roundedIndex(model.memberCount).value_or(0), model.memberSmallEnd.size());
    const std::size_t fixed = std::min<std::size_t>(roundedIndex(model.fixedNodeCount).value_or(0), nodes);
    s.nodes.reserve(nodes);
    for (std::size_t i = 1; i <= nodes; ++i)
        s.nodes.push_back({{model.nodeX.value(i), model.nodeY.value(i)}, static_cast<int>(i)});
    s.members.reserve(members);
    // Each fixed node's support points away from the members it holds.
    std::vector<drawing::Point> away(fixed + 1, drawing::Point{0, 0});
    for (std::size_t k = 1; k <= members; ++k) {
        const double i = model.memberSmallEnd.value(k), j = model.memberLargeEnd.value(k);
        const drawing::Point a = node(model, i), b = node(model, j);
        s.members.push_back({a, b, static_cast<int>(k)});
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0) || !std::isfinite(len))
            continue;
        const auto ii = roundedIndex(i).value_or(0), jj = roundedIndex(j).value_or(0);
        if (ii >= 1 && ii <= fixed) {
            away[ii].x -= (b.x - a.x) / len;
            away[ii].y -= (b.y - a.y) / len;
        }
        if (jj >= 1 && jj <= fixed) {
            away[jj].x -= (a.x - b.x) / len;
            away[jj].y -= (a.y - b.y) / len;
        }
    }
    for (std::size_t i = 1; i <= fixed; ++i) {
        drawing::Point g = away[i];
        if (std::hypot(g.x, g.y) < 1e-6)
            g = {0, -1};
        s.supports.push_back({{model.nodeX.value(i), model.nodeY.value(i)}, drawing::SupportKind::Fixed, g});
    }
    return s;
}

drawing::Loads frameLoads(const FrameModel& model)
{
    drawing::Loads out;
    const std::size_t members =
        std::min<std::size_t>(roundedIndex(model.memberCount).value_or(0), model.memberSmallEnd.size());
    const std::size_t loads = std::min<std::size_t>(roundedIndex(model.loadCount).value_or(0), model.loadTable.rows());
    for (std::size_t l = 1; l <= loads; ++l) {
        const auto k = roundedIndex(model.loadTable(l, 1)).value_or(0);
        if (k < 1 || k > members)
            continue;
        const std::size_t member = k - 1;
        const double P = model.loadTable(l, 2), a = model.loadTable(l, 3);
        const double code = common::roundHalfEven(std::fabs(model.loadTable(l, 4)));
        if (!std::isfinite(P) || !std::isfinite(a) || !(code <= 255))
            continue;
        long kind = static_cast<long>(code);
        if (kind == 0 || kind >= 9)
            kind = 1;
        const std::string text = drawing::valueText(std::abs(P));
        using drawing::MemberLoadKind;
        switch (kind) {
        case 1: out.memberLoads.push_back({member, MemberLoadKind::Force, a, a, -P, 0, text}); break;
        case 2: out.memberLoads.push_back({member, MemberLoadKind::Distributed, 0, a, -P, -P, text}); break;
        case 3: out.memberLoads.push_back({member, MemberLoadKind::Axial, a, a, -P, 0, text}); break;
        case 4: out.memberLoads.push_back({member, MemberLoadKind::AxialDistributed, 0, a, -P, 0, text}); break;
        case 5: out.memberLoads.push_back({member, MemberLoadKind::Distributed, 0, a, 0, -P, text}); break;
        // The model's couples turn clockwise when positive.
        case 6: out.memberLoads.push_back({member, MemberLoadKind::Couple, a, a, -P, 0, text}); break;
        case 7:
        case 8: {
            // End pairs: the loads opposite to the clamped ends' forces, at both ends.
            const double w = a * P;
            const std::string t = drawing::valueText(std::abs(w));
            const auto symbol = kind == 7 ? drawing::MarkerSymbol::Axial : drawing::MarkerSymbol::Couple;
            const double start = kind == 7 ? -w : w;  // N_i = aP along x'; M_i = aP clockwise
            out.markers.push_back({member, false, symbol, start, {1, 0}, t});
            out.markers.push_back({member, true, symbol, -start, {1, 0}, t});
            break;
        }
        default: break;
        }
    }
    return out;
}

drawing::Diagram frameDiagram(const FramePictures& pictures, drawing::DiagramKind kind)
{
    drawing::Diagram d{kind, {}};
    d.members.reserve(pictures.members.size());
    for (std::size_t i = 0; i < pictures.members.size(); ++i) {
        const MemberPicture& mp = pictures.members[i];
        drawing::MemberDiagram md;
        md.member = mp.member - 1;
        md.positiveSide = kind == drawing::DiagramKind::Moment ? -1 : 1;
        md.stations.reserve(mp.stations.size());
        for (const StationForces& s : mp.stations) {
            const double v = kind == drawing::DiagramKind::Moment ? s.m
                             : kind == drawing::DiagramKind::Shear ? s.q
                                                                   : s.n;
            const bool label = kind == drawing::DiagramKind::Moment && (s.loadPoint || s.extreme);
            md.stations.push_back({s.x, v, label});
        }
        d.members.push_back(std::move(md));
    }
    return d;
}

std::vector<drawing::DeformedMember> frameDeformed(const FramePictures& pictures)
{
    std::vector<drawing::DeformedMember> out;
    out.reserve(pictures.members.size());
    for (const MemberPicture& mp : pictures.members) {
        drawing::DeformedMember dm;
        dm.member = mp.member - 1;
        dm.points.reserve(mp.deflection.size());
        for (const LocalDeflection& p : mp.deflection)
            dm.points.push_back({p.x, {mp.c * p.u - mp.s * p.v, mp.s * p.u + mp.c * p.v}});
        out.push_back(std::move(dm));
    }
    return out;
}

}  // namespace framewizard::engine
