// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frameproject's member-load types in the terms of the shared member statics
// (common/member_statics.h), and the statics of an element from the end
// forces of its report. No Qt.
//
// With the end forces F of the report (forces on the element, moments
// clockwise positive) the ends are N(0) = -n1, Q(0) = q1, M(0) = m1 and
// N(L) = n2, Q(L) = -q2, M(L) = -m2.

#include "common/member_statics.h"
#include "frameproject/solver/fixed_end_forces.h"

#include <utility>
#include <vector>

namespace frameproject::pictures {

using common::DeflectionSample;
using common::EndDisplacements;
using common::ForceStation;
using common::integrateDeflection;
using common::SectionForces;
using common::SpanLoad;

// The span load of member-load type `ind` (integer part taken) with fields A
// and Q; false for types 7 to 12 and invalid types (no load along the span).
bool spanLoadOf(double ind, double A, double Q, SpanLoad& load);

// The statics of an element from its report's end forces F[1..6].
class ElementStatics : public common::MemberStatics
{
public:
    ElementStatics(double length, const solver::EndForces& F, std::vector<SpanLoad> loads)
        : MemberStatics(length, {-F[1], F[2], F[3]}, {F[4], -F[5], -F[6]}, std::move(loads))
    {}
};

}  // namespace frameproject::pictures
