// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The internal forces and displacements at any section of a computed frame,
// as the picture screen asks for them: the member under the mouse (hit
// testing in structure coordinates) or a typed member and distance, answered
// in one line. The frame programs' picture sets offer it; no Qt.
//
//   if (const drawing::SectionQuery* q = set->sectionQuery()) {
//       if (auto hit = drawing::hitMember(*q, point, tolerance))
//           label = drawing::sectionLine(*q, hit->member, hit->x);
//       label = drawing::typedSectionLine(*q, "3", "2.5");   // or the refusal
//   }
//   // "单元 3  x=2.5  N=-12.5  Q=4.25  M=17.8  u=0.0012 v=-0.0034"

#include "common/member_statics.h"
#include "drawing/drawing.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace drawing {

// Both sides of a section (equal unless a point load or couple sits there)
// and its displacement in the node axes (global x, y).
struct SectionValues {
    common::SectionForces before;  // the side towards x = 0
    common::SectionForces after;
    double u = 0;
    double v = 0;
};

class SectionQuery
{
public:
    virtual ~SectionQuery() = default;
    virtual std::size_t memberCount() const = 0;
    // Member 1..memberCount: where x = 0 and x = length lie, in structure coordinates.
    virtual Point memberStart(std::size_t member) const = 0;
    virtual Point memberEnd(std::size_t member) const = 0;
    virtual double memberLength(std::size_t member) const = 0;
    // The section at x (0..length) of member 1..memberCount.
    virtual SectionValues section(std::size_t member, double x) const = 0;
    // What the program calls a member ("单元", "杆件"), where x starts
    // ("始端结点", "小端"), and the sign convention of its section forces, one line.
    virtual std::string_view memberWord() const = 0;
    virtual std::string_view startWord() const = 0;
    virtual std::string_view signConvention() const = 0;
};

// A value to 6 significant digits, written as the suite writes numbers.
std::string sixDigits(double value);

// "单元 3  x=2.5  N=…  Q=…  M=…  u=… v=…"; where a value differs on the two
// sides, both are written, the side towards x = 0 first ("Q=4.25→-5.75").
std::string sectionLine(const SectionQuery& query, std::size_t member, double x);

struct MemberHit {
    std::size_t member = 0;  // 1..memberCount
    double x = 0;            // from the member's start
};

// A typed member and distance, or the Chinese message naming what is wrong with them.
std::variant<MemberHit, std::string> typedSection(const SectionQuery& query, std::string_view member,
                                                  std::string_view x);
// Its line, or that message.
std::string typedSectionLine(const SectionQuery& query, std::string_view member, std::string_view x);

// The member nearest to `p` within `tolerance` (structure units), and where
// along it p lies; x is rounded to a step of 1, 2 or 5 times a power of ten
// not above `step`, so the line shows short numbers. Linear in members.
std::optional<MemberHit> hitMember(const SectionQuery& query, Point p, double tolerance, double step = 0);

}  // namespace drawing
