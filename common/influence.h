// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Influence lines of a unit vertical load moving along members of a plane
// frame whose stiffness matrix has already been reduced by the band
// elimination (common/band_solver.h). Shared by framewizard and frameproject,
// each of which describes its frame through `Frame`. No Qt.
//
// The method is the reciprocal theorem (Müller-Breslau): the quantity is a
// linear function a·D of the node displacements D plus, on the members it
// belongs to, the member's own clamped response. So the whole line needs one
// extra solution z = K⁻¹a with the factored K (the displacements of the
// structure under the unit release of the quantity); the ordinate at a point
// is then minus the vertical deflection of z's shape there (each member's
// exact shape from its end displacements: linear along it, cubic across it)
// plus the clamped response of the released member. Statically determinate
// parts come out straight, indeterminate ones as the true cubics.
//
// Signs: a positive ordinate means the quantity's positive sense under a
// downward unit load (the screen draws it above the base line). N tension
// positive; Q and M as the programs' section forces (the force along ȳ and
// the clockwise moment the start side exerts on the far side, so a sagging
// M is positive on a member running left to right); H along +x, V upward,
// the reaction moment clockwise.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common::influence {

// A member as the core sees it: start and end, stiffnesses, and the equation
// numbers (1-based; 0: held) of its end freedoms x, y, rotation (clockwise)
// at the start, then at the end.
struct Member {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double EA = 0, EI = 0;
    std::array<std::size_t, 6> equation{};
};

enum class Quantity { Moment, Shear, Axial, ReactionH, ReactionV, ReactionMoment };

bool isReaction(Quantity q);

// A member end meeting at a node: `atEnd` false for its start.
struct MemberEnd {
    std::size_t member = 0;
    bool atEnd = false;
};

// The reduced band of a successful computation (row i holds K[i][i..i+b-1]).
struct FactoredBand {
    const double* K = nullptr;
    std::size_t n = 0;
    std::size_t b = 0;
};

// A program's frame after a successful computation. Members and nodes are
// numbered from 1.
class Frame
{
public:
    virtual ~Frame() = default;
    virtual std::size_t memberCount() const = 0;
    virtual std::size_t nodeCount() const = 0;
    virtual Member member(std::size_t number) const = 0;
    // Whether freedom `direction` (0 x, 1 y, 2 rotation) of the node is held.
    virtual bool held(std::size_t node, int direction) const = 0;
    virtual std::vector<MemberEnd> endsAt(std::size_t node) const = 0;
    virtual FactoredBand band() const = 0;
    // How the program calls a member ("单元", "杆件") and where its x starts
    // ("始端", "小端").
    virtual std::string_view memberWord() const = 0;
    virtual std::string_view startWord() const = 0;
};

// What the user asked for, as typed: the section's member and distance x
// (Moment, Shear, Axial) or the node (reactions), and the load path, member
// numbers separated by blanks or commas, each travelled from its start.
struct Request {
    Quantity quantity = Quantity::Moment;
    std::string member;
    std::string x;
    std::string node;
    std::string path;
};

// A cubic c0 + c1 x + c2 x² + c3 x³ in the distance x from the member's start, on [from, to].
struct Piece {
    double from = 0;
    double to = 0;
    std::array<double, 4> c{};
    double at(double x) const;
    double slope(double x) const;
};

// The line along one path member: one piece, or for the member of a section
// two meeting at the section (the load before it, then beyond it; either may
// be a single point when the section is at an end).
struct MemberLine {
    std::size_t member = 0;
    double length = 0;
    std::vector<Piece> pieces;
    // Ordinate with the load at x; at the section `after` picks the side
    // beyond it (the load then lies between the section and the member's end).
    double at(double x, bool after = true) const;
    // Where the line jumps (the section of Q and N; of M never), if on this member.
    std::optional<double> jump() const;
};

// A turning point of a curve inside a piece (a maximum or minimum).
struct Extreme {
    std::size_t member = 0;
    double x = 0;
    double value = 0;
};

struct Line {
    Quantity quantity = Quantity::Moment;
    std::vector<MemberLine> members;  // in path order
    std::vector<Extreme> extremes;    // in path order, then along each member
};

// An ordinate of the table: member, x from its start, value.
struct Ordinate {
    std::size_t member = 0;
    double x = 0;
    double value = 0;
};

// Both ends and the tenth points of every path member, in path order; where
// the line jumps at one of them both sides, the near side first.
std::vector<Ordinate> tenthPoints(const Line& line);

enum class ErrorKind {
    NotComputed,  // no factored band, or one that does not fit the frame
    Member,       // the section's member is not a member number
    Distance,     // x is not a number between 0 and the member's length
    Node,         // the node is not a node number
    Direction,    // that freedom of the node is not held
    Path,         // empty, a word that is no member number, a missing or repeated member
};

struct Error {
    ErrorKind kind;
    std::string message;  // simplified Chinese, names what is wrong
};

struct Outcome {
    std::optional<Error> error;
    Line line;  // meaningful only when ok()
    bool ok() const { return !error; }
};

// Checks the request and computes the line; every fault is a value.
Outcome compute(const Frame& frame, const Request& request);

// The load path the screen offers first: the members nearer horizontal than
// vertical, by the x of their left end, then by height and number; numbers
// separated by blanks.
std::string defaultPath(const Frame& frame);

}  // namespace common::influence
