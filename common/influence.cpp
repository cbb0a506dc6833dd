// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/influence.h"

#include "common/band_solver.h"
#include "common/frame_element.h"
#include "common/numbers.h"
#include "common/section_input.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <variant>

namespace common::influence {

namespace {

// Coefficients of 1, t, t², t³ with t = x / L; toX turns them into powers of x.
using Cubic = std::array<double, 4>;

std::string num(double v) { return plainText(v); }
std::string num(std::size_t v) { return std::to_string(v); }

Error fail(ErrorKind kind, std::string message) { return Error{kind, std::move(message)}; }

// A member's length, direction and stiffness in global axes (x, y,
// rotation clockwise at the start, then at the end), as both programs
// assemble it.
struct Geometry {
    double L = 0, C = 0, S = 0;
    std::array<std::array<double, 6>, 6> K{};
};

Geometry geometryOf(const Member& m)
{
    Geometry g;
    const double dx = m.x2 - m.x1, dy = m.y2 - m.y1;
    g.L = std::sqrt(dx * dx + dy * dy);
    g.C = dx / g.L;
    g.S = dy / g.L;
    g.K = elementStiffness(m.EA, m.EI, g.L, g.C, g.S);
    return g;
}

void add(Cubic& to, const Cubic& what, double factor = 1)
{
    for (std::size_t k = 0; k < 4; ++k)
        to[k] += factor * what[k];
}

Cubic toX(const Cubic& t, double L) { return {t[0], t[1] / L, t[2] / (L * L), t[3] / (L * L * L)}; }

// -(vertical deflection) of the shape whose global end displacements are
// `d` (x, y, rotation at each end): linear along the member, Hermite across.
Cubic deflectionOrdinate(const Geometry& g, const std::array<double, 6>& d)
{
    const double C = g.C, S = g.S, L = g.L;
    const double u1 = C * d[0] + S * d[1], v1 = -S * d[0] + C * d[1], r1 = d[2];
    const double u2 = C * d[3] + S * d[4], v2 = -S * d[3] + C * d[4], r2 = d[5];
    // Clockwise rotations are minus the slope of v.
    const Cubic u{u1, u2 - u1, 0, 0};
    const Cubic v{v1, -L * r1, -3 * v1 + 2 * L * r1 + 3 * v2 + L * r2, 2 * v1 - L * r1 - 2 * v2 - L * r2};
    Cubic out{};
    add(out, u, -S);
    add(out, v, -C);
    return out;
}

// Forces the clamped ends exert on a member under the unit downward load at
// t (local: n along x̄, q along ȳ, m clockwise), as cubics in t.
struct EndForces {
    Cubic n, q, m;
};

EndForces clampedEnd(const Geometry& g, bool atEnd)
{
    const double qa = -g.S, qt = -g.C, L = g.L;  // the load along x̄ and ȳ
    if (!atEnd)
        return {{-qa, qa, 0, 0}, {-qt, 0, 3 * qt, -2 * qt}, {0, qt * L, -2 * qt * L, qt * L}};
    return {{0, -qa, 0, 0}, {0, 0, -3 * qt, 2 * qt}, {0, 0, -qt * L, qt * L}};
}

// The section force at x0 of the clamped member with the load before the
// section (`before`) or beyond it, by statics from the start.
Cubic clampedSection(const Geometry& g, Quantity q, double x0, bool before)
{
    const double qa = -g.S, qt = -g.C, L = g.L;
    const EndForces s = clampedEnd(g, false);
    const double ind = before ? 1 : 0;
    Cubic out{};
    switch (q) {
    case Quantity::Axial:
        add(out, s.n, -1);
        out[0] -= ind * qa;
        break;
    case Quantity::Shear:
        out = s.q;
        out[0] += ind * qt;
        break;
    default:
        out = s.m;
        add(out, s.q, x0);
        out[0] += ind * qt * x0;
        out[1] -= ind * qt * L;
        break;
    }
    return out;
}

// The displacement that releases the section quantity, as start-end
// displacements in global axes: what the quantity weighs the start-end
// forces with, carried to global axes (for M a unit rotation about the section).
std::array<double, 6> release(const Geometry& g, Quantity q, double x0)
{
    switch (q) {
    case Quantity::Axial: return {-g.C, -g.S, 0, 0, 0, 0};
    case Quantity::Shear: return {-g.S, g.C, 0, 0, 0, 0};
    default: return {-g.S * x0, g.C * x0, 1, 0, 0, 0};
    }
}

int directionOf(Quantity q)
{
    switch (q) {
    case Quantity::ReactionH: return 0;
    case Quantity::ReactionV: return 1;
    default: return 2;
    }
}

const char* freedomName(int direction)
{
    switch (direction) {
    case 0: return "水平位移";
    case 1: return "竖向位移";
    default: return "转角";
    }
}

const char* reactionName(int direction)
{
    switch (direction) {
    case 0: return "水平反力";
    case 1: return "竖向反力";
    default: return "反力矩";
    }
}

std::optional<Error> parsePath(const Frame& frame, std::string_view text, std::vector<std::size_t>& path)
{
    const std::string word(frame.memberWord());
    const std::size_t count = frame.memberCount();
    // Blanks, commas (also the full-width one) and the enumeration comma separate.
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "，") == 0 || text.compare(i, 3, "、") == 0) {
            plain += ' ';
            i += 3;
        } else {
            const char c = text[i++];
            plain += (c == ',' || c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
        }
    }
    std::vector<bool> seen(count + 1, false);
    std::size_t pos = 0;
    while (pos < plain.size()) {
        const std::size_t start = plain.find_first_not_of(' ', pos);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(plain.find(' ', start), plain.size());
        const std::string_view token = std::string_view(plain).substr(start, end - start);
        pos = end;
        const std::optional<double> v = parseStrict(token);
        if (!v || !std::isfinite(*v) || std::floor(*v) != *v)
            return fail(ErrorKind::Path, "荷载路径中的" + quotedText(token) + "不是" + word + "号。");
        const std::optional<std::size_t> number = wholeNumber(token, count);
        if (!number)
            return fail(ErrorKind::Path, "荷载路径中的" + word + " " + num(*v) + " 不存在（" + word + "号应为 1～"
                                             + num(count) + "）。");
        if (seen[*number])
            return fail(ErrorKind::Path, "荷载路径中" + word + " " + num(*number) + " 出现了两次。");
        seen[*number] = true;
        path.push_back(*number);
    }
    if (path.empty())
        return fail(ErrorKind::Path, "荷载路径为空：请输入" + word + "号，以空格或逗号分隔。");
    return std::nullopt;
}

// Turning points of the piece that bend away from its chord by more than
// rounding noise of the line's size `scale`.
void addExtremes(const MemberLine& line, const Piece& p, double scale, std::vector<Extreme>& out)
{
    const double h = p.to - p.from;
    if (!(h > 0) || !(scale > 0))
        return;
    // Roots of c1 + 2 c2 x + 3 c3 x².
    const double A = 3 * p.c[3], B = 2 * p.c[2], Cc = p.c[1];
    std::vector<double> roots;
    if (std::fabs(A) * h * h <= 1e-14 * (std::fabs(B) * h + std::fabs(Cc))) {
        if (B != 0)
            roots.push_back(-Cc / B);
    } else {
        const double disc = B * B - 4 * A * Cc;
        if (disc > 0) {
            const double q = -0.5 * (B + std::copysign(std::sqrt(disc), B));
            roots.push_back(q / A);
            if (q != 0)
                roots.push_back(Cc / q);
        }
    }
    std::sort(roots.begin(), roots.end());
    const double f0 = p.at(p.from), f1 = p.at(p.to);
    for (double x : roots) {
        if (!(x > p.from + 1e-9 * h && x < p.to - 1e-9 * h))
            continue;
        const double value = p.at(x);
        const double chord = f0 + (f1 - f0) * (x - p.from) / h;
        if (std::fabs(value - chord) > 1e-9 * scale)
            out.push_back({line.member, x, value});
    }
}

}  // namespace

bool isReaction(Quantity q)
{
    return q == Quantity::ReactionH || q == Quantity::ReactionV || q == Quantity::ReactionMoment;
}

double Piece::at(double x) const { return ((c[3] * x + c[2]) * x + c[1]) * x + c[0]; }

double Piece::slope(double x) const { return (3 * c[3] * x + 2 * c[2]) * x + c[1]; }

double MemberLine::at(double x, bool after) const
{
    if (pieces.empty())
        return 0;
    if (pieces.size() == 1)
        return pieces[0].at(x);
    const double x0 = pieces[0].to;
    return (x > x0 || (x == x0 && after)) ? pieces[1].at(x) : pieces[0].at(x);
}

std::optional<double> MemberLine::jump() const
{
    if (pieces.size() != 2)
        return std::nullopt;
    const double x0 = pieces[0].to;
    const double a = pieces[0].at(x0), b = pieces[1].at(x0);
    if (std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)}))
        return std::nullopt;
    return x0;
}

std::vector<Ordinate> tenthPoints(const Line& line)
{
    std::vector<Ordinate> out;
    out.reserve(line.members.size() * 11);
    for (const MemberLine& m : line.members) {
        const std::optional<double> jump = m.jump();
        for (int i = 0; i <= 10; ++i) {
            double x = i == 10 ? m.length : m.length * i / 10;
            // A section typed at a tenth point shows its jump there, also
            // where the tenth misses it by a rounding (0.7 * 3 / 10 is not 0.21).
            if (jump && std::fabs(*jump - x) <= 1e-12 * m.length) {
                x = *jump;
                out.push_back({m.member, x, m.at(x, false)});
            }
            out.push_back({m.member, x, m.at(x, true)});
        }
    }
    return out;
}

Outcome compute(const Frame& frame, const Request& request)
{
    Outcome out;
    out.line.quantity = request.quantity;
    const FactoredBand band = frame.band();
    if (!band.K || band.n == 0 || band.b == 0) {
        out.error = fail(ErrorKind::NotComputed, "还没有这组数据的计算结果，请先计算。");
        return out;
    }
    const std::string word(frame.memberWord());

    // The quantity.
    std::size_t sectionMember = 0;
    double x0 = 0;
    std::size_t node = 0;
    const int direction = directionOf(request.quantity);
    if (!isReaction(request.quantity)) {
        const auto pick = readSection(
            request.member, request.x, frame.memberCount(),
            [&](std::size_t k) {
                const Member m = frame.member(k);
                return std::hypot(m.x2 - m.x1, m.y2 - m.y1);
            },
            frame.memberWord(), frame.startWord());
        if (const auto* bad = std::get_if<SectionInputError>(&pick)) {
            out.error = fail(bad->member ? ErrorKind::Member : ErrorKind::Distance, bad->message);
            return out;
        }
        sectionMember = std::get<SectionPick>(pick).member;
        x0 = std::get<SectionPick>(pick).x;
    } else {
        const std::optional<std::size_t> j = wholeNumber(request.node, frame.nodeCount());
        if (!j) {
            out.error = fail(ErrorKind::Node, "结点 " + quotedText(request.node) + " 不存在（结点号应为 1～"
                                                  + num(frame.nodeCount()) + " 的整数）。");
            return out;
        }
        node = *j;
        if (!frame.held(node, direction)) {
            out.error = fail(ErrorKind::Direction, "结点 " + num(node) + " 的" + freedomName(direction)
                                                       + "没有约束，没有" + reactionName(direction) + "。");
            return out;
        }
    }
    std::vector<std::size_t> path;
    if (auto bad = parsePath(frame, request.path, path)) {
        out.error = std::move(bad);
        return out;
    }

    // The members the line needs, with their geometry when they fit the band
    // they were solved with.
    const std::vector<MemberEnd> ends = node ? frame.endsAt(node) : std::vector<MemberEnd>{};
    auto solved = [&](const Member& m) -> std::optional<Geometry> {
        if (!std::all_of(m.equation.begin(), m.equation.end(), [&](std::size_t e) { return e <= band.n; }))
            return std::nullopt;
        const Geometry g = geometryOf(m);
        if (!(g.L > 0) || !std::isfinite(g.L))
            return std::nullopt;
        return g;
    };
    auto unusable = [&] {
        out.error = fail(ErrorKind::NotComputed, "计算结果与当前数据不符，请重新计算。");
        return out;
    };

    // The unit release: z = the quantity's weights on the node displacements.
    std::vector<double> z(band.n, 0.0);
    auto scatter = [&](const Member& m, const std::array<double, 6>& forces) {
        for (std::size_t i = 0; i < 6; ++i)
            if (m.equation[i] != 0)
                z[m.equation[i] - 1] += forces[i];
    };
    if (sectionMember) {
        const Member m = frame.member(sectionMember);
        const std::optional<Geometry> g = solved(m);
        if (!g)
            return unusable();
        const std::array<double, 6> w = release(*g, request.quantity, x0);
        std::array<double, 6> f{};
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = 0; j < 6; ++j)
                f[i] += g->K[i][j] * w[j];
        scatter(m, f);
    }
    for (const MemberEnd& e : ends) {
        const Member m = frame.member(e.member);
        const std::optional<Geometry> g = solved(m);
        if (!g)
            return unusable();
        const std::size_t slot = (e.atEnd ? 3 : 0) + static_cast<std::size_t>(direction);
        std::array<double, 6> f{};
        for (std::size_t i = 0; i < 6; ++i)
            f[i] = g->K[i][slot];
        scatter(m, f);
    }
    // One solution with the factored matrix: the displaced shape of the release.
    band::substitute(band.K, band.n, band.b, z.data());

    out.line.members.reserve(path.size());
    for (std::size_t number : path) {
        const Member m = frame.member(number);
        const std::optional<Geometry> solvedGeometry = solved(m);
        if (!solvedGeometry)
            return unusable();
        const Geometry& g = *solvedGeometry;
        std::array<double, 6> d{};
        for (std::size_t i = 0; i < 6; ++i)
            d[i] = m.equation[i] ? z[m.equation[i] - 1] : 0.0;
        Cubic base = deflectionOrdinate(g, d);
        for (const MemberEnd& e : ends) {
            if (e.member != number)
                continue;
            const EndForces f = clampedEnd(g, e.atEnd);
            // The end force in global axes, in the reaction's direction.
            if (direction == 0) {
                add(base, f.n, g.C);
                add(base, f.q, -g.S);
            } else if (direction == 1) {
                add(base, f.n, g.S);
                add(base, f.q, g.C);
            } else {
                add(base, f.m);
            }
        }
        MemberLine line;
        line.member = number;
        line.length = g.L;
        if (number == sectionMember) {
            Cubic before = base, beyond = base;
            add(before, clampedSection(g, request.quantity, x0, true));
            add(beyond, clampedSection(g, request.quantity, x0, false));
            line.pieces.push_back({0, x0, toX(before, g.L)});
            line.pieces.push_back({x0, g.L, toX(beyond, g.L)});
        } else {
            line.pieces.push_back({0, g.L, toX(base, g.L)});
        }
        out.line.members.push_back(std::move(line));
    }

    // The line's size, from samples: it may vanish at every node.
    double scale = 0;
    for (const MemberLine& line : out.line.members)
        for (const Piece& p : line.pieces)
            for (int i = 0; i <= 10; ++i)
                scale = std::max(scale, std::fabs(p.at(p.from + (p.to - p.from) * i / 10)));
    for (const MemberLine& line : out.line.members)
        for (const Piece& p : line.pieces)
            addExtremes(line, p, scale, out.line.extremes);
    return out;
}

std::string defaultPath(const Frame& frame)
{
    // (left x, height, number) of the members nearer horizontal than vertical.
    std::vector<std::tuple<double, double, std::size_t>> beams;
    for (std::size_t k = 1; k <= frame.memberCount(); ++k) {
        const Member m = frame.member(k);
        if (std::fabs(m.x2 - m.x1) > std::fabs(m.y2 - m.y1))
            beams.emplace_back(std::min(m.x1, m.x2), (m.y1 + m.y2) / 2, k);
    }
    std::sort(beams.begin(), beams.end());
    std::string out;
    for (const auto& beam : beams) {
        if (!out.empty())
            out += ' ';
        out += num(std::get<2>(beam));
    }
    return out;
}

}  // namespace common::influence
