// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of framewizard against closed forms: stations and their section
// forces, the exact interior extreme of M, jumps at couples and axial forces,
// the tension side, the end values of the portal frame equal to its check
// sections, and the deformed shape landing on the solved end displacements.

#include "framewizard/pictures/frame_pictures.h"

#include "frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace framewizard;
using namespace framewizard::engine;
using namespace framewizard::pictures;

namespace {

struct Solved {
    FrameModel model;
    FrameAnalysis analysis;
    FramePictures pictures;

    explicit Solved(FrameModel m) : model(std::move(m)), analysis(model)
    {
        const auto outcome = analysis.run();
        EXPECT_TRUE(outcome.ok()) << (outcome.error ? outcome.error->message : "");
        pictures = computeFramePictures(analysis);
    }
};

// A horizontal cantilever 4 long clamped at node 1 (EA 1e6, EI 1e4).
FrameModel cantilever(const std::vector<frames::Load>& loads)
{
    return frames::makeModel({{0, 0}, {4, 0}}, 1, {{1, 2, 1e6, 1e4}}, loads);
}

const drawing::Label* labelNear(const drawing::Drawing& d, const std::string& text, double x, double y, double r)
{
    for (const auto& l : d.labels)
        if (l.text == text && std::hypot(l.at.x - x, l.at.y - y) < r)
            return &l;
    return nullptr;
}

// Largest ordinate's y on the vertical through x (diagram polygons only).
double ordinateAt(const drawing::Drawing& d, double x)
{
    double best = 0;
    for (const auto& p : d.polygons)
        for (const auto& q : p.points)
            if (std::abs(q.x - x) < 1e-9 && std::abs(q.y) > std::abs(best))
                best = q.y;
    return best;
}

void expectLandsOnTheLargeEnd(const FramePictures& pictures)
{
    double disp = 0, rot = 0;
    for (const auto& mp : pictures.members) {
        disp = std::max({disp, std::abs(mp.ends[0]), std::abs(mp.ends[1]), std::abs(mp.ends[3]), std::abs(mp.ends[4])});
        rot = std::max({rot, std::abs(mp.ends[2]), std::abs(mp.ends[5])});
    }
    ASSERT_GT(disp, 0);
    for (const auto& mp : pictures.members) {
        EXPECT_NEAR(mp.landed[0], mp.ends[3], 1e-9 * disp) << "member " << mp.member << " u";
        EXPECT_NEAR(mp.landed[1], mp.ends[4], 1e-9 * disp) << "member " << mp.member << " v";
        EXPECT_NEAR(mp.landed[2], mp.ends[5], 1e-9 * rot) << "member " << mp.member << " rotation";
    }
}

}  // namespace

TEST(FramePictures, CantileverTipForceLinearMomentTensionOnTop)
{
    Solved s(cantilever({{1, 10, 4, 1}}));
    const auto& mp = s.pictures.members.at(0);
    ASSERT_GE(mp.stations.size(), 17u);
    EXPECT_EQ(mp.stations.front().x, 0);
    EXPECT_EQ(mp.stations.back().x, 4);
    for (const auto& st : mp.stations)
        EXPECT_NEAR(std::abs(st.m), 10 * (4 - st.x), 1e-9) << st.x;
    // Tip deflection P L^3 / 3EI downwards, slope P L^2 / 2EI.
    EXPECT_NEAR(mp.landed[1], -10 * 64 / 3e4, 1e-12);
    EXPECT_NEAR(mp.landed[2], -10 * 16 / 2e4, 1e-12);
    expectLandsOnTheLargeEnd(s.pictures);

    const auto structure = frameStructure(s.model);
    const auto d = drawing::drawDiagram(structure, frameDiagram(s.pictures, drawing::DiagramKind::Moment));
    // Tension on top: the ordinate at the support lies above the axis, at full height.
    EXPECT_NEAR(ordinateAt(d, 0), drawing::diagramHeight(structure), 1e-12);
    for (const auto& p : d.polygons)
        for (const auto& q : p.points)
            EXPECT_GE(q.y, -1e-12);
    const auto* l40 = labelNear(d, "40", 0, 0, 1.5);
    ASSERT_NE(l40, nullptr);
    EXPECT_GT(l40->at.y, 0);
    // The support sits on the side away from the member.
    ASSERT_EQ(structure.supports.size(), 1u);
    EXPECT_LT(structure.supports[0].toGround.x, 0);
}

TEST(FramePictures, FixedFixedUniformLoadExtremeExactlyAtMidSpan)
{
    // Span 12 clamped at both ends, split at x = 5 by a free node; member 2
    // runs from x = 12 back to x = 5, so its y' points down and the downward
    // load is -10 in its axes. Closed form: M = qx(L - x)/2 - qL^2/12.
    Solved s(frames::makeModel({{0, 0}, {12, 0}, {5, 0}}, 2, {{1, 3, 1e6, 1e4}, {2, 3, 1e6, 1e4}},
                               {{1, 10, 5, 2}, {2, -10, 7, 2}}));
    auto closed = [](double x) { return 10 * x * (12 - x) / 2 - 10 * 144 / 12.0; };
    const auto& m1 = s.pictures.members.at(0);
    const auto& m2 = s.pictures.members.at(1);
    for (const auto& st : m1.stations)
        EXPECT_NEAR(std::abs(st.m), std::abs(closed(st.x)), 1e-8);
    for (const auto& st : m2.stations)
        EXPECT_NEAR(std::abs(st.m), std::abs(closed(12 - st.x)), 1e-8);
    // Exactly one interior extreme, on member 2 at 6 from its small end: 60.
    const auto ext = std::count_if(m2.stations.begin(), m2.stations.end(), [](const auto& st) { return st.extreme; });
    EXPECT_EQ(ext, 1);
    const auto it = std::find_if(m2.stations.begin(), m2.stations.end(), [](const auto& st) { return st.extreme; });
    ASSERT_NE(it, m2.stations.end());
    EXPECT_NEAR(it->x, 6, 1e-9);
    EXPECT_NEAR(std::abs(it->m), 60, 1e-8);
    EXPECT_TRUE(std::none_of(m1.stations.begin(), m1.stations.end(), [](const auto& st) { return st.extreme; }));

    const auto structure = frameStructure(s.model);
    const auto d = drawing::drawDiagram(structure, frameDiagram(s.pictures, drawing::DiagramKind::Moment));
    // Sagging at mid-span: drawn below; hogging at the clamped ends: drawn above.
    EXPECT_LT(ordinateAt(d, 6), 0);
    EXPECT_GT(ordinateAt(d, 0), 0);
    EXPECT_GT(ordinateAt(d, 12), 0);
    EXPECT_NEAR(ordinateAt(d, 0), drawing::diagramHeight(structure), 1e-9);
    EXPECT_NEAR(ordinateAt(d, 6), -drawing::diagramHeight(structure) / 2, 1e-9);
    EXPECT_NE(labelNear(d, "60", 6, 0, 3), nullptr);
    EXPECT_NE(labelNear(d, "120", 0, 0, 3), nullptr);
    EXPECT_NE(labelNear(d, "120", 12, 0, 3), nullptr);
    expectLandsOnTheLargeEnd(s.pictures);
    // Mid-span deflection of a clamped beam: q L^4 / 384 EI downwards.
    const auto& defl = m2.deflection;
    const auto mid = std::find_if(defl.begin(), defl.end(), [](const auto& p) { return std::abs(p.x - 6) < 1e-9; });
    ASSERT_NE(mid, defl.end());
    EXPECT_NEAR(-mid->v, -10 * std::pow(12, 4) / 384 / 1e4, 1e-9);  // y' of member 2 points down
}

TEST(FramePictures, CoupleMakesAJumpInMAndAxialForceStepsN)
{
    // Couple 8 at 1.5 and an axial force 3 at 2.5 on the cantilever.
    Solved s(cantilever({{1, 8, 1.5, 6}, {1, 3, 2.5, 3}}));
    const auto& st = s.pictures.members.at(0).stations;
    auto pairAt = [&](double x) {
        const auto first = std::find_if(st.begin(), st.end(), [&](const auto& p) { return p.x == x; });
        EXPECT_NE(first, st.end());
        EXPECT_NE(first + 1, st.end());
        EXPECT_EQ((first + 1)->x, x);
        EXPECT_TRUE(first->loadPoint);
        return std::make_pair(*first, *(first + 1));
    };
    const auto [mb, ma] = pairAt(1.5);
    EXPECT_NEAR(std::abs(ma.m - mb.m), 8, 1e-12);
    EXPECT_NEAR(ma.q, mb.q, 1e-12);
    const auto [nb, na] = pairAt(2.5);
    EXPECT_NEAR(std::abs(na.n - nb.n), 3, 1e-12);
    // Beyond the axial force nothing pulls: N = 0 there, -3 or +3 before it.
    EXPECT_NEAR(na.n, 0, 1e-12);
    EXPECT_NEAR(st.front().n, nb.n, 1e-12);
    // The cantilever's moment: the couple alone, constant on the fixed-end side.
    EXPECT_NEAR(std::abs(st.front().m), 8, 1e-12);
    EXPECT_NEAR(st.back().m, 0, 1e-12);
    expectLandsOnTheLargeEnd(s.pictures);

    const auto structure = frameStructure(s.model);
    const auto n = drawing::drawDiagram(structure, frameDiagram(s.pictures, drawing::DiagramKind::Axial));
    const auto signs =
        std::count_if(n.labels.begin(), n.labels.end(), [](const auto& l) { return l.text == "⊕" || l.text == "⊖"; });
    EXPECT_EQ(signs, 1);
    const auto m = drawing::drawDiagram(structure, frameDiagram(s.pictures, drawing::DiagramKind::Moment));
    EXPECT_EQ(std::count_if(m.labels.begin(), m.labels.end(), [](const auto& l) { return l.text == "8"; }), 2);
}

TEST(FramePictures, PortalFrameEndValuesEqualTheCheckSections)
{
    FrameModel model = frames::portalFrame();
    // Sections at both ends of every member.
    model.sectionCount = 6;
    model.redimensionSections();
    const double lengths[] = {4, 6, 4};
    for (int k = 1; k <= 3; ++k) {
        model.sectionTable(2 * k - 1, 1) = k;
        model.sectionTable(2 * k - 1, 2) = 0;
        model.sectionTable(2 * k, 1) = k;
        model.sectionTable(2 * k, 2) = lengths[k - 1];
    }
    FrameModel copy = model;
    const auto list = runAnalysis(copy);
    ASSERT_TRUE(list.ok());
    Solved s(model);
    const auto structure = frameStructure(s.model);
    const auto d = drawing::drawDiagram(structure, frameDiagram(s.pictures, drawing::DiagramKind::Moment));
    for (int k = 1; k <= 3; ++k) {
        const auto& st = s.pictures.members.at(std::size_t(k - 1)).stations;
        const auto& start = list.results.sections.at(std::size_t(2 * k - 2));
        const auto& end = list.results.sections.at(std::size_t(2 * k - 1));
        EXPECT_EQ(st.front().m, start.m);
        EXPECT_EQ(st.front().n, start.n);
        EXPECT_EQ(st.front().q, start.q);
        EXPECT_EQ(st.back().m, end.m);
        EXPECT_EQ(st.back().q, end.q);
        for (double v : {start.m, end.m}) {
            const std::string text = drawing::valueText(std::abs(v));
            EXPECT_TRUE(std::any_of(d.labels.begin(), d.labels.end(), [&](const auto& l) { return l.text == text; }))
                << text;
        }
    }
    // The worked example's values, to five digits.
    frames::expectSig5(s.pictures.members[1].stations.front().m, -22.523);
    frames::expectSig5(s.pictures.members[1].stations.back().m, -25.047);
    expectLandsOnTheLargeEnd(s.pictures);
    // No label of any picture lies on a member or on another label.
    const auto loads = frameLoads(s.model);
    const drawing::Drawing pictures[] = {
        drawing::drawStructure(structure, loads), d,
        drawing::drawDiagram(structure, frameDiagram(s.pictures, drawing::DiagramKind::Shear)),
        drawing::drawDiagram(structure, frameDiagram(s.pictures, drawing::DiagramKind::Axial))};
    for (const auto& picture : pictures) {
        std::vector<drawing::Box> boxes;
        for (const auto& l : picture.labels) {
            const drawing::Box b = drawing::labelBox(l);
            for (const auto& m : structure.members)
                for (int i = 0; i <= 100; ++i) {
                    const double x = m.start.x + (m.end.x - m.start.x) * i / 100.0;
                    const double y = m.start.y + (m.end.y - m.start.y) * i / 100.0;
                    EXPECT_FALSE(x > b.left && x < b.right && y > b.bottom && y < b.top) << l.text;
                }
            for (const auto& o : boxes)
                EXPECT_FALSE(b.left < o.right && o.left < b.right && b.bottom < o.top && o.bottom < b.top) << l.text;
            boxes.push_back(b);
        }
    }
    // Every member gets at least the 16 steps, the couple on the beam a jump.
    for (const auto& mp : s.pictures.members)
        EXPECT_GE(mp.stations.size(), 17u);
    const auto& beam = s.pictures.members[1].stations;
    EXPECT_EQ(std::count_if(beam.begin(), beam.end(), [](const auto& p) { return p.x == 2; }), 2);
}

TEST(FramePictures, DeformedShapeLandsOnTheLargeEndOfEveryMemberOfAMultiStoreyFrame)
{
    // 3 bays of 6 and 4 storeys of 3.5, bases fixed; loads of every kind.
    const int bays = 3, storeys = 4, perLevel = bays + 1;
    std::vector<frames::Node> nodes;
    for (int level = 0; level <= storeys; ++level)
        for (int i = 0; i < perLevel; ++i)
            nodes.push_back({6.0 * i, 3.5 * level});
    std::vector<frames::Member> members;
    std::vector<frames::Load> loads;
    auto node = [&](int level, int i) { return double(level * perLevel + i + 1); };
    for (int level = 1; level <= storeys; ++level) {
        for (int i = 0; i < perLevel; ++i)
            members.push_back({node(level - 1, i), node(level, i), 2e7, 4e4 + 1e3 * i});
        for (int i = 0; i < bays; ++i) {
            members.push_back({node(level, i), node(level, i + 1), 3e7, 9e4});
            const double k = double(members.size());
            loads.push_back({k, 12.0 + level, 6, 2});
            if (i == 1)
                loads.push_back({k, 20, 2.2, 1});
            if (i == 2)
                loads.push_back({k, 9, 4.5, 5});
        }
        const double column = double(members.size() - bays - perLevel + 1);
        loads.push_back({column, 4.0 * level, 1.7, 1});
        loads.push_back({column, 6, 3.5, 4});
        loads.push_back({column + 1, 5, 2, 6});
        loads.push_back({column + 2, 30, 1.2, 3});
        loads.push_back({column + 3, 0.5, 3, 7});
        loads.push_back({column + 3, 0.02, 4, 8});
    }
    Solved s(frames::makeModel(nodes, perLevel, members, loads));
    ASSERT_EQ(s.pictures.members.size(), members.size());
    expectLandsOnTheLargeEnd(s.pictures);
    // The drawings of every kind build without stray values.
    const auto structure = frameStructure(s.model);
    const auto l = drawing::drawStructure(structure, frameLoads(s.model));
    EXPECT_FALSE(l.arrows.empty());
    EXPECT_FALSE(l.arcs.empty());
    const auto def = drawing::drawDeformed(structure, frameDeformed(s.pictures));
    EXPECT_TRUE(std::any_of(def.labels.begin(), def.labels.end(),
                            [](const auto& x) { return x.text.rfind("放大系数 ×", 0) == 0; }));
}

TEST(FramePictures, LoadsDrawnByKind)
{
    FrameModel m = frames::makeModel({{0, 0}, {4, 0}}, 1, {{1, 2, 1e6, 1e4}},
                                     {{1, 10, 2, 1},
                                      {1, 5, 4, 2},
                                      {1, 3, 1, 3},
                                      {1, 2, 4, 4},
                                      {1, 7, 4, 5},
                                      {1, 8, 3, 6},
                                      {1, 0.5, 2, 7},
                                      {1, 0.25, 2, 8}});
    const auto loads = frameLoads(m);
    using K = drawing::MemberLoadKind;
    ASSERT_EQ(loads.memberLoads.size(), 6u);
    const K kinds[] = {K::Force, K::Distributed, K::Axial, K::AxialDistributed, K::Distributed, K::Couple};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(loads.memberLoads[i].kind, kinds[i]) << i;
    // Code 1 acts along -y' (down on this member); code 6 turns clockwise.
    EXPECT_EQ(loads.memberLoads[0].value, -10);
    EXPECT_EQ(loads.memberLoads[5].value, -8);
    // Code 5 rises from 0 at the small end to P at a.
    EXPECT_EQ(loads.memberLoads[4].value, 0);
    EXPECT_EQ(loads.memberLoads[4].value2, -7);
    // End pairs at both ends with the product a x P.
    ASSERT_EQ(loads.markers.size(), 4u);
    EXPECT_EQ(loads.markers[0].text, "1");
    EXPECT_EQ(loads.markers[2].text, "0.5");
    EXPECT_FALSE(loads.markers[0].atEnd);
    EXPECT_TRUE(loads.markers[1].atEnd);
}
