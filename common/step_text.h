// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text of the "计算过程" reports: numbers to 6 significant digits in columns
// of one width, vectors and matrices with their row and column numbers, and
// the display width of UTF-8 text (a Chinese character takes two columns).
// No Qt. Each program's formatter builds its report with a StepText.
//
//   common::StepText out;
//   out.heading("二、单元刚度矩阵");
//   out.matrix("k̄", {1, 2, 3}, {1, 2, 3}, [&](std::size_t i, std::size_t j) { return k[i][j]; });
//   std::string text = out.take();   // lines ended by "\n"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Width of one number column: "-1.23457e+06" and a blank before it.
inline constexpr std::size_t kStepColumn = 13;
// Matrix columns per block, so a line stays within a printed page.
inline constexpr std::size_t kStepBlock = 6;

// Shortest text of `value` to 6 significant digits ("%g"); -0 gives "0".
std::string sig6(double value);
// Columns a UTF-8 text takes in a fixed-width font with Chinese glyphs.
std::size_t displayWidth(std::string_view text);

class StepText
{
public:
    using Entry = std::function<double(std::size_t row, std::size_t column)>;

    void line(std::string_view text = {});
    void heading(std::string_view text);  // a blank line, the text, a rule under it
    // `text` padded with blanks to `width` display columns (right-aligned when
    // `right`), appended to the current line under construction.
    void cell(std::string_view text, std::size_t width, bool right = true);
    void number(double value) { cell(sig6(value), kStepColumn); }
    void endLine();  // ends the line built with cell()/number()

    // A matrix: one row heading column (the row's number; 0 prints as "0"),
    // then at most kStepBlock columns per block, each block headed by its
    // column numbers. `rows` and `columns` are the numbers shown.
    void matrix(std::string_view name, std::span<const long> rows, std::span<const long> columns, const Entry& entry);
    // "name      =        value   ← note" (the note left out when empty).
    void entry(std::string_view name, double value, std::string_view note);
    // The symmetric matrix kept as its upper band (row-major, n x b: entry
    // (i, d) holds K(i, i+d)), titled `title`: in full while n <= fullLimit,
    // else row by row as stored, said as such.
    void bandMatrix(std::string_view section, std::size_t n, std::size_t b, std::span<const double> band,
                    std::size_t fullLimit);
    // name = (v1, v2, ...) on one or more lines, kStepBlock numbers a line.
    void vector(std::string_view name, std::span<const double> values);

    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }
    std::size_t lines() const { return lines_; }

private:
    std::string text_;
    std::string current_;
    std::size_t lines_ = 0;
};

// The whole report: its title, the line on signs, then the sections in order.
std::string joinedReport(std::string_view title, std::string_view signLine,
                         std::initializer_list<const StepText*> sections);

// max|K x - p| / max|p| for the band matrix above (n x b) and x, p of n
// entries; the residual itself when p is 0.
double bandCheckFigure(std::size_t n, std::size_t b, std::span<const double> band, std::span<const double> x,
                       std::span<const double> p);

// Lines longer than `columns` display columns broken into pieces, each
// continuation indented by four blanks, so a printout never cuts a line off.
std::string wrapLines(std::string_view text, std::size_t columns);
// "\n" line ends made CR LF, as in every file the suite writes.
std::string withCrLf(std::string_view text);

// 1, 2, ..., n as the row or column numbers of a matrix.
std::vector<long> countingNumbers(std::size_t n);

}  // namespace common
