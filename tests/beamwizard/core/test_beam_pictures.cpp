// SPDX-License-Identifier: GPL-3.0-or-later
#include "beam_fixture.h"
#include "beamwizard/pictures/beam_pictures.h"
#include "beamwizard/solver/beam_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace beamwizard;
using namespace beamwizard::testing;

namespace {

// The solver's printed lines are collected and discarded. A failing computation fails the test,
// but the beam is still returned.
BeamModel computedBeam(const BeamInput& input)
{
    BeamModel b = makeBeam(input);
    Lines lines;
    EXPECT_FALSE(computeBeam(b, lines.sink()));
    return b;
}

// A label counts only when both its text and its style match exactly.
int labelsWith(const drawing::Drawing& d, const std::string& text, drawing::TextStyle style)
{
    return static_cast<int>(std::count_if(d.labels.begin(), d.labels.end(),
                                          [&](const drawing::Label& l) { return l.text == text && l.style == style; }));
}

// The tip of the ordinate drawn at x: the outline point off the axis there.
double ordinateAt(const drawing::Drawing& d, double x)
{
    // Among the DiagramOutline points at x, the one farthest from the axis wins; with no such
    // point, the result is 0.
    double found = 0;
    for (const auto& l : d.lines)
        if (l.ink == drawing::Ink::DiagramOutline)
            for (const auto& p : l.points)
                if (std::abs(p.x - x) < 1e-9 && std::abs(p.y) > std::abs(found))
                    found = p.y;
    return found;
}

}  // namespace

TEST(BeamPictures, WorkedExampleMomentsSitOnTheTensionSide)
{
    // The worked example has two spans of 6 with EI 1. Span 1 has fixed-end moments of -30 and 30,
    // so the middle support ends up with a moment of 22.5.
    const BeamModel b = computedBeam(workedExample());
    ASSERT_TRUE(pictures::hasResults(b));
    const drawing::Diagram m = pictures::beamDiagram(b, drawing::DiagramKind::Moment);
    ASSERT_EQ(m.members.size(), 2u);
    // End moments 0, 22.5 | 22.5, 0: the middle support is hogged.
    EXPECT_EQ(m.members[0].stations[0].value, 0);
    // The hogging moment is stored as -22.5, while the drawn ordinate at x 6 is positive.
    EXPECT_FLOAT_EQ(static_cast<float>(m.members[0].stations[1].value), -22.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(m.members[1].stations[0].value), -22.5f);
    EXPECT_EQ(m.members[1].stations[1].value, 0);
    // Station x is measured along each member from 0 to its length, while the drawing uses beam x
    // from 0 to 12.
    EXPECT_EQ(m.members[1].stations[0].x, 0);
    EXPECT_EQ(m.members[1].stations[1].x, 6);

    const drawing::Drawing d = pictures::drawPicture(b, pictures::Picture::Moment);
    EXPECT_GT(ordinateAt(d, 6), 0);  // stretched on top, drawn above the beam
    EXPECT_EQ(ordinateAt(d, 0), 0);
    EXPECT_EQ(ordinateAt(d, 12), 0);
    // There are two labels, one for each member end at the middle support.
    EXPECT_EQ(labelsWith(d, "22.5", drawing::TextStyle::DiagramValue), 2);
    // The hinged ends carry single-precision traces (about 2E-06): written as 0.
    EXPECT_EQ(labelsWith(d, "0", drawing::TextStyle::DiagramValue), 2);
    EXPECT_EQ(labelsWith(d, pictures::kMidSpanNote, drawing::TextStyle::Note), 1);
    // Only the end ordinates: no line inside a span, nothing filled (changed
    // from a dashed line through the end values, which suggested a shape).
    EXPECT_TRUE(d.polygons.empty());
    // Every outline line must be solid and vertical (the same x at both ends), so it is just an
    // ordinate.
    EXPECT_TRUE(std::none_of(d.lines.begin(), d.lines.end(), [](const drawing::Polyline& l) {
        return l.ink == drawing::Ink::DiagramOutline && (l.dashed || l.points.front().x != l.points.back().x);
    }));
}

TEST(BeamPictures, WorkedExampleShearsWithTheirSigns)
{
    const BeamModel b = computedBeam(workedExample());
    const drawing::Diagram q = pictures::beamDiagram(b, drawing::DiagramKind::Shear);
    ASSERT_EQ(q.members.size(), 2u);
    // Span 1 carries 10 × 6 = 60, split as 26.25 at the left end and 33.75 at the right; the
    // unloaded span 2 has a constant shear of 22.5 / 6 = 3.75.
    const float want[2][2] = {{26.25f, -33.75f}, {3.75f, 3.75f}};
    for (std::size_t k = 0; k < 2; ++k)
        for (std::size_t e = 0; e < 2; ++e)
            EXPECT_FLOAT_EQ(static_cast<float>(q.members[k].stations[e].value), want[k][e]) << k << e;

    const drawing::Drawing d = pictures::drawPicture(b, pictures::Picture::Shear);
    // The positive left-end shear of 26.25 is drawn above the axis.
    EXPECT_GT(ordinateAt(d, 0), 0);
    // The signs as ⊕ / ⊖ on the values (changed from a minus sign).
    EXPECT_EQ(labelsWith(d, "⊕26.25", drawing::TextStyle::DiagramValue), 1);
    EXPECT_EQ(labelsWith(d, "⊖33.75", drawing::TextStyle::DiagramValue), 1);
    // 3.75 appears twice, once at each end of member 2.
    EXPECT_EQ(labelsWith(d, "⊕3.75", drawing::TextStyle::DiagramValue), 2);
    // Only the end values are known: their ordinates, nothing filled, and the note.
    EXPECT_TRUE(d.polygons.empty());
    EXPECT_TRUE(std::none_of(d.lines.begin(), d.lines.end(), [](const drawing::Polyline& l) {
        return l.ink == drawing::Ink::DiagramOutline && l.dashed;
    }));
    // Shear uses its own note, and the moment note does not appear.
    EXPECT_EQ(labelsWith(d, pictures::kMidSpanNote, drawing::TextStyle::Note), 0);
    EXPECT_EQ(labelsWith(d, pictures::kMidSpanShearNote, drawing::TextStyle::Note), 1);
}

TEST(BeamPictures, StructureWithSupportsSpansAndCouples)
{
    BeamInput in = workedExample();
    in.left = "1";
    in.right = "1";
    // Lengths of 4 and 2.5 put node 3 at x 6.5; support codes of 1 at both ends give Fixed
    // supports.
    in.L = {"4", "2.5"};
    in.EI = {"2", "1"};
    in.P = {"0", "5", "0"};
    const BeamModel b = computedBeam(in);
    const drawing::Structure s = pictures::beamStructure(b);
    ASSERT_EQ(s.members.size(), 2u);
    EXPECT_EQ(s.members[1].end.x, 6.5);
    ASSERT_EQ(s.supports.size(), 3u);
    EXPECT_EQ(s.supports[0].kind, drawing::SupportKind::Fixed);
    // A fixed support's toGround points outward: -1 at the left end and +1 at the right.
    EXPECT_EQ(s.supports[0].toGround.x, -1);
    EXPECT_EQ(s.supports[1].kind, drawing::SupportKind::Pin);
    EXPECT_EQ(s.supports[2].kind, drawing::SupportKind::Fixed);
    EXPECT_EQ(s.supports[2].toGround.x, 1);

    // A clockwise couple of 5 at node 2: counter-clockwise -5 in the drawing.
    const drawing::Loads loads = pictures::beamLoads(b);
    ASSERT_EQ(loads.couples.size(), 1u);
    EXPECT_EQ(loads.couples[0].at.x, 4);
    // Node 2 sits at x 4; the value 5 is drawn as -5, and the label shows 5.
    EXPECT_EQ(loads.couples[0].value, -5);

    const drawing::Drawing d = pictures::drawPicture(b, pictures::Picture::StructureAndLoads);
    for (const char* text : {"L=4", "L=2.5", "EI=2", "EI=1"})
        EXPECT_EQ(labelsWith(d, text, drawing::TextStyle::LoadValue), 1) << text;
    EXPECT_EQ(labelsWith(d, "5", drawing::TextStyle::LoadValue), 1);
    // Node number 3 is labelled once, at the last node.
    EXPECT_EQ(labelsWith(d, "3", drawing::TextStyle::NodeNumber), 1);
}

TEST(BeamPictures, BeforeAComputationOnlyTheStructureAndAMissingLengthEndsTheBeam)
{
    BeamInput in = workedExample();
    BeamModel b = makeBeam(in);
    // Before computeBeam there are no results and the diagrams are empty. drawPicture still
    // returns non-empty bounds, from the structure.
    EXPECT_FALSE(pictures::hasResults(b));
    EXPECT_TRUE(pictures::beamDiagram(b, drawing::DiagramKind::Moment).members.empty());
    EXPECT_FALSE(pictures::drawPicture(b, pictures::Picture::Moment).bounds.empty());

    // An empty second length stops the structure after member 1, and its last support is a Pin.
    in.L = {"6", ""};
    b = makeBeam(in);
    const drawing::Structure s = pictures::beamStructure(b);
    EXPECT_EQ(s.members.size(), 1u);
    EXPECT_EQ(s.supports.back().kind, drawing::SupportKind::Pin);

    // A default model has no members, yet its drawing still has non-empty bounds.
    BeamModel empty;
    EXPECT_TRUE(pictures::beamStructure(empty).members.empty());
    EXPECT_FALSE(pictures::drawPicture(empty, pictures::Picture::StructureAndLoads).bounds.empty());
}
