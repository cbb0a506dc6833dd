// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace common;

namespace {

// Each row gives the text, what parseLenient must return (0 where no number starts the text,
// infinity on overflow) and what parseStrict must return (empty where the whole text is not one
// number).
struct ParseCase {
    const char* text;
    double lenient;
    std::optional<double> strict;
};

class ParseTable : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(ParseTable, LenientAndStrict)
{
    const ParseCase& c = GetParam();
    EXPECT_DOUBLE_EQ(parseLenient(c.text), c.lenient) << '"' << c.text << '"';
    const auto s = parseStrict(c.text);
    // ASSERT stops this row when only one side holds a value, so the dereference of c.strict below
    // is reached only when both hold one.
    ASSERT_EQ(s.has_value(), c.strict.has_value()) << '"' << c.text << '"';
    if (s) {
        EXPECT_DOUBLE_EQ(*s, *c.strict) << '"' << c.text << '"';
    }
}

// A named empty optional keeps the rows of the table short.
const std::optional<double> none;

// Lenient reading takes the number at the start and skips spaces, tabs and newlines even between
// digits, so "1 000" gives 1000 and "1\t\n2" gives 12, but it stops at a carriage return. Strict
// reading accepts only text that is one number once blanks, tabs and newlines around it are
// trimmed. D works as an exponent letter ("2d3" is 2000). &H reads hex and &O octal ("&O17" is
// 15). An exponent letter with no digits ends the number ("1e" gives 1).
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseTable,
    ::testing::Values(
        ParseCase{"12abc", 12, none}, ParseCase{"1 000", 1000, none}, ParseCase{"2.1E8", 2.1e8, 2.1e8},
        ParseCase{"", 0, none}, ParseCase{"-", 0, none}, ParseCase{"  -3.5  ", -3.5, -3.5}, ParseCase{"+4", 4, 4},
        ParseCase{".5", 0.5, 0.5}, ParseCase{"5.", 5, 5}, ParseCase{".", 0, none}, ParseCase{"1.2.3", 1.2, none},
        ParseCase{"1e", 1, none}, ParseCase{"1e+", 1, none}, ParseCase{"2d3", 2000, 2000}, ParseCase{"2D-1", 0.2, 0.2},
        ParseCase{"1e-3x", 0.001, none}, ParseCase{"\t7\n", 7, 7}, ParseCase{"1\t\n2", 12, none},
        ParseCase{"1\r2", 1, none},                                     // a carriage return is not skipped
        ParseCase{"1\r\n2", 1, none}, ParseCase{"\r\r\r 82", 0, none},  // nor trimmed around a strict number
        ParseCase{"82\r", 82, none}, ParseCase{"- 2", -2, none}, ParseCase{"&H1F", 31, 31}, ParseCase{"&hff", 255, 255},
        ParseCase{"&O17", 15, 15}, ParseCase{"&O8", 0, none}, ParseCase{"&H", 0, none}, ParseCase{"abc", 0, none},
        ParseCase{"1e400", std::numeric_limits<double>::infinity(), none},
        ParseCase{"０", 0, none}));  // full-width digits are not numbers

// plainText prints up to 15 significant digits, so 0.1 + 0.2 gives "0.3". signedText puts a blank
// before a value that is not negative and drops the zero before the point, so 0.5 gives " .5" and
// -0.5 gives "-.5". Negative zero prints as "0".
struct TextCase {
    double value;
    const char* plain;
    const char* blankSigned;
};

class TextTable : public ::testing::TestWithParam<TextCase>
{};

TEST_P(TextTable, BothForms)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(plainText(c.value), c.plain);
    EXPECT_EQ(signedText(c.value), c.blankSigned);
}

// Exponent form starts at 1E+15 and below 0.00001, with a signed exponent of at least two digits:
// 0.00001 stays positional, while 0.000001 becomes "1E-06".
INSTANTIATE_TEST_SUITE_P(
    Numbers, TextTable,
    ::testing::Values(TextCase{3, "3", " 3"}, TextCase{0, "0", " 0"}, TextCase{-0.0, "0", " 0"},
                      TextCase{0.5, "0.5", " .5"}, TextCase{-0.5, "-0.5", "-.5"}, TextCase{-2, "-2", "-2"},
                      TextCase{0.1 + 0.2, "0.3", " .3"}, TextCase{12.25, "12.25", " 12.25"},
                      TextCase{1e-20, "1E-20", " 1E-20"}, TextCase{1000000, "1000000", " 1000000"},
                      TextCase{123456789012345.0, "123456789012345", " 123456789012345"},
                      TextCase{1e15, "1E+15", " 1E+15"}, TextCase{-2.5e15, "-2.5E+15", "-2.5E+15"},
                      TextCase{0.00001, "0.00001", " .00001"}, TextCase{0.000001, "1E-06", " 1E-06"},
                      TextCase{-0.00068614, "-0.00068614", "-.00068614"},
                      TextCase{1.0 / 3.0, "0.333333333333333", " .333333333333333"},
                      TextCase{2.1e8, "210000000", " 210000000"}, TextCase{1e100, "1E+100", " 1E+100"}));

// Single precision keeps 7 significant digits, so 1234567 stays positional, but 12345678 needs
// eight and turns into "1.234568E+07".
struct SingleCase {
    float value;
    const char* plain;
    const char* blankSigned;
};

class SingleTable : public ::testing::TestWithParam<SingleCase>
{};

TEST_P(SingleTable, BothForms)
{
    const SingleCase& c = GetParam();
    EXPECT_EQ(plainTextSingle(c.value), c.plain);
    EXPECT_EQ(signedTextSingle(c.value), c.blankSigned);
}

INSTANTIATE_TEST_SUITE_P(Numbers, SingleTable,
                         ::testing::Values(SingleCase{12345678.0f, "1.234568E+07", " 1.234568E+07"},
                                           SingleCase{1234567.0f, "1234567", " 1234567"},
                                           SingleCase{67.5f, "67.5", " 67.5"}, SingleCase{-45.0f, "-45", "-45"},
                                           SingleCase{0.1f, "0.1", " .1"},
                                           SingleCase{1.0f / 3.0f, "0.3333333", " .3333333"},
                                           SingleCase{1e-20f, "1E-20", " 1E-20"}, SingleCase{0.0f, "0", " 0"}));

// 1e50 fits a double but not a float, so the strict single parse rejects it and the lenient one
// gives infinity.
TEST(Numbers, SingleParsesRoundToFloat)
{
    EXPECT_EQ(parseLenientSingle("0.1"), 0.1f);
    EXPECT_EQ(parseStrictSingle(" 2.5 "), std::optional<float>(2.5f));
    EXPECT_FALSE(parseStrictSingle("1e50").has_value());  // beyond float range
    EXPECT_TRUE(std::isinf(parseLenientSingle("1e50")));
}

TEST(Numbers, BeyondTheRangeOverflowsToInfinityAndUnderflowsToZero)
{
    struct Case {
        const char* text;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // "0.0001e320" is 1e316 once the leading zeros are counted, which is above the double maximum
    // of about 1.8e308. The twenty-digit exponent has to saturate to infinity rather than wrap
    // around.
    const Case cases[] = {
        {"-1e400", -inf},
        {"0.0001e320", inf},  // 1E316 once the leading zeros count
        {"1e-400", 0},
        {"123456e-400", 0},
        {"99999e-320", 9.9999e-316},  // subnormal, still representable
        {"1e99999999999999999999", inf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseLenient(c.text), c.value) << c.text;
    // -1e-400 underflows to negative zero, and EXPECT_EQ cannot tell that from 0, so the sign is
    // checked on its own.
    EXPECT_TRUE(std::signbit(parseLenient("-1e-400")));
    EXPECT_EQ(parseLenientSingle("-1e39"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(parseLenientSingle("1e-50"), 0.0f);
}

TEST(Numbers, RoundingToInt16HalvesToEven)
{
    // The range check is made after rounding. 32767.5 rounds to even 32768, which is out of range,
    // while -32768.5 rounds to even -32768, which is in range. -32768.6 becomes -32769 and is
    // rejected. NaN and infinity are also rejected.
    struct {
        double in;
        std::optional<std::int16_t> out;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {3.7, 4},
        {-0.4, 0},
        {0.5, 0},
        {1.5, 2},
        {32767, 32767},
        {32767.4, 32767},
        {32767.5, std::nullopt},
        {-32768, -32768},
        {-32768.5, -32768},
        {-32768.6, std::nullopt},
        {1e9, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundToInt16(c.in), c.out) << c.in;
    }
    // roundHalfEven on its own: 2.4 goes down to 2, and the tie -1.5 goes to the even -2.
    EXPECT_EQ(roundHalfEven(2.4), 2);
    EXPECT_EQ(roundHalfEven(-1.5), -2);
}

TEST(Numbers, ConversionsIgnoreADecimalCommaLocale)
{
    // A GUI program adopts the user's locale; texts must still use ".".
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The name is copied because the next setlocale call may overwrite the string it returned.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    EXPECT_EQ(plainText(0.5), "0.5");
    EXPECT_EQ(signedText(12345678.5), " 12345678.5");
    EXPECT_DOUBLE_EQ(parseLenient("2.5"), 2.5);
    // The EXPECTs above do not abort the test, so this restore still runs after a failure and
    // later tests keep the old locale.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
