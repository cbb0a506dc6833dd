// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of a plane bar structure as plain data, shared by the three
// programs. No Qt here: a program describes its structure, loads and results
// with the input structs below, one of the build functions turns them into a
// Drawing (a display list in structure coordinates, y pointing up), and the
// platform view paints that list on a widget, a printer or a file.
//
// Typical use:
//
//   drawing::Structure s;
//   s.members.push_back({{0, 0}, {0, 4}, 1});
//   s.supports.push_back({{0, 0}, drawing::SupportKind::Fixed});
//   drawing::Diagram m{drawing::DiagramKind::Moment, {}};
//   m.members.push_back({0, {{0, 12.5}, {4, -3}}, -1});
//   drawing::Drawing d = drawing::drawDiagram(s, m);
//
// Sizes of symbols, arrows and text are in structure units too, chosen from
// the structure's size, so the whole picture scales as one and label
// overlaps can be judged here, without a window.
//
// Member axes: x' runs from a member's start to its end, y' is x' turned a
// quarter turn counter-clockwise. Positions along a member are distances
// from its start.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drawing {

struct Point {
    double x = 0;
    double y = 0;
};

struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return right < left || top < bottom; }
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// ---------------------------------------------------------------- input

struct Node {
    Point at;
    int number = 0;  // written beside the node; 0 writes nothing
};

struct Member {
    Point start;
    Point end;
    int number = 0;  // written at mid-length; 0 writes nothing
};

enum class SupportKind {
    Fixed,    // clamped: hatched wall
    Pin,      // hinged: triangle on hatched ground
    Roller,   // one translation held: triangle on rollers
    Sliding,  // rotation and one translation held: two parallel links
};

struct Support {
    Point at;
    SupportKind kind = SupportKind::Fixed;
    // Direction from the node towards the ground (need not be unit length).
    // For a roller and a sliding support it is the direction held.
    Point toGround{0, -1};
};

// A dashed link between two nodes, e.g. one node's freedom tied to another's.
// Drawn as a curve bowed to one side, so no member under it looks dashed,
// with its note beside the curve's middle.
struct Tie {
    Point from;
    Point to;
    Point direction{1, 0};  // the tied direction, drawn as a small double arrow
    std::string text{};     // optional note beside the link
};

// A force at a node: an arrow along `direction` times the sign of `value`,
// its head at the node. The label is the magnitude unless `text` is given.
struct NodalForce {
    Point at;
    Point direction{0, -1};
    double value = 0;
    std::string text{};
};

// A couple at a node: a curved arrow, counter-clockwise for a positive value.
struct NodalCouple {
    Point at;
    double value = 0;
    std::string text{};
};

enum class MemberLoadKind {
    Force,             // transverse point force at `from`, positive along +y'
    Distributed,       // transverse load from `from` to `to`, intensity `value` at `from`
                       // varying linearly to `value2` at `to`; positive along +y'
    Axial,             // axial point force at `from`, positive along +x'
    AxialDistributed,  // axial load of intensity `value` from `from` to `to`, positive along +x'
    Couple,            // couple at `from`, counter-clockwise positive
};

struct MemberLoad {
    std::size_t member = 0;  // index into Structure::members
    MemberLoadKind kind = MemberLoadKind::Force;
    double from = 0;
    double to = 0;
    double value = 0;
    double value2 = 0;
    std::string text{};  // label; empty: the magnitude (largest for a varying load)
};

// Symbols put at one end of a member for effects acting there only
// (end force pairs, imposed end displacements and rotations).
enum class MarkerSymbol {
    Axial,         // arrow along the axis at the end, along +x' for a positive value
    Transverse,    // arrow across the axis at the end, along +y' for a positive value
    Couple,        // curved arrow, counter-clockwise for a positive value
    Displacement,  // imposed translation: arrow with a bar across its tail;
                   // along `direction` (member axes) times the sign of `value`
    Rotation,      // imposed rotation: curved arrow with a bar
};

struct EndMarker {
    std::size_t member = 0;  // index into Structure::members
    bool atEnd = false;      // false: at the start, true: at the end
    MarkerSymbol symbol = MarkerSymbol::Axial;
    double value = 0;
    Point direction{1, 0};  // Displacement only: direction in member axes (x', y')
    std::string text{};     // label; empty: the magnitude
};

struct Structure {
    std::vector<Node> nodes{};
    std::vector<Member> members{};
    std::vector<Support> supports{};
    std::vector<Tie> ties{};
    std::vector<Point> hinges{};  // hinged joints: open circles
};

struct Loads {
    std::vector<NodalForce> forces{};
    std::vector<NodalCouple> couples{};
    std::vector<MemberLoad> memberLoads{};
    std::vector<EndMarker> markers{};
};

// One value of a diagram at a position along a member. Stations are sorted by
// `x`; two stations at the same `x` mark a jump (the value before, then after).
// Both ends and both sides of every jump are labelled; `label` asks for a
// label inside the member too (an extreme, a load point).
struct Station {
    double x = 0;
    double value = 0;
    bool label = false;
};

enum class DiagramKind {
    Moment,  // drawn without sign, labels give magnitudes
    Shear,   // signed, each region marked ⊕ / ⊖
    Axial,   // signed, each region marked ⊕ / ⊖
};

struct MemberDiagram {
    std::size_t member = 0;  // index into Structure::members
    std::vector<Station> stations{};
    // Moment: the side a positive value is drawn on, +1 towards +y', -1
    // towards -y'; pass the side that makes the ordinate lie on the tension side.
    // Shear and axial force: positive values go by the member's direction
    // (kSideRule), whatever its node order; -1 here turns that over.
    double positiveSide = 1;
    // Only the end values are known: they are drawn as ordinates at the ends
    // with nothing between, not filled, shear and axial values marked ⊕ / ⊖.
    bool dashed = false;
};

// The rule written under every shear and axial-force picture.
inline constexpr const char* kSideRule = "正值画在近水平杆件的上侧、近竖直杆件的左侧";

struct Diagram {
    DiagramKind kind = DiagramKind::Moment;
    std::vector<MemberDiagram> members{};
    std::string note{};  // written above the picture's top-left corner when not empty
};

// Global displacement (u, v) of the point at `x` along a member.
struct DeflectionPoint {
    double x = 0;
    Point d;
};

struct DeformedMember {
    std::size_t member = 0;                 // index into Structure::members
    std::vector<DeflectionPoint> points{};  // sorted by x, both ends included
};

struct Options {
    bool showValues = true;  // value labels of loads and diagrams
};

// --------------------------------------------------------------- output

enum class Ink {
    Structure,        // members
    Undeformed,       // thin grey frame under the deformed shape
    Deformed,         // the deformed frame
    Support,          // support symbols and their hatching
    Tie,              // dashed links
    Load,             // load arrows, outlines and end markers
    DiagramOutline,   // the diagram's curve and its closing ordinates
    DiagramFill,      // moment area
    DiagramPositive,  // shear / axial area with positive values
    DiagramNegative,  // shear / axial area with negative values
    Node,             // node dots
    Leader,           // thin line from a moved label to its point
};

enum class TextStyle {
    NodeNumber,
    MemberNumber,  // drawn boxed
    LoadValue,
    DiagramValue,
    Sign,  // ⊕ / ⊖
    Note,  // e.g. the magnification of the deformed shape
};

enum class Anchor {
    Centre,
    Left,
    Right,
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

struct Polyline {
    std::vector<Point> points{};
    Ink ink = Ink::Structure;
    bool dashed = false;
    bool closed = false;
};

struct Polygon {
    std::vector<Point> points{};
    Ink ink = Ink::DiagramFill;
};

// A straight arrow with its head at `head`.
struct Arrow {
    Point tail;
    Point head;
    Ink ink = Ink::Load;
    bool doubleHeaded = false;
};

// A circular arc from `startAngle` through `sweep` (radians, counter-clockwise
// positive), with an arrow head at its end when `arrowHead` is set.
struct Arc {
    Point centre;
    double radius = 0;
    double startAngle = 0;
    double sweep = 0;
    Ink ink = Ink::Load;
    bool arrowHead = true;
};

struct Circle {
    Point centre;
    double radius = 0;
    Ink ink = Ink::Node;
    bool filled = true;
};

// A text whose box touches `at` at the side or corner named by `anchor`
// (Anchor::Left: the box's left edge, mid-height, lies at `at`).
struct Label {
    Point at;
    std::string text{};  // UTF-8
    Anchor anchor = Anchor::Centre;
    double height = 0;  // text height in structure units
    TextStyle style = TextStyle::DiagramValue;
};

struct Drawing {
    std::vector<Polygon> polygons{};  // painted first
    std::vector<Polyline> lines{};
    std::vector<Circle> circles{};
    std::vector<Arrow> arrows{};
    std::vector<Arc> arcs{};
    std::vector<Label> labels{};  // painted last
    Box bounds;                   // everything above, labels included
    double unit = 1;              // symbol size the drawing was made with
    double headLength = 0.3;      // arrow head length in structure units
    double lineWidth = 0.02;      // width of a structure line in structure units
};

// ---------------------------------------------------------- build steps

// Symbol size for a structure: a fraction of its size, kept below a quarter of
// the typical member length so symbols stay apart on dense frames.
double symbolUnit(const Structure& structure);

// Members as lines, nodes as dots with numbers, member numbers at mid-length,
// supports, ties and every load by kind with its value.
Drawing drawStructure(const Structure& structure, const Loads& loads, const Options& options = {});

// The undeformed frame thin and grey, the deformed frame magnified so its
// largest displacement is about a tenth of the frame's size, with the note
// "放大系数 ×N". N is a round number (1, 2 or 5 times a power of ten); a frame
// that does not move gets the note "无变形" instead.
Drawing drawDeformed(const Structure& structure, const std::vector<DeformedMember>& deformed,
                     const Options& options = {});

// The members and the diagram: largest ordinate a fixed fraction of the
// structure's size, filled areas, value labels at the ends, at both sides of
// every jump and at flagged stations; shear and axial regions marked ⊕ / ⊖
// and kSideRule written under them. Labels never overprint: one with no
// free place moves off with a leader line or is left out (load-point values
// first, then marks of small regions, end values last), and the picture then
// says "部分数值未显示". Equal values (in the digits shown) at one point, or
// closer than a label's width, are written once. A structure without a
// readable scale gives one line saying so instead.
Drawing drawDiagram(const Structure& structure, const Diagram& diagram, const Options& options = {});

// Magnification drawDeformed uses for a largest displacement `largest` on a
// structure of size `size` (0 when nothing moves).
double magnification(double size, double largest);

// Largest ordinate drawDiagram gives a diagram on this structure.
double diagramHeight(const Structure& structure);

// Ordinate scale drawDiagram uses (structure units per unit of value).
double diagramScale(const Structure& structure, const Diagram& diagram);

// Value text: 4 significant digits, trailing zeros dropped, never "-0";
// plain positional form up to 999,999 with every integer digit kept
// (12345.6 -> "12346"), exponent form ("1.235E+06", "-2.5E-05") below 0.001
// and from a million up.
std::string valueText(double value);

// Estimated box of a label (same estimate the placement works with).
Box labelBox(const Label& label);

// Adds a label a program places itself (a note, a span's length) and widens
// the drawing's bounds to hold it.
void addLabel(Drawing& drawing, Label label);

// Estimated width of a text of the given height: CJK characters are square,
// others about 0.6 of the height.
double textWidth(std::string_view text, double height);

// The points of a polyline without those lying within `tolerance` of the
// chord that skips them, first and last kept, into `out` (cleared first): a
// diagram of thousands of stations as the few points its drawn size can
// show. A chord skips at most 16 points, which keeps this linear.
void thinned(const std::vector<Point>& points, double tolerance, std::vector<Point>& out);

// Bounding box of a structure's members, nodes and supports points.
Box structureBounds(const Structure& structure);

}  // namespace drawing
