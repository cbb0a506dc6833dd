// SPDX-License-Identifier: GPL-3.0-or-later
#include "beam_fixture.h"

#include "beamwizard/model/beam_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace beamwizard {
namespace {

using testing::endFields;
using testing::nodeFields;
using testing::spanFields;

// This is true only when there is a fault and its message contains the part; no fault gives false.
bool hasText(const std::optional<Fault>& fault, const std::string& part)
{
    return fault && fault->message.find(part) != std::string::npos;
}

struct CountCase {
    const char* text;
    int expected;
};

class NodeCountReading : public ::testing::TestWithParam<CountCase>
{};

// The cases check that halves round to even (2.5 gives 2, 3.5 gives 4), that other fractions round
// to nearest (4.6 gives 5), that blank or space reads as 0, that "1e1" gives 10, and that 32767
// still fits.
TEST_P(NodeCountReading, RoundsHalvesToEvenAndReadsBlankAsZero)
{
    BeamModel b;
    ASSERT_FALSE(confirmBasicParameters(b, GetParam().text, "1", "0"));
    EXPECT_EQ(b.beamNodeCount, GetParam().expected);
    EXPECT_EQ(b.leftSupportCode, 1);
    EXPECT_EQ(b.rightSupportCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, NodeCountReading,
                         ::testing::Values(CountCase{"2.5", 2}, CountCase{"3.5", 4}, CountCase{"", 0},
                                           CountCase{" ", 0}, CountCase{"1e1", 10}, CountCase{"7", 7},
                                           CountCase{"4.6", 5}, CountCase{"32767", 32767}));

// The node count, left code and right code are read in that order. So 4 is stored, then 40000
// overflows, and the right code keeps the 1 from the first call.
TEST(BasicParameters, CountBeyondSixteenBitsIsOverflowAndKeepsWhatWasStoredBefore)
{
    BeamModel b;
    ASSERT_FALSE(confirmBasicParameters(b, "3", "1", "1"));
    const auto fault = confirmBasicParameters(b, "4", "40000", "0");
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::Overflow);
    EXPECT_TRUE(hasText(fault, "溢出"));
    EXPECT_TRUE(hasText(fault, "左支座"));
    EXPECT_EQ(b.beamNodeCount, 4);     // read before the fault
    EXPECT_EQ(b.leftSupportCode, 1);   // unchanged
    EXPECT_EQ(b.rightSupportCode, 1);  // never reached
}

// Three nodes give two spans, so only two length fields are read: "12abc" gives 12 and "abc" gives
// 0, and the later "9" fields are ignored. at() beyond the extent gives an empty result, not a
// fault.
TEST(ConfirmArrays, ReadOnlyTheFieldsTheNodeCountNeeds)
{
    BeamModel b;
    ASSERT_FALSE(confirmBasicParameters(b, "3", "0", "0"));
    ASSERT_FALSE(confirmSpanLengths(b, spanFields({"12abc", "abc", "9", "9", "9", "9"})));
    EXPECT_EQ(b.L.extent1(), 2);
    EXPECT_EQ(b.L.at(1), 12.0f);
    EXPECT_EQ(b.L.at(2), 0.0f);
    EXPECT_FALSE(b.L.at(3));

    // Couples take one field per node (three here) and fill both P and enteredCouple.
    ASSERT_FALSE(confirmCouples(b, nodeFields({"1", "-2", "3.5", "7", "7", "7", "7"})));
    EXPECT_EQ(b.P.extent1(), 3);
    EXPECT_EQ(b.enteredCouple.extent1(), 3);
    EXPECT_EQ(b.P.at(3), 3.5f);
    EXPECT_EQ(b.enteredCouple.at(2), -2.0f);

    // Form4: the fields go in pairs, left end then right end, span by span.
    ASSERT_FALSE(confirmFixedEndMoments(b, endFields({"1", "2", "3", "4", "5", "5"})));
    // Two spans with two ends each use fields 1 to 4; fields 5 and 6 are left unread.
    EXPECT_EQ(b.M.extent1(), 2);
    EXPECT_EQ(b.M.extent2(), 2);
    EXPECT_EQ(b.M.at(1, 1), 1.0f);
    EXPECT_EQ(b.M.at(1, 2), 2.0f);
    EXPECT_EQ(b.M.at(2, 1), 3.0f);
    EXPECT_EQ(b.M.at(2, 2), 4.0f);
    EXPECT_FALSE(b.M.at(3, 1));
}

TEST(ConfirmArrays, StoreInSinglePrecision)
{
    BeamModel b;
    ASSERT_FALSE(confirmBasicParameters(b, "2", "0", "0"));
    ASSERT_FALSE(confirmStiffnesses(b, spanFields({"0.1"})));
    // "0.1" is stored as a float, so it equals 0.1f but differs from the double 0.1.
    EXPECT_EQ(*b.EI.at(1), 0.1f);
    EXPECT_NE(static_cast<double>(*b.EI.at(1)), 0.1);
}

TEST(ConfirmArrays, ValueBeyondSinglePrecisionIsOverflow)
{
    // ±1e39 fits a double but not a float, and 1e400 exceeds even a double; each is reported as
    // Overflow naming the length field.
    for (const char* text : {"1e39", "-1e39", "1e400"}) {
        BeamModel b;
        ASSERT_FALSE(confirmBasicParameters(b, "2", "0", "0"));
        const auto fault = confirmSpanLengths(b, spanFields({text}));
        ASSERT_TRUE(fault) << text;
        EXPECT_EQ(fault->kind, FaultKind::Overflow) << text;
        EXPECT_TRUE(hasText(fault, "杆长")) << fault->message;
    }
}

TEST(ConfirmArrays, NodeCountAboveTheScreenFieldsStopsAtTheMissingField)
{
    BeamModel b;
    // "1e1" gives 10 nodes and so 9 spans, but the screen has only six length fields; field 7 is
    // the first one missing.
    ASSERT_FALSE(confirmBasicParameters(b, "1e1", "0", "0"));
    const auto fault = confirmSpanLengths(b, spanFields({"1", "2", "3", "4", "5", "6"}));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    EXPECT_TRUE(hasText(fault, "第 7 个杆长输入框")) << fault->message;
    // As far as it got: created for 9 spans, the six fields read.
    EXPECT_EQ(b.L.extent1(), 9);
    EXPECT_EQ(b.L.at(6), 6.0f);
    EXPECT_EQ(b.L.at(7), 0.0f);

    // Nine spans need 18 end fields against the screen's 12, so field 13 is reported.
    const auto moments = confirmFixedEndMoments(b, endFields({}));
    ASSERT_TRUE(moments);
    EXPECT_TRUE(hasText(moments, "第 13 个固端弯矩输入框")) << moments->message;
}

TEST(ConfirmArrays, NodeCountZeroCannotCreateSpanArraysButOneNodeGivesEmptyOnes)
{
    BeamModel b;
    // Blank texts give a node count of 0. For 0 nodes the span array cannot be created and stays
    // absent, while the per-node array is created empty. One node gives zero spans, which is a
    // valid empty array.
    ASSERT_FALSE(confirmBasicParameters(b, "", "", ""));
    const auto fault = confirmSpanLengths(b, spanFields({}));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    EXPECT_FALSE(b.L.exists());
    EXPECT_FALSE(confirmCouples(b, nodeFields({})));  // n entries: none
    EXPECT_TRUE(b.P.exists());

    ASSERT_FALSE(confirmBasicParameters(b, "1", "0", "0"));
    EXPECT_FALSE(confirmSpanLengths(b, spanFields({})));
    EXPECT_TRUE(b.L.exists());
    EXPECT_EQ(b.L.extent1(), 0);
}

TEST(ConfirmArrays, ConfirmingAgainReplacesTheArrayWithTheCurrentSize)
{
    BeamModel b;
    ASSERT_FALSE(confirmBasicParameters(b, "5", "0", "0"));
    ASSERT_FALSE(confirmSpanLengths(b, spanFields({"1", "2", "3", "4"})));
    ASSERT_FALSE(confirmBasicParameters(b, "3", "0", "0"));
    // Only a later confirm resizes: the second one replaces L with two spans.
    EXPECT_EQ(b.L.extent1(), 4);  // not resized by the node count alone
    ASSERT_FALSE(confirmSpanLengths(b, spanFields({"7"})));
    EXPECT_EQ(b.L.extent1(), 2);
    EXPECT_EQ(b.L.at(1), 7.0f);
    EXPECT_EQ(b.L.at(2), 0.0f);  // made anew, all zero, then field 2 (empty) read
}

TEST(ClearButtons, FieldsBeyondTheScreenAreOutOfRange)
{
    // Only the first field beyond the screen is named, field 13 when 12 exist; needing zero fields
    // always passes.
    EXPECT_FALSE(checkFieldsExist(spanFieldsNeeded(7), 6, "杆长"));
    EXPECT_FALSE(checkFieldsExist(nodeFieldsNeeded(7), 7, "结点力偶"));
    EXPECT_FALSE(checkFieldsExist(spanEndFieldsNeeded(0), 12, "固端弯矩"));
    const auto fault = checkFieldsExist(spanEndFieldsNeeded(8), 12, "固端弯矩");
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    EXPECT_TRUE(hasText(fault, "第 13 个固端弯矩输入框"));
}

TEST(SingleArray, AccessOutsideTheExtentsOrBeforeCreationIsAFaultNotACrash)
{
    SingleMatrix m("固端弯矩 M");
    // Reading before create() is a reported fault, and the message carries the array name.
    auto fault = runChecked([&] { (void)m.get(1, 1); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    EXPECT_TRUE(hasText(fault, "M(1,1)（该数组尚未建立）")) << fault->message;

    m.create(2, 2);
    // Subscripts start at 1. Zero, three and negative values fall outside a 2×2 array on either
    // index.
    const std::pair<int, int> outside[] = {{0, 1}, {3, 1}, {1, 0}, {1, 3}, {-1, -1}};
    for (auto [i, j] : outside) {
        fault = runChecked([&] { m.set(i, j, 1.0); });
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    }
    // The message checked is the one from the last case, (-1, -1).
    EXPECT_TRUE(hasText(fault, "只有 2×2 个元素"));
    EXPECT_FALSE(runChecked([&] { m.set(2, 2, 5.0); }));
    EXPECT_EQ(m.at(2, 2), 5.0f);
}

TEST(SingleArray, TooManyElementsIsOverflowInsteadOfExhaustingMemory)
{
    SingleMatrix k("刚度矩阵 K");
    // 32767 × 32767 is about 1.07e9 elements. The create() call is refused as Overflow and leaves
    // the array absent.
    const auto fault = runChecked([&] { k.create(32767, 32767); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::Overflow);
    EXPECT_FALSE(k.exists());
}

TEST(CheckedArithmetic, StoredResultsAreChecked)
{
    // The message is the fixed prefix followed by the name passed in.
    auto fault = runChecked([] { (void)checkedQuotient(1.0, 0.0, "x"); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::DivisionByZero);
    EXPECT_EQ(fault->message, "除数为零：x");

    // 4e38 is above the float maximum of about 3.40e38, so it overflows. NaN is an invalid
    // operation. 3.4e38 still fits, and 1e-50 is below the smallest float and becomes 0 without a
    // fault.
    fault = runChecked([] { (void)storeSingle(4e38, "y"); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::Overflow);

    fault = runChecked([] { (void)storeSingle(std::nan(""), "z"); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::InvalidOperation);

    EXPECT_FALSE(runChecked([] { (void)storeSingle(3.4e38, "w"); }));
    EXPECT_FALSE(runChecked([] { (void)storeSingle(1e-50, "tiny"); }));  // underflow rounds to 0
}

}  // namespace
}  // namespace beamwizard
