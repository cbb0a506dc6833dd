// SPDX-License-Identifier: GPL-3.0-or-later
// Input the formulas compute as it stands although it describes no real frame:
// a load placed off its member, a member with EA = 0 or EI = 0. The run gives
// the same results as without the check and names each case in a warning line.

#include "framewizard/engine/analysis.h"

#include "frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace framewizard::engine;

TEST(InputWarnings, LoadsOffTheirMemberAndMembersThatCannotBendOrStretch)
{
    struct Case {
        const char* name;
        frames::Load load;       // replaces the portal's load 2 (kind 1 on column 1, 4 long)
        std::size_t member = 0;  // member whose EA (axial) or EI is set to 0; 0: none
        bool axial = false;
        std::vector<const char*> warnings;  // a part of each line, in order
    };
    const Case cases[] = {
        {"a beyond the member",
         {1, 5, 9, 1},
         0,
         false,
         {"注意：第2个荷载（类型1）作用在第1号杆件上，a = 9 超出杆件长度 4，仍按公式计算。"}},
        {"negative a", {1, 5, -1, 1}, 0, false, {"第2个荷载（类型1）作用在第1号杆件上，a = -1 为负，不在杆件上"}},
        {"code 0 acts as kind 1", {1, 5, 4.5, 0}, 0, false, {"（类型0）作用在第1号杆件上，a = 4.5 超出杆件长度 4"}},
        {"a couple beyond", {1, 5, 5, 6}, 0, false, {"a = 5 超出杆件长度 4"}},
        {"a at the far end", {1, 5, 4, 1}, 0, false, {}},
        {"kind 7 uses only a x P", {1, 5, 100, 7}, 0, false, {}},
        {"kind 8 uses only a x P", {1, 5, -3, 8}, 0, false, {}},
        {"EI = 0", {1, 5, 2, 1}, 2, false, {"注意：第2号杆件的抗弯刚度EI = 0，杆件不能受弯，仍按公式计算。"}},
        {"EA = 0, then a load", {1, 5, 9, 1}, 2, true, {"第2号杆件的拉压刚度EA = 0", "a = 9 超出杆件长度 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framewizard::FrameModel model = frames::portalFrame();
        model.loadTable(2, 1) = c.load.member;
        model.loadTable(2, 2) = c.load.p;
        model.loadTable(2, 3) = c.load.a;
        model.loadTable(2, 4) = c.load.code;
        if (c.member != 0)
            (c.axial ? model.memberEA(c.member) : model.memberEI(c.member)) = 0;
        const AnalysisOutcome out = runAnalysis(model);
        ASSERT_TRUE(out.ok()) << out.error->message;
        EXPECT_FALSE(out.warning);
        ASSERT_EQ(out.inputWarnings.size(), c.warnings.size());
        for (std::size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_NE(out.inputWarnings[i].find(c.warnings[i]), std::string::npos) << out.inputWarnings[i];
    }
}

TEST(InputWarnings, ALoadBeyondItsMemberIsComputedWithTheFormulasAsTheyStand)
{
    // Kind 1 at a = 9 on column 1 (L = 4): alpha = 2.25, beta = -1.25, so the
    // small-end fixed-end moment is -P a beta^2 = -5 x 9 x 1.5625.
    framewizard::FrameModel model = frames::portalFrame();
    model.loadTable(2, 3) = 9;
    FrameAnalysis analysis(model);
    ASSERT_TRUE(analysis.run().ok());
    analysis.setLoad(2);
    analysis.sub3();
    analysis.sub11();
    EXPECT_DOUBLE_EQ(analysis.fixedEndForces()[1], -5 * 9 * 1.5625);
}

TEST(InputWarnings, TheWorkedExamplesHaveNone)
{
    for (auto model : {frames::portalFrame(), frames::multiStorey(3, 4)}) {
        const AnalysisOutcome out = runAnalysis(model);
        ASSERT_TRUE(out.ok());
        EXPECT_TRUE(out.inputWarnings.empty()) << out.inputWarnings.front();
    }
}
