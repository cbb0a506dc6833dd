// SPDX-License-Identifier: GPL-3.0-or-later
// The section query's own parts: six significant digits, the one line with
// both sides of a jump, the refusals of a typed section, and the hit test.

#include "drawing/section_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Two members: 1 from (0,0) to (4,0), 2 from (4,0) up to (4,3); member 1
// carries a couple at x = 1 (M jumps there), member 2 has N = x.
class TwoMembers final : public drawing::SectionQuery
{
public:
    std::size_t memberCount() const override { return 2; }
    drawing::Point memberStart(std::size_t k) const override
    {
        return k == 1 ? drawing::Point{0, 0} : drawing::Point{4, 0};
    }
    drawing::Point memberEnd(std::size_t k) const override
    {
        return k == 1 ? drawing::Point{4, 0} : drawing::Point{4, 3};
    }
    double memberLength(std::size_t k) const override { return k == 1 ? 4 : 3; }
    drawing::SectionValues section(std::size_t k, double x) const override
    {
        drawing::SectionValues s;
        if (k == 1) {
            s.before = {-12.5, 4.25, 17.8 + 4.25 * x};
            s.after = s.before;
            if (x == 1)
                s.after.M -= 10;
        } else {
            s.before = s.after = {x, 0, 0};
        }
        s.u = 1.0 / 3.0;
        s.v = -2e-7;
        return s;
    }
    std::string_view memberWord() const override { return "单元"; }
    std::string_view startWord() const override { return "始端结点"; }
    std::string_view signConvention() const override { return "符号"; }
};

}  // namespace

TEST(SectionQuery, SixSignificantDigitsInTheSuitesNumberForm)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {17.8, "17.8"},
        {-12.5, "-12.5"},
        {1234567, "1234570"},
        {123456.7, "123457"},
        {0.000123456789, "0.000123457"},
        {1e-7, "1E-07"},
        {-0.0, "0"},
        {2.0 / 3.0, "0.666667"},
        {-999999.7, "-1000000"},
        {4.2e20, "4.2E+20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawing::sixDigits(c.value), c.text) << c.value;
}

TEST(SectionQuery, OneLineWithBothSidesWhereAValueJumps)
{
    const TwoMembers q;
    EXPECT_EQ(drawing::sectionLine(q, 1, 0), "单元 1  x=0  N=-12.5  Q=4.25  M=17.8  u=0.333333 v=-2E-07");
    // The couple at x = 1: M before it, then beyond it.
    EXPECT_EQ(drawing::sectionLine(q, 1, 1), "单元 1  x=1  N=-12.5  Q=4.25  M=22.05→12.05  u=0.333333 v=-2E-07");
    EXPECT_EQ(drawing::typedSectionLine(q, " 2 ", "2.5"), "单元 2  x=2.5  N=2.5  Q=0  M=0  u=0.333333 v=-2E-07");
}

TEST(SectionQuery, TypedSectionsOutsideTheFrameAreRefusedInChinese)
{
    const TwoMembers q;
    const struct {
        const char* member;
        const char* x;
        const char* message;
    } cases[] = {
        {"3", "1", "单元 “3” 不存在（单元号应为 1～2 的整数）。"},
        {"0", "1", "单元 “0” 不存在（单元号应为 1～2 的整数）。"},
        {"1.5", "1", "单元 “1.5” 不存在（单元号应为 1～2 的整数）。"},
        {"", "1", "单元 “” 不存在（单元号应为 1～2 的整数）。"},
        {"一", "1", "单元 “一” 不存在（单元号应为 1～2 的整数）。"},
        {"1", "-0.5", "距离 -0.5 超出单元 1 的长度（应为 0～4，从始端结点量起）。"},
        {"2", "3.01", "距离 3.01 超出单元 2 的长度（应为 0～3，从始端结点量起）。"},
        {"1", "abc", "距离“abc”不是数（应为 0～4，从始端结点量起）。"},
        {"1", "", "距离“”不是数（应为 0～4，从始端结点量起）。"},
        {"1", "1e999", "距离“1e999”不是数（应为 0～4，从始端结点量起）。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawing::typedSectionLine(q, c.member, c.x), c.message) << c.member << " " << c.x;
    // Both ends are sections of the member.
    EXPECT_EQ(drawing::typedSectionLine(q, "2", "3").rfind("单元 2  x=3  N=3", 0), 0u);
    EXPECT_EQ(drawing::typedSectionLine(q, "2", "0").rfind("单元 2  x=0  N=0", 0), 0u);
}

TEST(SectionQuery, HitTestFindsTheNearestMemberWithinTheTolerance)
{
    const TwoMembers q;
    const struct {
        drawing::Point p;
        double tolerance, step;
        std::size_t member;  // 0: nothing hit
        double x;
    } cases[] = {
        {{2.0, 0.05}, 0.1, 0, 1, 2.0},         {{2.0, 0.15}, 0.1, 0, 0, 0},  // too far
        {{4.02, 1.5}, 0.1, 0, 2, 1.5},        // the column, measured from its start at the bottom
        {{3.97, 0.01}, 0.1, 0, 1, 3.97},      // nearer member 1 than member 2 at the corner
        {{-0.05, 0.0}, 0.1, 0, 1, 0},         // beyond the start: x = 0
        {{1.2345, 0.0}, 0.1, 0.03, 1, 1.24},  // rounded to steps of 0.02
        {{1.2345, 0.0}, 0.1, 0.007, 1, 1.235},
    };
    for (const auto& c : cases) {
        const auto hit = drawing::hitMember(q, c.p, c.tolerance, c.step);
        if (c.member == 0) {
            EXPECT_FALSE(hit.has_value()) << c.p.x << "," << c.p.y;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.p.x << "," << c.p.y;
        EXPECT_EQ(hit->member, c.member);
        EXPECT_NEAR(hit->x, c.x, 1e-12);
    }
}
