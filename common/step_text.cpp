// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/step_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace common {

namespace {

// "[12]": a row or column number. Appended piece by piece: GCC 12 at -O3 warns
// falsely (-Wrestrict) about "[" + std::string.
std::string bracketed(long number)
{
    std::string text = "[";
    text += std::to_string(number);
    text += ']';
    return text;
}

}  // namespace

std::string sig6(double value)
{
    // to_chars would write "-0" for negative zero; this check makes both zeros read "0".
    if (value == 0)
        return "0";  // also -0
    char buffer[32];
    // The general format with 6 significant digits picks fixed or scientific form by the exponent,
    // e.g. 1234567 gives "1.23457e+06". to_chars writes no terminator, so the string is built up
    // to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::size_t displayWidth(std::string_view text)
{
    std::size_t width = 0;
    // The lead byte alone decides a sequence of 1 to 4 bytes, and each continuation byte adds six
    // bits. A sequence cut off at the end uses only the bytes present, and i may step past the
    // size, which ends the loop. A stray continuation byte counts as one character of width 1.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t bytes = 1;
        char32_t code = lead;
        if (lead >= 0xF0) {
            bytes = 4;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            bytes = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            bytes = 2;
            code = lead & 0x1F;
        }
        for (std::size_t k = 1; k < bytes && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += bytes;
        // Combining marks (the bar of k̄) take no column; CJK and full-width
        // forms take two.
        if (code >= 0x0300 && code <= 0x036F)
            continue;
        // Example: "K中" is 1 + 2 = 3 columns, since 中 (U+4E2D) lies in 0x2E80–0xA4CF.
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF)
                          || (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF)
                          || (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60)
                          || (code >= 0xFFE0 && code <= 0xFFE6) || code >= 0x20000;
        width += wide ? 2 : 1;
    }
    return width;
}

void StepText::line(std::string_view text)
{
    // A pending row of cells is finished first, so a whole line never joins the cells before it.
    if (!current_.empty())
        endLine();
    text_ += text;
    text_ += '\n';
    ++lines_;
}

void StepText::heading(std::string_view text)
{
    // An empty line comes before the heading. The dash rule matches the heading's display width,
    // so four CJK characters get eight dashes.
    line();
    line(text);
    line(std::string(displayWidth(text), '-'));
}

void StepText::cell(std::string_view text, std::size_t width, bool right)
{
    const std::size_t used = displayWidth(text);
    // Text wider than its column is not cut; it pushes the later cells to the right. Width 0 adds
    // no padding.
    const std::size_t pad = used < width ? width - used : 0;
    if (right)
        current_.append(pad, ' ');
    current_ += text;
    if (!right)
        current_.append(pad, ' ');
}

void StepText::endLine()
{
    // Trailing blanks from left-aligned padding are dropped. An empty row still writes a newline
    // and counts as a line.
    while (!current_.empty() && current_.back() == ' ')
        current_.pop_back();
    text_ += current_;
    text_ += '\n';
    current_.clear();
    ++lines_;
}

void StepText::matrix(std::string_view name, std::span<const long> rows, std::span<const long> columns,
                      const Entry& entry)
{
    line(name);
    constexpr std::size_t rowHeading = 8;
    // Columns go out in blocks of kStepBlock so a wide matrix becomes several tables. Each block
    // repeats the column heading and every row with its 8-wide label.
    for (std::size_t first = 0; first < columns.size(); first += kStepBlock) {
        const std::size_t last = std::min(columns.size(), first + kStepBlock);
        cell("", rowHeading);
        for (std::size_t j = first; j < last; ++j)
            cell(bracketed(columns[j]), kStepColumn);
        endLine();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            cell(bracketed(rows[i]), rowHeading);
            for (std::size_t j = first; j < last; ++j)
                number(entry(i, j));
            endLine();
        }
    }
}

void StepText::entry(std::string_view name, double value, std::string_view note)
{
    cell(name, 10, false);
    cell("=", 2, false);
    number(value);
    if (!note.empty()) {
        cell("   ← ", 0, false);
        cell(note, 0, false);
    }
    endLine();
}

void StepText::bandMatrix(std::string_view section, std::size_t n, std::size_t b, std::span<const double> band,
                          std::size_t fullLimit)
{
    // A band shorter than n rows of b does nothing, not even the heading.
    if (band.size() < n * b)
        return;
    const std::string size = std::to_string(n);
    if (n <= fullLimit) {
        heading(std::string(section) + "（" + size + " × " + size + "，对称）");
        const std::vector<long> numbers = countingNumbers(n);
        matrix("K：", numbers, numbers, [&](std::size_t i, std::size_t j) {
            // Only the upper half band is stored: row r holds K(r, r..r+b-1) at band[r*b +
            // offset]. Entries below the diagonal are read from their mirror, and entries beyond
            // the bandwidth print 0. With b = 3, (i,j) = (1,0) reads band[1], while (3,0) gives
            // offset 3 and so 0.
            const std::size_t r = std::min(i, j), c = std::max(i, j);
            return c - r < b ? band[r * b + (c - r)] : 0.0;
        });
    } else {
        heading(std::string(section) + "（N = " + size + "，按等带宽存储逐行列出）");
        // Above fullLimit only the stored band is listed, as n rows of b columns.
        line("第 i 行第 j 列为 K(i, i+j-1)，即对角元及其右侧的 " + std::to_string(b - 1)
             + " 个元素；下三角由对称得到。");
        matrix("K 的上半带：", countingNumbers(n), countingNumbers(b),
               [&](std::size_t i, std::size_t j) { return band[i * b + j]; });
    }
}

void StepText::vector(std::string_view name, std::span<const double> values)
{
    std::string lead(name);
    lead += " =";
    const std::size_t indent = displayWidth(lead);
    // The first == 0 test and the break let an empty vector still print its name line once. Later
    // blocks are indented by the width of "name =" so the numbers line up under the first block.
    for (std::size_t first = 0; first < values.size() || first == 0; first += kStepBlock) {
        cell(first == 0 ? lead : std::string(), indent, false);
        for (std::size_t j = first; j < std::min(values.size(), first + kStepBlock); ++j)
            number(values[j]);
        endLine();
        if (values.empty())
            break;
    }
}

std::string joinedReport(std::string_view title, std::string_view signLine,
                         std::initializer_list<const StepText*> sections)
{
    std::string all;
    // Reserves the final size exactly: the title, the sign line, two newlines and every section's
    // text.
    std::size_t size = title.size() + signLine.size() + 2;
    for (const StepText* part : sections)
        size += part->text().size();
    all.reserve(size);
    all += title;
    all += '\n';
    all += signLine;
    all += '\n';
    for (const StepText* part : sections)
        all += part->text();
    return all;
}

double bandCheckFigure(std::size_t n, std::size_t b, std::span<const double> band, std::span<const double> x,
                       std::span<const double> p)
{
    // Gives 0 when any span is shorter than n.
    if (band.size() < n * b || x.size() < n || p.size() < n)
        return 0;
    double residual = 0, largest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0;
        // Left of the diagonal from the mirror of the band, then the band itself.
        for (std::size_t r = i + 1 > b ? i + 1 - b : 0; r < i; ++r)
            sum += band[r * b + (i - r)] * x[r];
        for (std::size_t c = i; c < std::min(n, i + b); ++c)
            sum += band[i * b + (c - i)] * x[c];
        residual = std::max(residual, std::abs(sum - p[i]));
        largest = std::max(largest, std::abs(p[i]));
    }
    // The largest |K·x − p| relative to the largest load; with all loads zero the absolute
    // residual is returned. For example, a residual of 1e-9 against a largest load of 100 gives
    // 1e-11.
    return largest > 0 ? residual / largest : residual;
}

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

}  // namespace

std::string wrapLines(std::string_view text, std::size_t columns)
{
    constexpr std::string_view indent = "    ";
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            out += '\n';
            width = 0;
            ++i;
            continue;
        }
        // A sequence cut off at the end of the text is taken as far as it goes.
        const std::size_t bytes = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view character = text.substr(i, bytes);
        const std::size_t w = displayWidth(character);
        // Breaks before a character that would pass the limit, and the line goes on after four
        // blanks. A line no wider than the indent is never broken, so an over-wide character
        // cannot break again and again. Breaks may fall inside words; a newline in the text resets
        // the count.
        if (width + w > columns && width > indent.size()) {
            out += '\n';
            out += indent;
            width = indent.size();
        }
        out += character;
        width += w;
        i += bytes;
    }
    return out;
}

std::string withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        // Each LF becomes CR LF.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::vector<long> countingNumbers(std::size_t n)
{
    // Yields 1..n, used as the 1-based row and column labels of matrices.
    std::vector<long> numbers(n);
    for (std::size_t i = 0; i < n; ++i)
        numbers[i] = static_cast<long>(i + 1);
    return numbers;
}

}  // namespace common
