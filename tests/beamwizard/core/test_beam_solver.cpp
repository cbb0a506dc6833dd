// SPDX-License-Identifier: GPL-3.0-or-later
#include "beam_fixture.h"

#include "beamwizard/solver/beam_solver.h"

#include <gtest/gtest.h>

namespace beamwizard {
namespace {

using testing::BeamInput;
using testing::Lines;
using testing::makeBeam;
using testing::workedExample;

// This tolerance is for single-precision results. EXPECT_EQ is kept for values that are copied
// through or come from the same float operation.
constexpr float kTol = 1e-4f;

TEST(BeamSolver, WorkedExampleRotationsEndMomentsAndShears)
{
    // Three nodes hinged at both ends, spans of length 6 with EI 1. Span 1 has fixed-end moments
    // -30 and 30 and simple-beam shears 30 and -30.
    BeamModel b = makeBeam(workedExample());
    Lines out;
    ASSERT_FALSE(computeBeam(b, out.sink()));

    // After the solve, P holds the node rotations in place of the couples.
    EXPECT_NEAR(*b.P.at(1), 67.5f, kTol);
    EXPECT_NEAR(*b.P.at(2), -45.0f, kTol);
    EXPECT_NEAR(*b.P.at(3), 22.5f, kTol);
    // The line stiffness is i = EI / L = 1 / 6, the same float division as here, hence exact
    // equality.
    EXPECT_EQ(*b.lineStiffness.at(1), 1.0f / 6.0f);

    // The hinged outer ends carry no moment; node 2 carries 22.5 from span 1 and -22.5 from span
    // 2.
    EXPECT_NEAR(*b.endMoment.at(1, 1), 0.0f, kTol);
    EXPECT_NEAR(*b.endMoment.at(1, 2), 22.5f, kTol);
    EXPECT_NEAR(*b.endMoment.at(2, 1), -22.5f, kTol);
    EXPECT_NEAR(*b.endMoment.at(2, 2), 0.0f, kTol);
    // For span 1, t = -(0 + 22.5) / 6 = -3.75, so the left shear is -3.75 + 30 = 26.25 and the
    // right is -3.75 - 30 = -33.75. For span 2, t = -(-22.5 + 0) / 6 = 3.75 and S0 is zero.
    EXPECT_NEAR(*b.endShear.at(1, 1), 26.25f, kTol);
    EXPECT_NEAR(*b.endShear.at(1, 2), -33.75f, kTol);
    EXPECT_NEAR(*b.endShear.at(2, 1), 3.75f, kTol);
    EXPECT_NEAR(*b.endShear.at(2, 2), 3.75f, kTol);

    // The output is the rotation heading, three node rows, the span heading and two span rows.
    ASSERT_EQ(out.lines.size(), 7u);
    EXPECT_EQ(out.lines[0], "   结点序号 结点转角位移");
    // The node number is at column 6, then the value with its sign place and two trailing blanks.
    EXPECT_EQ(out.lines[1], "     1         67.5  ");
    EXPECT_EQ(out.lines[2], "     2        -45  ");
    EXPECT_EQ(out.lines[3], "     3         22.5  ");
    EXPECT_EQ(out.lines[4], "杆序号   左端弯矩 右端弯矩 左端剪力 右端剪力");
    // Span 1's left moment is not exactly zero in single precision, so only the index and the
    // other three values are checked.
    EXPECT_EQ(out.lines[5].substr(0, 10), "   1      ");
    EXPECT_NE(out.lines[5].find("       22.5       26.25        -33.75"), std::string::npos) << out.lines[5];
    EXPECT_EQ(out.lines[6], "   2      -22.5       0       3.75         3.75");

    // The inputs stay as entered.
    EXPECT_EQ(b.L.at(1), 6.0f);
    EXPECT_EQ(b.M.at(1, 1), -30.0f);
    EXPECT_EQ(b.S0.at(1, 2), -30.0f);
    // The couple stays as entered even though P now holds rotations.
    EXPECT_EQ(b.enteredCouple.at(1), 0.0f);
}

TEST(BeamSolver, TwoFixedEndsKeepTheFixedEndMomentsWhateverCoupleIsEntered)
{
    // One span fixed at both ends, with nonzero couples 5 and -7 entered.
    BeamModel b = makeBeam({"2", "1", "1", {"6"}, {"2"}, {"5", "-7"}, {"-20", "40"}, {"25", "-35"}});
    Lines out;
    ASSERT_FALSE(computeBeam(b, out.sink()));
    // Both rotations are forced to zero whatever couples were entered, so the end moments stay
    // equal to the fixed-end moments.
    EXPECT_EQ(*b.P.at(1), 0.0f);
    EXPECT_EQ(*b.P.at(2), 0.0f);
    EXPECT_EQ(*b.endMoment.at(1, 1), -20.0f);
    EXPECT_EQ(*b.endMoment.at(1, 2), 40.0f);
    // S0 minus the sum of the fixed-end moments over the length.
    EXPECT_NEAR(*b.endShear.at(1, 1), 25.0f - 20.0f / 6.0f, kTol);
    EXPECT_NEAR(*b.endShear.at(1, 2), -35.0f - 20.0f / 6.0f, kTol);
    // A zero rotation prints as " 0" with its sign place.
    EXPECT_EQ(out.lines[1], "     1         0  ");
    EXPECT_EQ(out.lines[2], "     2         0  ");
}

TEST(BeamSolver, TwoHingedEndsReleaseTheFixedEndMoments)
{
    // One span hinged at both ends: the rotations bring the fixed-end moments -30 and 30 to zero
    // end moments, so the shears equal S0.
    BeamModel b = makeBeam({"2", "0", "0", {"6"}, {"1"}, {}, {"-30", "30"}, {"30", "-30"}});
    Lines out;
    ASSERT_FALSE(computeBeam(b, out.sink()));
    EXPECT_NEAR(*b.endMoment.at(1, 1), 0.0f, kTol);
    EXPECT_NEAR(*b.endMoment.at(1, 2), 0.0f, kTol);
    EXPECT_NEAR(*b.endShear.at(1, 1), 30.0f, kTol);
    EXPECT_NEAR(*b.endShear.at(1, 2), -30.0f, kTol);
}

TEST(BeamSolver, AFixedEndShowsRotationZeroWhateverCoupleWasEntered)
{
    BeamInput in = workedExample();
    in.left = "1";
    // A couple of 100 is entered at node 1, which is now fixed.
    in.P = {"100", "0", "0"};
    BeamModel b = makeBeam(in);
    Lines out;
    ASSERT_FALSE(computeBeam(b, out.sink()));
    EXPECT_EQ(*b.P.at(1), 0.0f);
    EXPECT_EQ(out.lines[1], "     1         0  ");
}

TEST(BeamSolver, SupportCodeTwoActsLikeZero)
{
    BeamInput in = workedExample();
    in.P = {"3", "-4", "5"};
    // Codes 0 (hinged) at both ends and codes 2 are run with the same couples.
    BeamModel hinged = makeBeam(in);
    in.left = "2";
    in.right = "2";
    BeamModel two = makeBeam(in);

    Lines a, b;
    ASSERT_FALSE(computeBeam(hinged, a.sink()));
    ASSERT_FALSE(computeBeam(two, b.sink()));
    // Code 2 gives the same printed block and the same rotations as code 0.
    EXPECT_EQ(a.lines, b.lines);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(hinged.P.at(j), two.P.at(j));
}

TEST(BeamSolver, ComputingTwiceAppendsTheSameBlockAgain)
{
    BeamInput in = workedExample();
    in.P = {"10", "0", "-5"};
    BeamModel b = makeBeam(in);
    Lines out;
    ASSERT_FALSE(computeBeam(b, out.sink()));
    const std::vector<std::string> first = out.lines;
    const float rotation2 = *b.P.at(2);
    // This run starts from the beam the first run left, whose P already holds rotations.
    ASSERT_FALSE(computeBeam(b, out.sink()));

    ASSERT_EQ(out.lines.size(), 2 * first.size());
    // It still gives the identical block and rotation, so the solve does not build on the earlier
    // rotations, and the entered couple 10 is still held.
    EXPECT_EQ(std::vector<std::string>(out.lines.begin() + first.size(), out.lines.end()), first);
    EXPECT_EQ(*b.P.at(2), rotation2);
    EXPECT_EQ(b.enteredCouple.at(1), 10.0f);
}

TEST(BeamSolver, EmptySpanLengthIsDivisionByZeroBeforeAnyLine)
{
    BeamInput in = workedExample();
    // The first span's length field is empty.
    in.L = {"", "6"};
    BeamModel b = makeBeam(in);
    Lines out;
    const auto fault = computeBeam(b, out.sink());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::DivisionByZero);
    EXPECT_NE(fault->message.find("除数为零"), std::string::npos);
    EXPECT_NE(fault->message.find("L(1)"), std::string::npos) << fault->message;
    // The fault comes before any line is appended.
    EXPECT_TRUE(out.lines.empty());
}

TEST(BeamSolver, ZeroStiffnessGivesAZeroPivot)
{
    // EI 0 gives line stiffness 0, so K(1,1) is zero and the solve stops at that pivot.
    BeamModel b = makeBeam({"2", "0", "0", {"6"}, {"0"}, {}, {"-30", "30"}, {}});
    Lines out;
    const auto fault = computeBeam(b, out.sink());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::DivisionByZero);
    EXPECT_NE(fault->message.find("主元 K(1,1)"), std::string::npos) << fault->message;
    EXPECT_TRUE(out.lines.empty());
}

TEST(BeamSolver, ArraysConfirmedForFewerNodesStopAtTheFirstAccess)
{
    BeamModel b = makeBeam(workedExample());
    // Four nodes now; couples, M and S0 confirmed again, L and EI not.
    ASSERT_FALSE(confirmBasicParameters(b, "4", "0", "0"));
    ASSERT_FALSE(confirmCouples(b, testing::nodeFields({})));
    ASSERT_FALSE(confirmFixedEndMoments(b, testing::endFields({})));
    ASSERT_FALSE(confirmSimpleBeamShears(b, testing::endFields({})));
    Lines out;
    const auto fault = computeBeam(b, out.sink());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    // EI(3) is the first element read past those two. Nothing has been appended when it faults.
    EXPECT_NE(fault->message.find("EI(3)（该数组只有 2 个元素）"), std::string::npos) << fault->message;
    EXPECT_TRUE(out.lines.empty());
}

TEST(BeamSolver, NeverConfirmedInputsAreOutOfRange)
{
    BeamModel b;
    // Only the counts are confirmed, so the first array read finds no array at all; the message
    // says 尚未建立.
    ASSERT_FALSE(confirmBasicParameters(b, "3", "0", "0"));
    Lines out;
    const auto fault = computeBeam(b, out.sink());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    EXPECT_NE(fault->message.find("尚未建立"), std::string::npos) << fault->message;
}

TEST(BeamSolver, AFaultInTheSpanPassKeepsTheLinesAlreadyAppended)
{
    BeamModel b;
    ASSERT_FALSE(confirmBasicParameters(b, "2", "0", "0"));
    // S0 is confirmed while the beam has two nodes, so it holds one span only. The count then
    // becomes 3 and the other arrays are confirmed for two spans.
    ASSERT_FALSE(confirmSimpleBeamShears(b, testing::endFields({"30", "-30"})));
    ASSERT_FALSE(confirmBasicParameters(b, "3", "0", "0"));
    ASSERT_FALSE(confirmSpanLengths(b, testing::spanFields({"6", "6"})));
    ASSERT_FALSE(confirmStiffnesses(b, testing::spanFields({"1", "1"})));
    ASSERT_FALSE(confirmCouples(b, testing::nodeFields({})));
    ASSERT_FALSE(confirmFixedEndMoments(b, testing::endFields({"-30", "30"})));

    Lines out;
    // The rotations and span 1 succeed; span 2 computes its end moments and then faults reading
    // S0(2,1).
    const auto fault = computeBeam(b, out.sink());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    EXPECT_NE(fault->message.find("S0(2,1)"), std::string::npos) << fault->message;
    // Rotation heading, three nodes, span heading, span 1.
    ASSERT_EQ(out.lines.size(), 6u);
    EXPECT_EQ(out.lines[5].substr(0, 4), "   1");
    EXPECT_NEAR(*b.endMoment.at(2, 1), -22.5f, kTol);  // computed before the fault
    // Span 2's shear was never written before the fault and still reads 0.
    EXPECT_EQ(*b.endShear.at(2, 1), 0.0f);
}

TEST(BeamSolver, ResultBeyondSinglePrecisionIsOverflow)
{
    // L = 1e-30 and EI = 1e30 give i = EI / L = 1e60, past the single-precision maximum of about
    // 3.4e38, so the solver reports an overflow naming i(1).
    BeamModel b = makeBeam({"2", "0", "0", {"1e-30"}, {"1e30"}, {}, {}, {}});
    Lines out;
    const auto fault = computeBeam(b, out.sink());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::Overflow);
    EXPECT_NE(fault->message.find("线刚度 i(1)"), std::string::npos) << fault->message;
}

TEST(BeamSolver, HugeNodeCountIsAFaultNotAnExhaustedMemory)
{
    BeamModel b;
    // 32767 is accepted as a count by confirmBasicParameters. The solver then reports an overflow
    // fault rather than running out of memory, and appends nothing.
    ASSERT_FALSE(confirmBasicParameters(b, "32767", "0", "0"));
    Lines out;
    const auto fault = computeBeam(b, out.sink());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::Overflow);
    EXPECT_TRUE(out.lines.empty());
}

}  // namespace
}  // namespace beamwizard
