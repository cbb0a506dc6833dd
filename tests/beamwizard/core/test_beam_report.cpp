// SPDX-License-Identifier: GPL-3.0-or-later
#include "beam_fixture.h"

#include "beamwizard/solver/beam_report.h"
#include "beamwizard/solver/beam_solver.h"

#include <gtest/gtest.h>

namespace beamwizard {
namespace {

using testing::BeamInput;
using testing::Lines;
using testing::makeBeam;
using testing::workedExample;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A two-node beam has one span, so each per-span table below has a single row, and the support
// codes 1 and 2 are listed as entered.
TEST(InputListing, TwoNodeBeamLineByLine)
{
    // The fields in order are the node count, the left code, the right code, the span lengths, the
    // stiffnesses EI, the node couples, the fixed-end moments M and the simple-beam shears S0. The
    // length 12345678 needs more than seven significant digits.
    BeamModel b = makeBeam({"2", "1", "2", {"12345678"}, {"2"}, {"0.5", "-0.5"}, {"-30", "30"}, {"30", "-30"}});
    Lines out;
    // appendInputListing returns an empty fault on success, so ASSERT_FALSE means the whole
    // listing was written to the sink.
    ASSERT_FALSE(appendInputListing(b, out.sink()));
    // Each number has a sign place (a blank when non-negative) and drops its leading zero, so 0.5
    // lists as " .5". A number needing more than seven significant digits switches to exponent
    // form, so 12345678 lists as " 1.234568E+07". Couple rows end in two blanks and the other rows
    // do not.
    const std::vector<std::string> expected = {
        "结点数  左端信息 右端信息",
        " 2" + blanks(7) + " 1" + blanks(8) + " 2",
        " 杆序号  杆长度 刚度EI",
        blanks(4) + "1" + blanks(4) + " 1.234568E+07" + blanks(4) + " 2",
        "   结点序号 结点力偶荷载",
        blanks(5) + "1" + blanks(8) + " .5" + blanks(2),
        blanks(5) + "2" + blanks(8) + "-.5" + blanks(2),
        "杆序号   左端固端弯矩 右端固端弯矩",
        blanks(3) + "1" + blanks(8) + "-30" + blanks(10) + " 30",
        "杆序号   左端固端剪力 右端固端剪力",
        blanks(3) + "1" + blanks(8) + " 30" + blanks(10) + "-30",
    };
    EXPECT_EQ(out.lines, expected);
}

TEST(InputListing, ThreeNodesFixedLeftHingedRight)
{
    BeamModel b = makeBeam({"3", "1", "0", {"6", "4"}, {"2", "1"}, {}, {}, {}});
    Lines out;
    ASSERT_FALSE(appendInputListing(b, out.sink()));
    ASSERT_GE(out.lines.size(), 5u);
    // Each value has its sign place and a fixed width after it: " 3" and 7 blanks, " 1" and 8
    // blanks, then " 0".
    EXPECT_EQ(out.lines[1], " 3       "
                            " 1        "
                            " 0");
    // A span row puts its index after 4 blanks, then 4 blanks before each signed value: length 6,
    // EI 2.
    EXPECT_EQ(out.lines[3], "    1     6     2");
    EXPECT_EQ(out.lines[4], "    2     4     1");
    // Empty couple, moment and shear lists still give full tables. The count is heading, counts,
    // span heading, 2 spans, couple heading, 3 nodes, M heading, 2 spans, S0 heading, 2 spans: 15
    // lines.
    EXPECT_EQ(out.lines.size(), 1 + 1 + 1 + 2 + 1 + 3 + 1 + 2 + 1 + 2u);
}

TEST(InputListing, AfterAComputationShowsTheCouplesAsEntered)
{
    BeamInput in = workedExample();
    in.P = {"10", "0", "-5"};
    BeamModel b = makeBeam(in);
    Lines before;
    ASSERT_FALSE(appendInputListing(b, before.sink()));
    Lines computed;
    // computeBeam overwrites P with the rotations, as the solver tests show. The second listing
    // must therefore take the couples from where they were kept as entered, or it would differ
    // from the first.
    ASSERT_FALSE(computeBeam(b, computed.sink()));
    Lines after;
    ASSERT_FALSE(appendInputListing(b, after.sink()));
    EXPECT_EQ(after.lines, before.lines);
    // Index 6 is node 1's couple row: headings sit at 0, 2 and 5, the counts at 1 and the spans at
    // 3 and 4. It shows the entered 10, not node 1's rotation.
    EXPECT_EQ(after.lines[6], blanks(5) + "1" + blanks(8) + " 10" + blanks(2));
}

TEST(InputListing, TwiceGivesTwoBlocks)
{
    BeamModel b = makeBeam(workedExample());
    Lines out;
    ASSERT_FALSE(appendInputListing(b, out.sink()));
    const auto once = out.lines;
    // The listing appends without clearing the sink, so a second call adds an identical block
    // after the first.
    ASSERT_FALSE(appendInputListing(b, out.sink()));
    ASSERT_EQ(out.lines.size(), 2 * once.size());
    EXPECT_EQ(std::vector<std::string>(out.lines.begin() + once.size(), out.lines.end()), once);
}

TEST(InputListing, StopsAtTheFirstMissingArrayKeepingTheLinesBefore)
{
    BeamModel b;
    // Three nodes with only the lengths and stiffnesses confirmed; couples, moments and shears
    // never are.
    ASSERT_FALSE(confirmBasicParameters(b, "3", "0", "0"));
    ASSERT_FALSE(confirmSpanLengths(b, testing::spanFields({"6", "6"})));
    ASSERT_FALSE(confirmStiffnesses(b, testing::spanFields({"1", "1"})));
    Lines out;
    const auto fault = appendInputListing(b, out.sink());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    // The message names the first element read from an array that does not exist yet, P(1).
    EXPECT_NE(fault->message.find("P(1)（该数组尚未建立）"), std::string::npos) << fault->message;
    // The couple heading is written before P(1) is read, and the six lines written so far stay in
    // the sink: heading, counts, span heading, two spans, couple heading.
    ASSERT_EQ(out.lines.size(), 6u);
    EXPECT_EQ(out.lines[5], "   结点序号 结点力偶荷载");
}

TEST(InputListing, ArrayConfirmedForFewerNodesIsOutOfRange)
{
    BeamModel b = makeBeam({"2", "0", "0", {"6"}, {"1"}, {}, {}, {}});
    // L and EI were confirmed for two nodes and hold one element each. Raising the node count to 3
    // does not resize them, so the listing reads L(2) past the end.
    ASSERT_FALSE(confirmBasicParameters(b, "3", "0", "0"));
    Lines out;
    const auto fault = appendInputListing(b, out.sink());
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, FaultKind::SubscriptOutOfRange);
    EXPECT_NE(fault->message.find("L(2)（该数组只有 1 个元素）"), std::string::npos) << fault->message;
    EXPECT_EQ(out.lines.size(), 4u);  // two headings, the counts, span 1
}

TEST(ResultLabels, FillTheRowsInOrderAfterAComputation)
{
    BeamModel b = makeBeam(workedExample());
    Lines ignored;
    // The span captions need a computation; without one they fault, as the next test shows.
    ASSERT_FALSE(computeBeam(b, ignored.sink()));
    // 7 caps the rows. A beam with more nodes than that faults at the next row, as
    // MoreNodesThanRowsIsOutOfRange shows.
    const LabelCaptions rows = resultLabelCaptions(b, 7);
    ASSERT_FALSE(rows.fault);
    // There are four captions per node (3 nodes) and four per span (2 spans). Each row is first
    // set to a blank in both of its arrays and then written, so row 1 of arrays 5 and 6 appears
    // twice in captions 0 to 3.
    ASSERT_EQ(rows.captions.size(), 4 * 3 + 4 * 2u);
    const auto is = [](const LabelCaption& c, int array, int row, const std::string& text) {
        return c.labelArray == array && c.row == row && c.caption == text;
    };
    EXPECT_TRUE(is(rows.captions[0], 5, 1, " "));
    EXPECT_TRUE(is(rows.captions[1], 6, 1, " "));
    EXPECT_TRUE(is(rows.captions[2], 5, 1, " 1"));
    // The rotation 67.5 uses the listing's number format with its sign place and no trailing
    // blanks.
    EXPECT_TRUE(is(rows.captions[3], 6, 1, " 67.5"));
    // Captions 4 to 7 belong to node 2: two blanks, its number " 2", then its rotation -45.
    EXPECT_TRUE(is(rows.captions[7], 6, 2, "-45"));
    // Span captions start at 12, after the 4 × 3 node captions. Arrays 7 and 8 hold the left and
    // right end moments.
    EXPECT_TRUE(is(rows.captions[12], 7, 1, " "));
    EXPECT_TRUE(is(rows.captions[15], 8, 1, " 22.5"));
    EXPECT_TRUE(is(rows.captions[18], 7, 2, "-22.5"));
    EXPECT_TRUE(is(rows.captions[19], 8, 2, " 0"));
    // Nodes use arrays 5 and 6 and spans use arrays 7 and 8, so the bound is the node count 3 or
    // the span count 2.
    for (const LabelCaption& c : rows.captions)
        EXPECT_LE(c.row, c.labelArray <= 6 ? 3 : 2);  // rows beyond the counts untouched
}

TEST(ResultLabels, BeforeAComputationTheRotationPartIsFilledThenOutOfRange)
{
    BeamModel b = makeBeam(workedExample());
    // Without a computation there is no end-moment array yet.
    const LabelCaptions rows = resultLabelCaptions(b, 7);
    ASSERT_TRUE(rows.fault);
    EXPECT_EQ(rows.fault->kind, FaultKind::SubscriptOutOfRange);
    EXPECT_NE(rows.fault->message.find("杆端弯矩"), std::string::npos) << rows.fault->message;
    // All twelve node captions are written. Then come the two blanks for span 1's row, and then
    // the read of its first end moment faults, with a message naming 杆端弯矩.
    ASSERT_EQ(rows.captions.size(), 4 * 3 + 2u);
    EXPECT_EQ(rows.captions[11].caption, " 0");  // P holds the couples as entered
}

TEST(ResultLabels, MoreNodesThanRowsIsOutOfRange)
{
    BeamModel b;
    // Eight nodes with their couples confirmed, against only seven rows.
    ASSERT_FALSE(confirmBasicParameters(b, "8", "0", "0"));
    ASSERT_FALSE(confirmCouples(b, std::vector<std::string>(8, "1")));
    const LabelCaptions rows = resultLabelCaptions(b, 7);
    ASSERT_TRUE(rows.fault);
    EXPECT_EQ(rows.fault->kind, FaultKind::SubscriptOutOfRange);
    // Node 8 would need row 8 of Label5, one past the seven rows.
    EXPECT_NE(rows.fault->message.find("Label5(8)"), std::string::npos) << rows.fault->message;
    // Nodes 1 to 7 each get their four captions before node 8 faults on its first blank.
    EXPECT_EQ(rows.captions.size(), 4 * 7u);
}

// One input value and the exact text fixed3 must return for it.
struct Fixed3Case {
    double value;
    const char* text;
};

class Fixed3 : public ::testing::TestWithParam<Fixed3Case>
{};

TEST_P(Fixed3, ThreeDecimalsAtLeastOneDigitBeforeThePoint) { EXPECT_EQ(fixed3(GetParam().value), GetParam().text); }

// The result always has three decimals. A negative zero loses its minus (-0.0 gives "0.000"), but
// a negative value that rounds to zero keeps it (-0.0004 gives "-0.000"). 2.0625 is exact in
// binary and gives 2.063, not 2.062, so halves go away from zero. Large values keep every integer
// digit (12345678.000). The single-precision value just below 22.5 prints as 22.500.
INSTANTIATE_TEST_SUITE_P(Values, Fixed3,
                         ::testing::Values(Fixed3Case{67.5, "67.500"}, Fixed3Case{-45, "-45.000"},
                                           Fixed3Case{0, "0.000"}, Fixed3Case{-0.0, "0.000"},
                                           Fixed3Case{-0.0004, "-0.000"}, Fixed3Case{-0.0006, "-0.001"},
                                           Fixed3Case{0.25, "0.250"}, Fixed3Case{1234.5678, "1234.568"},
                                           Fixed3Case{12345678, "12345678.000"}, Fixed3Case{2.0625, "2.063"},
                                           Fixed3Case{-2.0625, "-2.063"}, Fixed3Case{0.0005, "0.001"},
                                           Fixed3Case{static_cast<double>(22.4999981f), "22.500"}));

TEST(PrintColumns, NumberPrintedAsANumberHasSignPlaceAndTrailingBlank)
{
    // A non-negative value gets a blank in the sign place, and every value gets one trailing
    // blank: 12 gives " 12 " and -3 gives "-3 ".
    EXPECT_EQ(printedNumber(1), " 1 ");
    EXPECT_EQ(printedNumber(12), " 12 ");
    EXPECT_EQ(printedNumber(-3), "-3 ");
}

TEST(PrintColumns, WideCharactersTakeTwoColumns)
{
    EXPECT_EQ(textColumns("abc"), 3);
    // 结点序号 is four wide characters at two columns each plus one blank: 4 × 2 + 1 = 9.
    EXPECT_EQ(textColumns("结点序号 "), 9);
    // The full-width brackets and comma count two columns, like the Chinese characters; M and the
    // digits count one.
    EXPECT_EQ(textColumns("M（1，1）"), 1 + 2 + 1 + 2 + 1 + 2);
    EXPECT_EQ(textColumns(""), 0);
}

TEST(PrintColumns, ColumnOneIsTheLeftEdgeAndAPositionPastTheColumnGoesToTheNextLine)
{
    // Each item is a (column, text) pair. Column 1 is the left edge, so column 4 puts three blanks
    // before the text.
    EXPECT_EQ(composeLine({{1, "ab"}}), std::vector<std::string>{"ab"});
    EXPECT_EQ(composeLine({{4, "x"}}), std::vector<std::string>{"   x"});
    // Text ending just before the column: no gap, same line.
    EXPECT_EQ(composeLine({{1, "abcd"}, {5, "X"}}), std::vector<std::string>{"abcdX"});
    // One character too long: the item goes to its column on the next line.
    EXPECT_EQ(composeLine({{1, "abcde"}, {5, "X"}, {8, "Y"}}), (std::vector<std::string>{"abcde", "    X  Y"}));
    // The 15-character number at column 24 runs to column 38, past 35, so "1.000" starts a new
    // line after 34 blanks.
    EXPECT_EQ(composeLine({{24, "10000000000.000"}, {35, "1.000"}}),
              (std::vector<std::string>{blanks(23) + "10000000000.000", blanks(34) + "1.000"}));
}

TEST(ResultText, WorkedExampleComposedByColumns)
{
    BeamModel b = makeBeam(workedExample());
    Lines ignored;
    ASSERT_FALSE(computeBeam(b, ignored.sink()));
    // buildResultText gives each output line as column-positioned items, which composeLines lays
    // out by composeLine's rules.
    const ResultText text = buildResultText(b);
    ASSERT_FALSE(text.fault);
    const std::vector<std::string> lines = composeLines(text.lines);
    // A node row puts the number " 1 " from printedNumber at column 12 and the fixed3 rotation at
    // column 24: 11 blanks, 3 characters, 9 blanks. A span row puts its four values at columns 24,
    // 35, 52 and 65; for example "0.000" at 24 ends at 28, and 6 blanks reach 35. Span 1's left
    // moment is a single-precision residue near zero and prints as 0.000.
    const std::vector<std::string> expected = {
        blanks(9) + "结点序号 " + " " + "结点转角位移",
        blanks(11) + " 1 " + blanks(9) + "67.500",
        blanks(11) + " 2 " + blanks(9) + "-45.000",
        blanks(11) + " 3 " + blanks(9) + "22.500",
        blanks(9) + "杆序号" + blanks(4) + "左端杆端弯矩" + blanks(2) + "右端杆端弯矩" + blanks(2) + "左端杆端剪力"
            + blanks(2) + "右端杆端剪力",
        blanks(11) + " 1 " + blanks(9) + "0.000" + blanks(6) + "22.500" + blanks(11) + "26.250" + blanks(7) + "-33.750",
        blanks(11) + " 2 " + blanks(9) + "-22.500" + blanks(4) + "0.000" + blanks(12) + "3.750" + blanks(8) + "3.750",
    };
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(text.lines[1].size(), 2u);
    EXPECT_EQ(text.lines[1][0].column, 12);
    EXPECT_EQ(text.lines[1][1].column, 24);
}

TEST(ResultText, BeforeAComputationStopsAfterTheRotationPart)
{
    BeamModel b = makeBeam(workedExample());
    const ResultText text = buildResultText(b);
    ASSERT_TRUE(text.fault);
    EXPECT_EQ(text.fault->kind, FaultKind::SubscriptOutOfRange);
    // One heading, three node rows and the span heading are built before the first end-moment read
    // faults.
    ASSERT_EQ(text.lines.size(), 1 + 3 + 1u);
    EXPECT_EQ(text.lines[4][0].text, "杆序号");
}

}  // namespace
}  // namespace beamwizard
