// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/step_text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace common;

// The expected texts are printf %g at six significant digits, except that negative zero prints as
// "0" and not "-0".
TEST(StepText, NumbersToSixSignificantDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"},
                 {-0.0, "0"},
                 {1.0 / 3, "0.333333"},
                 {-2.5e-7, "-2.5e-07"},
                 {1234567, "1.23457e+06"},
                 {15000, "15000"},
                 {-0.00266667, "-0.00266667"}};
    for (const auto& c : cases)
        EXPECT_EQ(sig6(c.value), c.text) << c.value;
}

// Chinese and full-width characters count two columns and combining marks count none. So "（N = 3）"
// gives 2 + 5 + 2 = 9, and "k̄δ̄" gives 2.
TEST(StepText, ChineseTakesTwoColumnsAndMarksNone)
{
    EXPECT_EQ(displayWidth("K"), 1u);
    EXPECT_EQ(displayWidth("结点"), 4u);
    EXPECT_EQ(displayWidth("k̄δ̄"), 2u);
    EXPECT_EQ(displayWidth("（N = 3）"), 9u);
}

// Row labels are 8 columns wide and each entry 13. Columns come in blocks of six, so column [7]
// opens a second block with the row labels repeated. The callback gets positions, not labels: row
// [4] is i = 1, which gives 10 to 16.
TEST(StepText, MatrixHasNumberedRowsAndColumnsInBlocks)
{
    StepText out;
    const std::vector<long> rows{0, 4}, columns{1, 2, 3, 4, 5, 6, 7};
    out.matrix("K：", rows, columns, [](std::size_t i, std::size_t j) { return double(10 * i + j); });
    EXPECT_EQ(out.text(), "K：\n"
                          "                  [1]          [2]          [3]          [4]          [5]          [6]\n"
                          "     [0]            0            1            2            3            4            5\n"
                          "     [4]           10           11           12           13           14           15\n"
                          "                  [7]\n"
                          "     [0]            6\n"
                          "     [4]           16\n");
}

// A cell is right-aligned by display width: "结点" counts 4 and gets four blanks, "12" gets six, and
// the numbers then line up in 13 columns.
TEST(StepText, ColumnsLineUpAfterChineseText)
{
    StepText out;
    out.cell("结点", 8);
    out.number(1);
    out.endLine();
    out.cell("12", 8);
    out.number(-2);
    out.endLine();
    EXPECT_EQ(out.text(), "    结点            1\n      12           -2\n");
}

// A line breaks at 6 columns and its continuation is indented by four blanks. "结点结" already fills
// 6 columns.
TEST(StepText, WrapsByColumnsAndMakesCrLf)
{
    EXPECT_EQ(wrapLines("abcdefgh\nab", 6), "abcdef\n    gh\nab");
    // A Chinese character never splits, and counts two columns.
    EXPECT_EQ(wrapLines("结点结点", 6), "结点结\n    点");
    EXPECT_EQ(withCrLf("a\nb\n"), "a\r\nb\r\n");
}
