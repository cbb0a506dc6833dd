// SPDX-License-Identifier: GPL-3.0-or-later
// Influence lines of framewizard against closed forms and against the
// ordinary analysis (its check sections) with a unit load at each station.

#include "framewizard/engine/analysis.h"
#include "framewizard/engine/influence.h"

#include "frames.h"
#include "support/influence_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace common::influence {
// Failures name the request, not its bytes.
void PrintTo(const Request& r, std::ostream* os)
{
    *os << "quantity " << static_cast<int>(r.quantity) << " member " << r.member << " x " << r.x << " node " << r.node
        << " path " << r.path;
}
}  // namespace common::influence

using namespace framewizard::engine;
using common::influence::Line;
using common::influence::Quantity;
using common::influence::Request;
using frames::makeModel;
using framewizard::FrameModel;

namespace {

Line lineOf(const FrameAnalysis& a, const Request& r)
{
    const auto outcome = influenceLine(a, r);
    EXPECT_TRUE(outcome.ok()) << (outcome.error ? outcome.error->message : "");
    return outcome.line;
}

// Cantilever: node 1 clamped at (0, 0), member 1 -> 2 of length 4.
FrameModel cantilever() { return makeModel({{0, 0}, {4, 0}}, 1, {{1, 2, 1e6, 1e4}}); }

// A beam clamped at 0 and 8 in two members meeting at node 3 (4, 0); member
// 2 runs from the right support leftwards.
FrameModel clampedBeam() { return makeModel({{0, 0}, {8, 0}, {4, 0}}, 2, {{1, 3, 1e6, 1e4}, {2, 3, 1e6, 1e4}}); }

// Clamped feet 1 (0, 0) and 2 (7, -1); a rafter 3 (0, 4) -> 4 (5, 6.5), a
// sloping beam 4 -> 5 (9, 5) and a leg 2 -> 5.
FrameModel inclinedFrame()
{
    return makeModel({{0, 0}, {7, -1}, {0, 4}, {5, 6.5}, {9, 5}}, 2,
                     {{1, 3, 3e5, 4e3}, {3, 4, 3e5, 6e3}, {4, 5, 3e5, 6e3}, {2, 5, 3e5, 4e3}});
}

double lengthOf(const FrameModel& m, std::size_t k)
{
    const auto i = static_cast<std::size_t>(m.memberSmallEnd(k)), j = static_cast<std::size_t>(m.memberLargeEnd(k));
    return std::hypot(m.nodeX(j) - m.nodeX(i), m.nodeY(j) - m.nodeY(i));
}

// The model with a unit downward load at `at` on member p (kinds 1 and 3:
// its parts across and along the member).
FrameModel loaded(FrameModel m, std::size_t p, double at, std::vector<frames::Section> sections)
{
    const auto i = static_cast<std::size_t>(m.memberSmallEnd(p)), j = static_cast<std::size_t>(m.memberLargeEnd(p));
    const double L = lengthOf(m, p);
    const double c = (m.nodeX(j) - m.nodeX(i)) / L, s = (m.nodeY(j) - m.nodeY(i)) / L;
    std::vector<frames::Node> nodes;
    for (std::size_t n = 1; n <= static_cast<std::size_t>(m.nodeCount); ++n)
        nodes.push_back({m.nodeX(n), m.nodeY(n)});
    std::vector<frames::Member> members;
    for (std::size_t k = 1; k <= static_cast<std::size_t>(m.memberCount); ++k)
        members.push_back({m.memberSmallEnd(k), m.memberLargeEnd(k), m.memberEA(k), m.memberEI(k)});
    return makeModel(nodes, m.fixedNodeCount, members, {{double(p), c, at, 1}, {double(p), s, at, 3}}, sections);
}

// The forces on member k at its small end (along x', y', clockwise), by the
// analysis' own section steps just before x = 0.
std::array<double, 3> smallEndForces(FrameAnalysis& a, std::size_t k)
{
    a.setStation(k, 0, true);
    a.sub9();
    a.sub3();
    a.sub4();
    a.sub5();
    a.sub6();
    a.sub15();
    const FrameModel& m = a.model();
    for (std::size_t l = 1; l <= static_cast<std::size_t>(m.loadCount); ++l) {
        if (m.loadTable(l, 1) != double(k))
            continue;
        a.setLoad(l);
        a.sub3();
        a.sub11();
        a.sub14();
    }
    const double* f = a.sectionForces();  // N, M, Q
    return {-f[1], f[3], f[2]};
}

// The ordinary analysis' value of the requested quantity with the unit load at `at` on member p.
double ordinary(const FrameModel& base, const Request& r, std::size_t p, double at)
{
    if (!common::influence::isReaction(r.quantity)) {
        FrameModel m = loaded(base, p, at, {{std::stod(r.member), std::stod(r.x)}});
        const AnalysisOutcome outcome = runAnalysis(m);
        EXPECT_TRUE(outcome.ok());
        const SectionForces& s = outcome.results.sections.at(0);
        return r.quantity == Quantity::Axial ? s.n : r.quantity == Quantity::Shear ? s.q : s.m;
    }
    FrameModel m = loaded(base, p, at, {});
    FrameAnalysis a(m);
    EXPECT_TRUE(a.run().ok());
    const std::size_t node = std::stoul(r.node);
    double sum = 0;
    // A fixed node is the small end of each member meeting it.
    for (std::size_t k = 1; k <= static_cast<std::size_t>(m.memberCount); ++k) {
        if (static_cast<std::size_t>(m.memberSmallEnd(k)) != node)
            continue;
        const auto [n, q, mo] = smallEndForces(a, k);
        a.setMember(k);
        a.sub3();
        const double c = a.cosine(), s = a.sine();
        sum += r.quantity == Quantity::ReactionH   ? c * n - s * q
               : r.quantity == Quantity::ReactionV ? s * n + c * q
                                                   : mo;
    }
    return sum;
}

}  // namespace

TEST(WizardInfluence, CantileverLinesAreStraight)
{
    FrameModel m = cantilever();
    FrameAnalysis a(m);
    ASSERT_TRUE(a.run().ok());
    const Line moment = lineOf(a, {Quantity::Moment, "1", "1", "", "1"});
    const Line shear = lineOf(a, {Quantity::Shear, "1", "1", "", "1"});
    const Line v = lineOf(a, {Quantity::ReactionV, "", "", "1", "1"});
    const Line clamp = lineOf(a, {Quantity::ReactionMoment, "", "", "1", "1"});
    const Line h = lineOf(a, {Quantity::ReactionH, "", "", "1", "1"});
    for (double x = 0; x <= 4; x += 0.25) {
        EXPECT_NEAR(moment.members[0].at(x), x <= 1 ? 0 : -(x - 1), 1e-12) << x;
        EXPECT_NEAR(shear.members[0].at(x), x < 1 ? 0 : 1, 1e-12) << x;
        EXPECT_NEAR(v.members[0].at(x), 1, 1e-12) << x;
        EXPECT_NEAR(clamp.members[0].at(x), -x, 1e-12) << x;
        EXPECT_NEAR(h.members[0].at(x), 0, 1e-12) << x;
    }
    for (const Line* l : {&moment, &shear, &v, &clamp, &h})
        EXPECT_TRUE(l->extremes.empty());
}

TEST(WizardInfluence, ClampedBeamEndMomentAndReactionAgainstClosedForms)
{
    FrameModel m = clampedBeam();
    FrameAnalysis a(m);
    ASSERT_TRUE(a.run().ok());
    const double L = 8;
    const Line moment = lineOf(a, {Quantity::Moment, "1", "0", "", "1 2"});
    const Line v = lineOf(a, {Quantity::ReactionV, "", "", "1", "1 2"});
    for (int i = 0; i <= 10; ++i) {
        // Member 1 from 0 to 4, member 2 from 8 back to 4.
        for (std::size_t k = 0; k < 2; ++k) {
            const double x = 0.4 * i;
            const double xi = k == 0 ? x : L - x;
            EXPECT_NEAR(moment.members[k].at(x), -xi * (L - xi) * (L - xi) / (L * L), 1e-12) << k << " " << x;
            EXPECT_NEAR(v.members[k].at(x), (L - xi) * (L - xi) * (L + 2 * xi) / (L * L * L), 1e-12) << k << " " << x;
        }
    }
    // The largest clamping moment: -4L/27 with the load at L/3.
    ASSERT_EQ(moment.extremes.size(), 1u);
    EXPECT_EQ(moment.extremes[0].member, 1u);
    EXPECT_NEAR(moment.extremes[0].x, L / 3, 1e-9);
    EXPECT_NEAR(moment.extremes[0].value, -4 * L / 27, 1e-12);
}

class WizardInfluenceAgainstOrdinary : public testing::TestWithParam<Request>
{};

TEST_P(WizardInfluenceAgainstOrdinary, EveryTenthPointEqualsTheCheckSectionUnderAUnitLoadThere)
{
    FrameModel m = inclinedFrame();
    FrameAnalysis a(m);
    ASSERT_TRUE(a.run().ok());
    const Request& r = GetParam();
    support::expectOrdinaryAtTenthPoints(lineOf(a, r), [&](std::size_t p, double at) { return ordinary(m, r, p, at); });
}

INSTANTIATE_TEST_SUITE_P(
    InclinedFrame, WizardInfluenceAgainstOrdinary,
    testing::Values(Request{Quantity::Moment, "2", "2.3", "", "2 3"}, Request{Quantity::Shear, "3", "1.9", "", "2 3 4"},
                    Request{Quantity::Axial, "4", "2.2", "", "3 2"}, Request{Quantity::Moment, "1", "0", "", "2 3"},
                    Request{Quantity::ReactionH, "", "", "1", "2 3"}, Request{Quantity::ReactionV, "", "", "2", "3 2"},
                    Request{Quantity::ReactionMoment, "", "", "2", "2 3 1"}));

TEST(WizardInfluence, RefusesWithMessagesNamingWhatIsWrong)
{
    FrameModel m = cantilever();
    FrameAnalysis a(m);
    using EK = common::influence::ErrorKind;
    auto refused = [&](const Request& r, EK kind, const std::string& says) {
        const auto outcome = influenceLine(a, r);
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error->kind, kind);
        EXPECT_NE(outcome.error->message.find(says), std::string::npos) << outcome.error->message;
    };
    // Before the analysis there is no factored band.
    refused({Quantity::Moment, "1", "1", "", "1"}, EK::NotComputed, "请先计算");
    ASSERT_TRUE(a.run().ok());
    refused({Quantity::Moment, "2", "1", "", "1"}, EK::Member, "杆件 “2” 不存在");
    refused({Quantity::Moment, "1", "4.01", "", "1"}, EK::Distance, "从小端量起");
    refused({Quantity::ReactionV, "", "", "2", "1"}, EK::Direction, "结点 2 的竖向位移没有约束");
    refused({Quantity::ReactionV, "", "", "3", "1"}, EK::Node, "结点 “3” 不存在");
    refused({Quantity::Moment, "1", "1", "", "1 2"}, EK::Path, "荷载路径中的杆件 2 不存在");
}

TEST(WizardInfluence, DefaultPathIsTheBeams)
{
    EXPECT_EQ(defaultInfluencePath(frames::portalFrame()), "2");
    EXPECT_EQ(defaultInfluencePath(inclinedFrame()), "2 3");  // the rafter and the sloping beam, not the legs
}
