// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statics of one straight member of a plane frame: the section forces N, Q, M
// at any x from the member's start-end forces and the loads along its span,
// the exact extremes of M, and the elastic line (u, v and the rotation) by
// integrating the curvature from the start end, with its closure check at the
// far end. Shared by the frame programs' pictures; no Qt.
//
// Axes: x̄ from start to end, ȳ a quarter turn counter-clockwise from x̄.
// Signs along the member:
//   N  tension positive;
//   Q  positive when it turns the piece between two sections clockwise (Q = dM/dx);
//   M  positive when it stretches the -ȳ side (sagging when ȳ points up).
//
//   common::MemberStatics st(L, start, end, {{SpanLoad::Kind::Transverse, 2, 2, -10}});
//   common::SectionForces f = st.at(1.5);          // N, Q, M at x = 1.5
//   auto [before, after] = st.sides(2);            // both sides of the jump at 2
//   auto stations = st.stations();                 // what a diagram draws
//   common::ElasticLine line(st, ends, EA, EI);
//   common::DeflectionSample d = line.at(1.5);     // u, v, rotation at 1.5
//
// Between two neighbouring breakpoints (ends, point loads, ends of distributed
// loads) N, Q and M are polynomials (M at most cubic), built by one sweep over
// the loads sorted by position: building costs loads × log(loads), a query
// log(loads), the stations loads plus samples.

#include <array>
#include <cstddef>
#include <vector>

namespace common {

// A load along the span in the member's own terms.
struct SpanLoad {
    enum class Kind {
        Transverse,   // point force `value` along ȳ at `from`
        Couple,       // clockwise couple `value` at `from`
        Axial,        // point force `value` along x̄ at `from`
        Distributed,  // along ȳ, `value` at `from` varying linearly to `value2` at `to`
        AxialSpread,  // along x̄, uniform `value` from `from` to `to`
    };
    Kind kind = Kind::Transverse;
    double from = 0;
    double to = 0;
    double value = 0;
    double value2 = 0;
};

struct SectionForces {
    double N = 0;
    double Q = 0;
    double M = 0;
};

// One value at a station; two stations at the same x are the two sides of a jump.
struct ForceStation {
    double x = 0;
    SectionForces forces;
    bool label = false;      // loadPoint or extreme: worth a value label inside the span
    bool loadPoint = false;  // at a point load or couple
    bool extreme = false;    // an interior extreme of M (Q changes sign there)
};

class MemberStatics
{
public:
    // `start` the section forces just after the start end (before any load
    // at x = 0), `end` those just before the far end (after every load).
    // Only loads on [0, length] act; the part of a distributed load beyond
    // the member is left out.
    MemberStatics(double length, const SectionForces& start, const SectionForces& end, std::vector<SpanLoad> loads);

    double length() const { return length_; }

    // Forces at x by statics from the start; a point load at exactly x counts
    // when `after` is set.
    SectionForces at(double x, bool after = true) const;

    struct Sides {
        SectionForces before;
        SectionForces after;
    };
    // Both sides of x; they differ only at a point load or couple.
    Sides sides(double x) const { return {at(x, false), at(x, true)}; }

    // Interior extremes of M: the zeros of Q inside each piece, found exactly, sorted.
    std::vector<double> momentExtremes() const;

    // The stations of the diagrams: both ends, both sides of every point load
    // and couple, the ends of every distributed load, every interior extreme
    // of M and at least `minSamples` intervals along the member. The first
    // station holds `start` and the last one `end`; when statics from the
    // start does not land on `end` (end effects not in equilibrium), the last
    // two stations show that jump at the end.
    std::vector<ForceStation> stations(int minSamples = 16) const;

    // True when statics from the start lands on `end` up to rounding.
    bool closes() const;

    // Positions where N, Q or M change their formula, sorted, inside [0, L].
    const std::vector<double>& breakpoints() const { return breaks_; }

private:
    struct Piece {
        double from = 0;            // the piece covers [from, next piece's from]
        std::array<double, 2> n{};  // N = n0 + n1 x
        std::array<double, 3> q{};  // Q = q0 + q1 x + q2 x²
        std::array<double, 4> m{};  // M = m0 + m1 x + m2 x² + m3 x³
    };
    const Piece& pieceAt(double x, bool after) const;
    static SectionForces evaluate(const Piece& p, double x);

    double length_ = 0;
    SectionForces start_, end_;
    std::vector<Piece> pieces_;  // sorted by `from`; pieces_[0] holds the start values
    std::vector<double> breaks_;
    std::vector<double> pointLoads_;  // positions of point loads and couples inside [0, L]
};

// Local end displacements of a member (u along x̄, v along ȳ, rotation
// clockwise positive) at its start [0..2] and end [3..5].
using EndDisplacements = std::array<double, 6>;

struct DeflectionSample {
    double x = 0;
    double u = 0;      // along x̄
    double v = 0;      // along ȳ
    double theta = 0;  // clockwise positive
};

// The deformed axis: u from the strain N/EA + strainFree, v and the rotation
// from the curvature M/EI + curvatureFree, integrated exactly (Gauss-Legendre
// on each polynomial piece) from the start end's displacement and rotation.
// An EA or EI of 0 adds no strain or curvature of its own, so the shape stays
// finite. Keeps the state at every breakpoint: a query costs log(loads).
class ElasticLine
{
public:
    ElasticLine(const MemberStatics& statics, const EndDisplacements& ends, double EA, double EI, double strainFree = 0,
                double curvatureFree = 0);

    DeflectionSample at(double x) const;

    // Where the integration lands at the far end, minus the far end's own
    // displacements (u, v, rotation): zero up to rounding when the member's
    // forces, loads and end displacements agree.
    std::array<double, 3> closure() const;

private:
    DeflectionSample advance(const DeflectionSample& from, double to) const;
    double curvature(double s) const;
    double strain(double s) const;

    MemberStatics statics_;  // a copy: the line outlives nothing
    EndDisplacements ends_;
    double EA_, EI_, strainFree_, curvatureFree_;
    std::vector<DeflectionSample> atBreaks_;  // the state at every breakpoint
};

// The elastic line sampled at `positions` (clamped to the member), in order.
std::vector<DeflectionSample> integrateDeflection(const MemberStatics& statics, const EndDisplacements& ends, double EA,
                                                  double EI, double strainFree, double curvatureFree,
                                                  const std::vector<double>& positions);

}  // namespace common
