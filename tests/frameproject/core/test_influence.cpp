// SPDX-License-Identifier: GPL-3.0-or-later
// Influence lines of frameproject against closed forms and against the
// ordinary computation with a unit load standing at each station.

#include "common/numbers.h"
#include "frameproject/solver/influence.h"
#include "frameproject/solver/reports.h"
#include "frameproject/solver/solver.h"
#include "project_builders.h"
#include "support/influence_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace frameproject;
using namespace frameproject::builders;
using namespace frameproject::solver;
using common::influence::Line;
using common::influence::Quantity;
using common::influence::Request;

namespace {

Factorization factor(ProjectModel& m)
{
    LineCollector out;
    PlaneFrameSolver s(m);
    EXPECT_TRUE(s.Run(out).ok());
    return s.TakeFactorization();
}

Line lineOf(const ProjectModel& m, const Factorization& f, const Request& r)
{
    const auto outcome = InfluenceLine(m, f, r);
    EXPECT_TRUE(outcome.ok()) << (outcome.error ? outcome.error->message : "");
    return outcome.line;
}

// A straight beam through nodes at `x` along the axis, an element between
// each two neighbours; a pin at node 1 and rollers at the nodes `rollers`.
ProjectModel beam(const std::vector<double>& x, const std::vector<int>& rollers, double EI)
{
    const int nodes = static_cast<int>(x.size());
    ProjectModel m = dimensioned(nodes - 1, nodes, 1 + static_cast<int>(rollers.size()), 0, 0);
    for (std::size_t i = 1; i <= x.size(); ++i)
        setNode(m, i, x[i - 1], 0);
    setSpecial(m, 1, 1, 1, 1, 0);
    for (std::size_t r = 0; r < rollers.size(); ++r)
        setSpecial(m, r + 2, rollers[r], 0, 1, 0);
    for (int e = 1; e < nodes; ++e)
        setElement(m, static_cast<std::size_t>(e), e, e + 1, 1e6, EI);
    return m;
}

// Simply supported beam of span 8 in two elements 0-4-8.
ProjectModel simpleBeam() { return beam({0, 4, 8}, {3}, 1e4); }

// Two equal spans L = 6.
ProjectModel twoSpans() { return beam({0, 6, 12}, {2, 3}, 2e4); }

// A gable frame with clamped feet whose crown is a hinge made by a tie: node
// 4 lies on node 3 and shares its x and y displacements, not its rotation.
// Rafters 2->3 and 4->5 are inclined; the right column runs 6->5 upwards.
ProjectModel tiedGable()
{
    ProjectModel m = dimensioned(4, 6, 3, 0, 0);
    setNode(m, 2, 0, 4);
    setNode(m, 3, 3, 5.5);
    setNode(m, 4, 3, 5.5);
    setNode(m, 5, 6, 4);
    setNode(m, 6, 6, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    setSpecial(m, 2, 6, 1, 1, 1);
    setSpecial(m, 3, 4, 3, 3, 0);
    setElement(m, 1, 1, 2, 2e5, 3e3);
    setElement(m, 2, 2, 3, 2e5, 5e3);
    setElement(m, 3, 4, 5, 2e5, 5e3);
    setElement(m, 4, 6, 5, 2e5, 3e3);
    return m;
}

// An inclined frame without ties: clamped 1 (0,0), pinned 4 (7,-1), a rafter
// 2 (0,4) -> 3 (5,6.5) and a sloping leg 4 -> 3.
ProjectModel inclinedFrame()
{
    ProjectModel m = dimensioned(3, 4, 2, 0, 0);
    setNode(m, 2, 0, 4);
    setNode(m, 3, 5, 6.5);
    setNode(m, 4, 7, -1);
    setSpecial(m, 1, 1, 1, 1, 1);
    setSpecial(m, 2, 4, 1, 1, 0);
    setElement(m, 1, 1, 2, 3e5, 4e3);
    setElement(m, 2, 2, 3, 3e5, 6e3);
    setElement(m, 3, 4, 3, 3e5, 4e3);
    return m;
}

double lengthOf(const ProjectModel& m, std::size_t e)
{
    const auto a = static_cast<std::size_t>(m.JE(e, 1)), b = static_cast<std::size_t>(m.JE(e, 2));
    return std::hypot(m.X(b) - m.X(a), m.Y(b) - m.Y(a));
}

// The ordinary computation with a unit downward load at `at` on element `p`
// (types 2 and 5: its components across and along the element); `read`
// takes the quantity from the solver's element forces.
double ordinary(ProjectModel m, std::size_t p, double at,
                const std::function<double(const ProjectModel&, const PlaneFrameSolver&)>& read)
{
    const auto a = static_cast<std::size_t>(m.JE(p, 1)), b = static_cast<std::size_t>(m.JE(p, 2));
    const double L = lengthOf(m, p);
    const double C = (m.X(b) - m.X(a)) / L, S = (m.Y(b) - m.Y(a)) / L;
    m.NPF = 2;
    m.PF.assignZeros(2);
    const double rows[2][4] = {{double(p), 2, at, -C}, {double(p), 5, at, -S}};
    for (std::size_t j = 1; j <= 2; ++j)
        for (std::size_t k = 1; k <= 4; ++k)
            m.PF(j, k) = rows[j - 1][k - 1];
    LineCollector out;
    PlaneFrameSolver s(m);
    EXPECT_TRUE(s.Run(out).ok());
    return read(m, s);
}

// Section force of element e at x0 by statics from its start, with the unit
// load at `at` on element p (the element forces include the load).
std::function<double(const ProjectModel&, const PlaneFrameSolver&)> section(Quantity q, std::size_t e, double x0,
                                                                            std::size_t p, double at)
{
    return [=](const ProjectModel& m, const PlaneFrameSolver& s) {
        const EndForces& F = s.ElementForces[e];
        const auto a = static_cast<std::size_t>(m.JE(e, 1)), b = static_cast<std::size_t>(m.JE(e, 2));
        const double L = lengthOf(m, e);
        const double C = (m.X(b) - m.X(a)) / L, S = (m.Y(b) - m.Y(a)) / L;
        const bool before = p == e && at < x0;
        switch (q) {
        case Quantity::Axial: return -F[1] - (before ? -S : 0);
        case Quantity::Shear: return F[2] + (before ? -C : 0);
        default: return F[3] + F[2] * x0 + (before ? -C * (x0 - at) : 0);
        }
    };
}

// Reaction at node j: the end forces of the elements meeting there, in global axes.
std::function<double(const ProjectModel&, const PlaneFrameSolver&)> reaction(Quantity q, std::size_t j)
{
    return [=](const ProjectModel& m, const PlaneFrameSolver& s) {
        double sum = 0;
        for (std::size_t e = 1; e <= static_cast<std::size_t>(m.NE); ++e) {
            for (std::size_t end = 0; end < 2; ++end) {
                if (static_cast<std::size_t>(m.JE(e, end + 1)) != j)
                    continue;
                const auto a = static_cast<std::size_t>(m.JE(e, 1)), b = static_cast<std::size_t>(m.JE(e, 2));
                const double L = lengthOf(m, e);
                const double C = (m.X(b) - m.X(a)) / L, S = (m.Y(b) - m.Y(a)) / L;
                const EndForces& F = s.ElementForces[e];
                const double n = F[3 * end + 1], t = F[3 * end + 2], mo = F[3 * end + 3];
                sum += q == Quantity::ReactionH ? C * n - S * t : q == Quantity::ReactionV ? S * n + C * t : mo;
            }
        }
        return sum;
    };
}

void expectMatchesOrdinary(ProjectModel m, const Request& r)
{
    const Factorization f = factor(m);
    support::expectOrdinaryAtTenthPoints(lineOf(m, f, r), [&](std::size_t p, double at) {
        const auto read = common::influence::isReaction(r.quantity)
                              ? reaction(r.quantity, std::stoul(r.node))
                              : section(r.quantity, std::stoul(r.member), std::stod(r.x), p, at);
        return ordinary(m, p, at, read);
    });
}

}  // namespace

TEST(Influence, SimpleBeamMomentIsTheTriangleWithPeakAbOverL)
{
    ProjectModel m = simpleBeam();
    const Factorization f = factor(m);
    const Line line = lineOf(m, f, {Quantity::Moment, "1", "3", "", "1 2"});
    ASSERT_EQ(line.members.size(), 2u);
    for (double xi = 0; xi <= 8; xi += 0.25) {
        const double want = xi <= 3 ? xi * 5 / 8 : 3 * (8 - xi) / 8;
        const double got = xi <= 4 ? line.members[0].at(xi) : line.members[1].at(xi - 4);
        EXPECT_NEAR(got, want, 1e-12) << xi;
    }
    EXPECT_NEAR(line.members[0].at(3), 15.0 / 8, 1e-12);
    EXPECT_FALSE(line.members[0].jump());
    EXPECT_TRUE(line.extremes.empty());  // straight lines have no turning points
}

TEST(Influence, SimpleBeamShearIsTwoParallelLinesWithAJumpOfOne)
{
    ProjectModel m = simpleBeam();
    const Factorization f = factor(m);
    const Line line = lineOf(m, f, {Quantity::Shear, "1", "2", "", "1 2"});
    for (double xi = 0; xi <= 8; xi += 0.5) {
        const double got = xi <= 4 ? line.members[0].at(xi) : line.members[1].at(xi - 4);
        EXPECT_NEAR(got, xi < 2 ? -xi / 8 : (8 - xi) / 8, 1e-12) << xi;
    }
    ASSERT_TRUE(line.members[0].jump());
    EXPECT_EQ(*line.members[0].jump(), 2);
    EXPECT_NEAR(line.members[0].at(2, false), -0.25, 1e-12);
    EXPECT_NEAR(line.members[0].at(2, true), 0.75, 1e-12);
    // The table holds both sides at the section, near side first.
    const auto table = common::influence::tenthPoints(line);
    ASSERT_EQ(table.size(), 23u);
    EXPECT_EQ(table[5].x, 2);
    EXPECT_EQ(table[6].x, 2);
    EXPECT_NEAR(table[5].value, -0.25, 1e-12);
    EXPECT_NEAR(table[6].value, 0.75, 1e-12);
    EXPECT_EQ(table[11].member, 1u);
    EXPECT_EQ(table[12].member, 2u);

    // A section at a tenth point that the tenths miss by a rounding.
    ProjectModel shortBeam = beam({0, 0.7}, {2}, 1e4);
    const Factorization g = factor(shortBeam);
    const auto rows = common::influence::tenthPoints(lineOf(shortBeam, g, {Quantity::Shear, "1", "0.21", "", "1"}));
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[3].x, 0.21);
    EXPECT_EQ(rows[4].x, 0.21);
    EXPECT_NEAR(rows[3].value - rows[4].value, -1, 1e-12);
}

TEST(Influence, SimpleBeamReactionsAreStraightFromOneToZero)
{
    ProjectModel m = simpleBeam();
    const Factorization f = factor(m);
    const Line left = lineOf(m, f, {Quantity::ReactionV, "", "", "1", "1 2"});
    const Line right = lineOf(m, f, {Quantity::ReactionV, "", "", "3", "2 1"});
    const Line horizontal = lineOf(m, f, {Quantity::ReactionH, "", "", "1", "1 2"});
    for (double xi = 0; xi <= 8; xi += 0.5) {
        const double l = xi <= 4 ? left.members[0].at(xi) : left.members[1].at(xi - 4);
        const double r = xi <= 4 ? right.members[1].at(xi) : right.members[0].at(xi - 4);
        const double h = xi <= 4 ? horizontal.members[0].at(xi) : horizontal.members[1].at(xi - 4);
        EXPECT_NEAR(l, (8 - xi) / 8, 1e-12) << xi;
        EXPECT_NEAR(r, xi / 8, 1e-12) << xi;
        EXPECT_NEAR(h, 0, 1e-12) << xi;
    }
    EXPECT_EQ(right.members[0].member, 2u);  // the path keeps its order
}

TEST(Influence, TwoSpanMiddleReactionAgainstItsClosedForm)
{
    ProjectModel m = twoSpans();
    const Factorization f = factor(m);
    const Line line = lineOf(m, f, {Quantity::ReactionV, "", "", "2", "1 2"});
    const double L = 6;
    // Load in a span at distance a from its outer support: a/L + a(L²-a²)/(2L³).
    auto closed = [L](double a) { return a / L + a * (L * L - a * a) / (2 * L * L * L); };
    for (int i = 0; i <= 10; ++i) {
        const double x = L * i / 10;
        EXPECT_NEAR(line.members[0].at(x), closed(x), 1e-12) << x;
        EXPECT_NEAR(line.members[1].at(x), closed(L - x), 1e-12) << x;
    }
}

TEST(Influence, TwoSpanMomentOverTheMiddleSupportAgainstItsClosedForm)
{
    ProjectModel m = twoSpans();
    const Factorization f = factor(m);
    const double L = 6;
    auto closed = [L](double a) { return -a * (L * L - a * a) / (4 * L * L); };
    // The same section as the end of element 1 and as the start of element 2.
    for (const Request& r :
         {Request{Quantity::Moment, "1", "6", "", "1 2"}, Request{Quantity::Moment, "2", "0", "", "1 2"}}) {
        const Line line = lineOf(m, f, r);
        for (int i = 0; i <= 10; ++i) {
            const double x = L * i / 10;
            EXPECT_NEAR(line.members[0].at(x), closed(x), 1e-12) << r.member << " " << x;
            EXPECT_NEAR(line.members[1].at(x), closed(L - x), 1e-12) << r.member << " " << x;
        }
        // The exact extremes: at L/√3 from each outer support, -L/(6√3).
        ASSERT_EQ(line.extremes.size(), 2u) << r.member;
        EXPECT_NEAR(line.extremes[0].x, L / std::sqrt(3.0), 1e-9);
        EXPECT_NEAR(line.extremes[0].value, -L / (6 * std::sqrt(3.0)), 1e-12);
        EXPECT_NEAR(line.extremes[1].x, L - L / std::sqrt(3.0), 1e-9);
        EXPECT_EQ(line.extremes[1].member, 2u);
    }
}

struct OrdinaryCase {
    const char* name;
    ProjectModel (*model)();
    Request request;
};

void PrintTo(const OrdinaryCase& c, std::ostream* os) { *os << c.name; }

class InfluenceAgainstOrdinary : public testing::TestWithParam<OrdinaryCase>
{};

TEST_P(InfluenceAgainstOrdinary, EveryTenthPointEqualsAUnitLoadThere)
{
    expectMatchesOrdinary(GetParam().model(), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, InfluenceAgainstOrdinary,
    testing::Values(OrdinaryCase{"InclinedMoment", inclinedFrame, {Quantity::Moment, "2", "2.3", "", "2 1 3"}},
                    OrdinaryCase{"InclinedShear", inclinedFrame, {Quantity::Shear, "2", "4.1", "", "2 3"}},
                    OrdinaryCase{"InclinedAxialOfLeg", inclinedFrame, {Quantity::Axial, "3", "1.7", "", "3 2"}},
                    OrdinaryCase{"InclinedMomentAtClampedFoot", inclinedFrame, {Quantity::Moment, "1", "0", "", "2 3"}},
                    OrdinaryCase{"InclinedClampH", inclinedFrame, {Quantity::ReactionH, "", "", "1", "2 1"}},
                    OrdinaryCase{
                        "InclinedClampMoment", inclinedFrame, {Quantity::ReactionMoment, "", "", "1", "1 2 3"}},
                    OrdinaryCase{"InclinedPinV", inclinedFrame, {Quantity::ReactionV, "", "", "4", "2 3"}},
                    OrdinaryCase{"TiedRafterMoment", tiedGable, {Quantity::Moment, "2", "1.3", "", "2 3"}},
                    OrdinaryCase{"TiedRafterShear", tiedGable, {Quantity::Shear, "3", "2.2", "", "2 3 4"}},
                    OrdinaryCase{"TiedColumnAxial", tiedGable, {Quantity::Axial, "4", "2.5", "", "2 3"}},
                    OrdinaryCase{"TiedFootH", tiedGable, {Quantity::ReactionH, "", "", "6", "2 3"}},
                    OrdinaryCase{"TiedFootMoment", tiedGable, {Quantity::ReactionMoment, "", "", "1", "2 3"}}),
    [](const testing::TestParamInfo<OrdinaryCase>& info) { return std::string(info.param.name); });

TEST(Influence, TheHingeOfTheTiedGableCarriesNoMoment)
{
    // The moment at the crown end of the left rafter is 0 wherever the load stands.
    ProjectModel m = tiedGable();
    const Factorization f = factor(m);
    const double L = lengthOf(m, 2);
    const Line line = lineOf(m, f, {Quantity::Moment, "2", common::plainText(L), "", "2 3"});
    for (const auto& o : common::influence::tenthPoints(line))
        EXPECT_NEAR(o.value, 0, 1e-9) << o.member << " " << o.x;
}

struct BadRequest {
    Request request;
    common::influence::ErrorKind kind;
    const char* says;  // a part of the message
};

void PrintTo(const BadRequest& b, std::ostream* os) { *os << b.says; }

class InfluenceRefuses : public testing::TestWithParam<BadRequest>
{};

TEST_P(InfluenceRefuses, WithAMessageNamingWhatIsWrong)
{
    ProjectModel m = simpleBeam();
    const Factorization f = factor(m);
    const auto outcome = InfluenceLine(m, f, GetParam().request);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error->kind, GetParam().kind);
    EXPECT_NE(outcome.error->message.find(GetParam().says), std::string::npos) << outcome.error->message;
}

using EK = common::influence::ErrorKind;
INSTANTIATE_TEST_SUITE_P(
    Requests, InfluenceRefuses,
    testing::Values(BadRequest{{Quantity::Moment, "3", "1", "", "1"}, EK::Member, "单元 “3” 不存在"},
                    BadRequest{{Quantity::Moment, "1.5", "1", "", "1"}, EK::Member, "1～2"},
                    BadRequest{{Quantity::Shear, "abc", "1", "", "1"}, EK::Member, "abc"},
                    BadRequest{{Quantity::Moment, "1", "4.5", "", "1"}, EK::Distance, "距离 4.5 超出单元 1 的长度"},
                    BadRequest{{Quantity::Axial, "2", "-0.1", "", "1"}, EK::Distance, "0～4"},
                    BadRequest{{Quantity::Moment, "1", "", "", "1"}, EK::Distance, "不是数"},
                    BadRequest{{Quantity::ReactionV, "", "", "4", "1"}, EK::Node, "结点 “4” 不存在"},
                    BadRequest{{Quantity::ReactionV, "", "", "2", "1"}, EK::Direction, "结点 2 的竖向位移没有约束"},
                    BadRequest{{Quantity::ReactionH, "", "", "3", "1"}, EK::Direction, "没有水平反力"},
                    BadRequest{{Quantity::ReactionMoment, "", "", "1", "1"}, EK::Direction, "结点 1 的转角"},
                    BadRequest{{Quantity::Moment, "1", "1", "", " , "}, EK::Path, "荷载路径为空"},
                    BadRequest{{Quantity::Moment, "1", "1", "", "1 7"}, EK::Path, "单元 7 不存在"},
                    BadRequest{{Quantity::Moment, "1", "1", "", "2，1、2"}, EK::Path, "单元 2 出现了两次"},
                    BadRequest{{Quantity::Moment, "1", "1", "", "1 x2"}, EK::Path, "“x2”不是单元号"},
                    BadRequest{{Quantity::Moment, "1", "1", "", "1 1.5"}, EK::Path, "“1.5”不是单元号"},
                    // A long word is cut short between characters, never inside one.
                    BadRequest{{Quantity::Moment, "1", "1", "", "1 xy一二三四五六七八九十一二三四五"},
                               EK::Path,
                               "“xy一二三四五六七八九十一二…”"}));

TEST(Influence, NeedsTheFactorizationOfASuccessfulRun)
{
    ProjectModel m = simpleBeam();
    const auto none = InfluenceLine(m, Factorization{}, {Quantity::Moment, "1", "1", "", "1"});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error->kind, EK::NotComputed);

    // Taken once: the solver keeps no second copy of the band.
    LineCollector out;
    PlaneFrameSolver s(m);
    ASSERT_TRUE(s.Run(out).ok());
    const Factorization f = s.TakeFactorization();
    EXPECT_EQ(f.KB.size(), f.N * f.NW);
    EXPECT_TRUE(s.KB.empty());
    EXPECT_TRUE(s.TakeFactorization().KB.empty());

    // A node and an element added to the model since are not in the band.
    ProjectModel grown = m;
    grown.NE = 3;
    grown.NJ = 4;
    grown.X.growTo(4);
    grown.Y.growTo(4);
    grown.JE.growTo(3);
    grown.EA.growTo(3);
    grown.EI.growTo(3);
    setNode(grown, 4, 12, 0);
    setElement(grown, 3, 3, 4, 1e6, 1e4);
    const auto stale = InfluenceLine(grown, f, {Quantity::Moment, "1", "1", "", "3"});
    ASSERT_FALSE(stale.ok());
    EXPECT_EQ(stale.error->kind, EK::NotComputed);
    EXPECT_NE(stale.error->message.find("重新计算"), std::string::npos);

    // A mechanism leaves nothing to take.
    m.JS(2, 3) = 0;
    PlaneFrameSolver failed(m);
    ASSERT_FALSE(failed.Run(out).ok());
    EXPECT_TRUE(failed.TakeFactorization().KB.empty());
}

TEST(Influence, DefaultPathIsTheBeamsOrderedByX)
{
    // Portal-like: columns 1 and 4, beams 3 (right bay) and 2 (left bay).
    ProjectModel m = dimensioned(4, 5, 1, 0, 0);
    setSpecial(m, 1, 1, 1, 1, 1);
    setNode(m, 1, 0, 0);
    setNode(m, 2, 0, 4);
    setNode(m, 3, 6, 4);
    setNode(m, 4, 12, 4);
    setNode(m, 5, 12, 0);
    setElement(m, 1, 1, 2, 1, 1);
    setElement(m, 2, 3, 2, 1, 1);
    setElement(m, 3, 3, 4, 1, 1);
    setElement(m, 4, 5, 4, 1, 1);
    EXPECT_EQ(DefaultInfluencePath(m), "2 3");
}
