// SPDX-License-Identifier: GPL-3.0-or-later
// The influence-line picture: values at the section, the nodes and the
// extremes, the regions' signs, the moving load, and labels that never
// overprint, judged in structure coordinates.
#include "drawing/influence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace drawing;
namespace inf = common::influence;

namespace {

// A simply supported beam 6 long, the section at a = 2 (b = 4).
constexpr double kL = 6, kA = 2;

Structure beam()
{
    Structure s;
    s.nodes = {{{0, 0}, 1}, {{kL, 0}, 2}};
    s.members = {{{0, 0}, {kL, 0}, 1}};
    s.supports = {{{0, 0}, SupportKind::Pin}, {{kL, 0}, SupportKind::Roller}};
    return s;
}

// Two straight pieces meeting at the section, as the core gives them.
inf::Line sectionLine(inf::Quantity q, std::array<double, 2> before, std::array<double, 2> beyond)
{
    inf::Line line;
    line.quantity = q;
    inf::MemberLine ml;
    ml.member = 1;
    ml.length = kL;
    ml.pieces.push_back({0, kA, {before[0], before[1], 0, 0}});
    ml.pieces.push_back({kA, kL, {beyond[0], beyond[1], 0, 0}});
    line.members.push_back(ml);
    return line;
}

// M: the triangle b·x/L, then a·(L - x)/L, peak a·b/L at the section.
inf::Line momentLine() { return sectionLine(inf::Quantity::Moment, {0, (kL - kA) / kL}, {kA, -kA / kL}); }
// Q: -x/L before the section, 1 - x/L beyond it.
inf::Line shearLine() { return sectionLine(inf::Quantity::Shear, {0, -1 / kL}, {1, -1 / kL}); }

std::vector<std::string> texts(const Drawing& d, TextStyle style)
{
    std::vector<std::string> out;
    for (const Label& l : d.labels)
        if (l.style == style)
            out.push_back(l.text);
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

void expectNoOverlap(const Drawing& d)
{
    for (std::size_t i = 0; i < d.labels.size(); ++i)
        for (std::size_t j = i + 1; j < d.labels.size(); ++j) {
            const Box a = labelBox(d.labels[i]), b = labelBox(d.labels[j]);
            const bool overlap = a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
            EXPECT_FALSE(overlap) << d.labels[i].text << " over " << d.labels[j].text;
        }
}

// The vertical outline segments at x, as ordinates (bottom, top) in units of the line.
std::vector<std::array<double, 2>> verticalsAt(const Drawing& d, double x)
{
    const double scale = influenceScale(beam(), shearLine());
    std::vector<std::array<double, 2>> out;
    for (const Polyline& l : d.lines)
        if (l.ink == Ink::DiagramOutline)
            for (std::size_t i = 1; i < l.points.size(); ++i) {
                const Point p = l.points[i - 1], q = l.points[i];
                if (std::abs(p.x - x) < 1e-12 && std::abs(q.x - x) < 1e-12 && std::abs(p.y - q.y) > 1e-12)
                    out.push_back({std::min(p.y, q.y) / scale, std::max(p.y, q.y) / scale});
            }
    return out;
}

const Label* find(const Drawing& d, const std::string& text)
{
    for (const Label& l : d.labels)
        if (l.text == text)
            return &l;
    return nullptr;
}

}  // namespace

TEST(Influence, SimplySupportedMomentIsTheTriangleWithItsPeakLabelledAbove)
{
    const Drawing d = drawInfluence(beam(), momentLine(), "M");
    const auto values = texts(d, TextStyle::DiagramValue);
    ASSERT_TRUE(has(values, valueText(kA * (kL - kA) / kL))) << "peak a·b/L";
    EXPECT_EQ(std::count(values.begin(), values.end(), valueText(kA * (kL - kA) / kL)), 1) << "M does not jump";
    EXPECT_TRUE(has(values, "0"));
    // Positive above the base line, at the height the scale gives.
    const double scale = influenceScale(beam(), momentLine());
    ASSERT_GT(scale, 0);
    double top = -1;
    for (const Polyline& l : d.lines)
        if (l.ink == Ink::DiagramOutline)
            for (Point p : l.points)
                top = std::max(top, p.y);
    EXPECT_NEAR(top, scale * kA * (kL - kA) / kL, 1e-12);
    EXPECT_GT(find(d, valueText(kA * (kL - kA) / kL))->at.y, top - 1e-9);
    // One region across the section, as the line does not jump there.
    EXPECT_EQ(texts(d, TextStyle::Sign), std::vector<std::string>{"⊕"});
    // No step at the section, and nothing closing the line at its zero ends.
    EXPECT_TRUE(verticalsAt(d, kA).empty());
    EXPECT_TRUE(verticalsAt(d, 0).empty());
    expectNoOverlap(d);
}

TEST(Influence, ShearJumpLabelledOnBothSidesWithTheRegionsSigned)
{
    const Drawing d = drawInfluence(beam(), shearLine(), "Q");
    const auto values = texts(d, TextStyle::DiagramValue);
    const std::string before = valueText(-kA / kL), beyond = valueText(1 - kA / kL);
    ASSERT_TRUE(has(values, before));
    ASSERT_TRUE(has(values, beyond));
    // The near side stays left of the section, the far side right of it.
    EXPECT_LT(find(d, before)->at.x, kA + 1e-9);
    EXPECT_GT(find(d, beyond)->at.x, kA - 1e-9);
    EXPECT_LT(find(d, before)->at.y, 0);
    EXPECT_GT(find(d, beyond)->at.y, 0);
    EXPECT_TRUE(has(texts(d, TextStyle::Sign), "⊕"));
    EXPECT_TRUE(has(texts(d, TextStyle::Sign), "⊖"));
    // The section is marked across the beam only when asked for.
    auto strokes = [](const Drawing& p) {
        return std::count_if(p.lines.begin(), p.lines.end(), [](const Polyline& l) {
            return l.ink == Ink::Load && l.points.size() == 2 && std::abs(l.points[0].x - kA) < 1e-12
                   && std::abs(l.points[1].x - kA) < 1e-12 && l.points[0].y * l.points[1].y < 0;
        });
    };
    EXPECT_EQ(strokes(d), 0);
    EXPECT_EQ(strokes(drawInfluence(beam(), shearLine(), "Q", {}, InfluenceSection{1, kA})), 1);
    // The two parallel lines joined by the jump's vertical step at the section.
    const auto steps = verticalsAt(d, kA);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0][0], -kA / kL, 1e-12);
    EXPECT_NEAR(steps[0][1], 1 - kA / kL, 1e-12);
    expectNoOverlap(d);
}

TEST(Influence, MovingLoadTitleRuleAndInteriorExtreme)
{
    // A cubic x - x³/36 on the whole beam: its turning point at √12 is labelled.
    inf::Line line;
    line.quantity = inf::Quantity::ReactionV;
    inf::MemberLine ml;
    ml.member = 1;
    ml.length = kL;
    ml.pieces.push_back({0, kL, {0, 1, 0, -1.0 / 36}});
    line.members.push_back(ml);
    const double xe = std::sqrt(12.0);
    line.extremes.push_back({1, xe, xe - xe * xe * xe / 36});
    const Drawing d = drawInfluence(beam(), line, "结点 1  竖向反力影响线");

    EXPECT_TRUE(has(texts(d, TextStyle::DiagramValue), valueText(xe - xe * xe * xe / 36)));
    EXPECT_TRUE(has(texts(d, TextStyle::LoadValue), "F=1"));
    ASSERT_EQ(d.arrows.size(), 1u);
    // Downward, its head on the path where the line is lowest (x = 0 here).
    EXPECT_LT(d.arrows[0].head.y, d.arrows[0].tail.y);
    EXPECT_NEAR(d.arrows[0].head.x, 0, 1e-12);
    const auto notes = texts(d, TextStyle::Note);
    EXPECT_TRUE(has(notes, "结点 1  竖向反力影响线"));
    EXPECT_TRUE(has(notes, kInfluenceRule));
    expectNoOverlap(d);
}

TEST(Influence, ValuesOffAndDegenerateLinesDrawWithoutFailing)
{
    Options off;
    off.showValues = false;
    EXPECT_TRUE(texts(drawInfluence(beam(), momentLine(), "", off), TextStyle::DiagramValue).empty());

    inf::Line odd = momentLine();
    odd.members.push_back({7, 3, {{0, 3, {NAN, 0, 0, 0}}}});  // no such member
    odd.members[0].pieces[0].c[1] = INFINITY;
    odd.members.push_back({1, kL, {{NAN, 2, {0, 1, 0, 0}}, {3, INFINITY, {0, 1, 0, 0}}}});
    odd.extremes.push_back({9, 1, 1});
    odd.extremes.push_back({1, NAN, 1});
    const Drawing d = drawInfluence(beam(), odd, "");
    EXPECT_FALSE(d.bounds.empty());
    EXPECT_TRUE(std::isfinite(d.bounds.width()));
    const Drawing flat = drawInfluence(beam(), sectionLine(inf::Quantity::Axial, {0, 0}, {0, 0}), "");
    EXPECT_TRUE(texts(flat, TextStyle::Sign).empty());
}

TEST(Influence, SteepPathMemberKeepsItsOrdinatesVerticalAndLabelsApart)
{
    // A member from (0, 0) to (1, 4): the ordinates still stand vertically on it.
    Structure s;
    s.nodes = {{{0, 0}, 1}, {{1, 4}, 2}};
    s.members = {{{0, 0}, {1, 4}, 1}};
    s.supports = {{{0, 0}, SupportKind::Pin}, {{1, 4}, SupportKind::Roller}};
    inf::Line line;
    inf::MemberLine ml{1, std::hypot(1.0, 4.0), {{0, std::hypot(1.0, 4.0), {1, -1 / std::hypot(1.0, 4.0), 0, 0}}}};
    line.members.push_back(ml);
    const Drawing d = drawInfluence(s, line, "");
    const double scale = influenceScale(s, line);
    bool found = false;
    for (const Polyline& l : d.lines)
        if (l.ink == Ink::DiagramOutline && l.points.size() == 2 && l.points[0].x == 0 && l.points[1].x == 0)
            found = std::abs(l.points[1].y - l.points[0].y - scale) < 1e-12;
    EXPECT_TRUE(found) << "the ordinate 1 at the start, closing the line";
    EXPECT_TRUE(has(texts(d, TextStyle::DiagramValue), "1"));
    expectNoOverlap(d);
}
