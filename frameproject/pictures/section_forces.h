#pragma once
// Internal forces and deflection along one element of frameproject, by
// statics from the element's start-end forces and the member loads of types
// 1 to 6 lying between the start and the section. No Qt.
//
// Signs along the element (local axes x̄ from start to end, ȳ a quarter turn
// counter-clockwise from x̄):
//   N  tension positive;
//   Q  positive when it turns the piece between two sections clockwise;
//   M  positive when it stretches the -ȳ side (sagging when ȳ points up).
// With the end forces F of the report (forces on the element, moments
// clockwise positive) the ends are N(0) = -n1, Q(0) = q1, M(0) = m1 and
// N(L) = n2, Q(L) = -q2, M(L) = -m2.
//
// Between two neighbouring breakpoints (element ends, point loads, ends of
// distributed loads) N, Q and M are polynomials (M at most cubic); they are
// built by one sweep over the loads sorted by position, so an element's work
// grows with its loads times their logarithm, not with their square.

#include "frameproject/solver/fixed_end_forces.h"

#include <array>
#include <cstddef>
#include <vector>

namespace frameproject::pictures {

// A member load of types 1 to 6 in the element's own terms.
struct SpanLoad {
    enum class Kind {
        Transverse,  // point force `value` along ȳ at `from`        (type 2)
        Couple,      // clockwise couple `value` at `from`            (type 3)
        Axial,       // point force `value` along x̄ at `from`        (type 5)
        Distributed, // along ȳ, `value` at `from` to `value2` at `to` (types 1, 4)
        AxialSpread, // along x̄, uniform `value` from `from` to `to` (type 6)
    };
    Kind kind = Kind::Transverse;
    double from = 0;
    double to = 0;
    double value = 0;
    double value2 = 0;
};

// The span load of member-load type `ind` (integer part taken) with fields A
// and Q; false for types 7 to 12 and invalid types (no load along the span).
bool spanLoadOf(double ind, double A, double Q, SpanLoad& load);

struct SectionForces {
    double N = 0;
    double Q = 0;
    double M = 0;
};

// One value at a station; two stations at the same x are the two sides of a jump.
struct ForceStation {
    double x = 0;
    SectionForces forces;
    bool label = false;  // a load point or an interior extreme of M
};

class ElementStatics {
public:
    // `F` the element's end forces (F[1..6] as in the report), `length` its length.
    ElementStatics(double length, const solver::EndForces& F, std::vector<SpanLoad> loads);

    double length() const { return length_; }

    // Forces at x by statics from the start; a point load at exactly x counts
    // when `after` is set.
    SectionForces at(double x, bool after = true) const;

    // The stations of the diagrams: both ends, both sides of every point load
    // and couple, the ends of every distributed load, every interior extreme
    // of M (where Q changes sign, found exactly) and at least `minSamples`
    // intervals along the element. The first station holds the start values
    // of the report and the last one its end values; when statics from the
    // start does not land on them (end effects of types 7 to 12 that are not
    // in equilibrium), the last two stations show that jump at the end.
    std::vector<ForceStation> stations(int minSamples = 16) const;

    // Positions where N, Q or M change their formula, sorted, inside [0, L].
    const std::vector<double>& breakpoints() const { return breaks_; }

private:
    struct Piece {
        double from = 0;                  // the piece covers [from, next piece's from]
        std::array<double, 2> n{};        // N = n0 + n1 x
        std::array<double, 3> q{};        // Q = q0 + q1 x + q2 x²
        std::array<double, 4> m{};        // M = m0 + m1 x + m2 x² + m3 x³
    };
    // The piece in force just after x (after) or just before it.
    const Piece& pieceAt(double x, bool after) const;
    static SectionForces evaluate(const Piece& p, double x);

    double length_ = 0;
    solver::EndForces F_{};
    std::vector<Piece> pieces_;       // sorted by `from`; pieces_[0] holds the start values
    std::vector<double> breaks_;
    std::vector<double> pointLoads_;  // positions of point loads and couples inside [0, L]
};

// Local end displacements of an element (u along x̄, v along ȳ, rotation
// clockwise positive) at its start [0..2] and end [3..5].
using EndDisplacements = std::array<double, 6>;

struct DeflectionSample {
    double x = 0;
    double u = 0;      // along x̄
    double v = 0;      // along ȳ
    double theta = 0;  // clockwise positive
};

// The element's deformed axis: u from the strain N/EA + strainFree, v and the
// rotation from the curvature M/EI + curvatureFree, integrated exactly
// (Gauss-Legendre on each polynomial piece) from the start end's displacement
// and rotation. Samples at the given stations' positions, in order.
// `strainFree` and `curvatureFree` are the element's own strain and curvature
// (types 11 and 12). An EA or EI of 0 adds no strain or curvature of its own,
// so the shape stays finite.
std::vector<DeflectionSample> integrateDeflection(const ElementStatics& statics, const EndDisplacements& ends,
                                                  double EA, double EI, double strainFree, double curvatureFree,
                                                  const std::vector<double>& positions);

}  // namespace frameproject::pictures
