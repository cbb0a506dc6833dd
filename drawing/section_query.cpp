// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/section_query.h"

#include "common/numbers.h"
#include "common/section_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <variant>

namespace drawing {

// Rounds by printing in exponent form with one digit before the point and five after, then reading
// that back. So 3.14159265 becomes 3.14159 and 123456789 becomes 1.23457e8 before plainText writes
// it. Infinities and NaN skip the round trip and go to plainText as they are.
std::string sixDigits(double value)
{
    if (!std::isfinite(value))
        return common::plainText(value);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.5e", value);
    const double rounded = std::strtod(buf, nullptr);
    return common::plainText(rounded == 0 ? 0.0 : rounded);  // no "-0"
}

namespace {

// Writes "  name=value". The arrow and second value are added only when the two sides differ after
// rounding to six digits, so sides that differ beyond the sixth digit print once.
void addValue(std::string& out, const char* name, double before, double after)
{
    out += "  ";
    out += name;
    out += '=';
    const std::string a = sixDigits(before), b = sixDigits(after);
    out += a;
    if (b != a)
        out += "→" + b;
}

// 1, 2 or 5 times a power of ten, not above `step`.
double roundStep(double step)
{
    // The caller passes only positive finite steps. Examples: step 0.37 gives p = 0.1, and 5·0.1
    // is too big, so 0.2 is returned; step 7 gives 5; step 10 gives 10.
    const double p = std::pow(10.0, std::floor(std::log10(step)));
    for (double f : {5.0, 2.0, 1.0})
        if (f * p <= step)
            return f * p;
    return p;
}

}  // namespace

std::string sectionLine(const SectionQuery& query, std::size_t member, double x)
{
    const SectionValues s = query.section(member, x);
    std::string out(query.memberWord());
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "a" + std::string at -O3.
    out += ' ';
    out += std::to_string(member);
    out += "  x=";
    out += sixDigits(x);
    addValue(out, "N", s.before.N, s.after.N);
    addValue(out, "Q", s.before.Q, s.after.Q);
    addValue(out, "M", s.before.M, s.after.M);
    out += "  u=";
    out += sixDigits(s.u);
    out += " v=";
    out += sixDigits(s.v);
    return out;
}

// Parsing and range checks of both strings are left to common::readSection, which is given the
// member count, each member's length through the lambda, and the program's two words for its
// messages.
std::variant<MemberHit, std::string> typedSection(const SectionQuery& query, std::string_view member,
                                                  std::string_view x)
{
    const auto pick = common::readSection(
        member, x, query.memberCount(), [&](std::size_t k) { return query.memberLength(k); }, query.memberWord(),
        query.startWord());
    if (const auto* bad = std::get_if<common::SectionInputError>(&pick))
        return bad->message;
    const auto& ok = std::get<common::SectionPick>(pick);
    return MemberHit{ok.member, ok.x};
}

std::string typedSectionLine(const SectionQuery& query, std::string_view member, std::string_view x)
{
    const auto section = typedSection(query, member, x);
    if (const auto* message = std::get_if<std::string>(&section))
        return *message;
    const auto& ok = std::get<MemberHit>(section);
    return sectionLine(query, ok.member, ok.x);
}

std::optional<MemberHit> hitMember(const SectionQuery& query, Point p, double tolerance, double step)
{
    std::optional<MemberHit> best;
    // Starting at the tolerance means only members within it can win. Because of `<=`, a later
    // member at equal distance replaces an earlier one, and a NaN distance fails the test and is
    // skipped.
    double bestDistance = tolerance;
    for (std::size_t k = 1; k <= query.memberCount(); ++k) {
        const Point a = query.memberStart(k), b = query.memberEnd(k);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double squared = dx * dx + dy * dy;
        // Zero-length or non-finite members are skipped, because the projection below divides by
        // their squared length.
        if (!(squared > 0) || !std::isfinite(squared))
            continue;
        // t is p's projection onto a-b as a fraction of the member, clamped so that points past an
        // end measure to that end. Example: a=(0,0), b=(4,0), p=(5,1) gives t=20/16, clamped to 1,
        // and distance hypot(-1,-1)≈1.414.
        const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0);
        const double distance = std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
        if (!(distance <= bestDistance))
            continue;
        bestDistance = distance;
        const double L = query.memberLength(k);
        // x scales t by the query's own length, not by the drawn distance between the ends.
        double x = t * L;
        if (step > 0 && std::isfinite(step)) {
            const double s = roundStep(step);
            // Example: step 0.37 gives s = 0.2, so x = 1.13 becomes round(5.65)·0.2 = 1.2. The
            // clamp keeps a rounded x within 0..L.
            x = std::clamp(std::round(x / s) * s, 0.0, L);
        }
        best = MemberHit{k, x};
    }
    return best;
}

}  // namespace drawing
