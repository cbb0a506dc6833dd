// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/drawing.h"
#include "drawing/geometry.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace drawing {

namespace {

// Number of UTF-8 code points, counting wide (CJK and symbol) ones apart.
void countChars(std::string_view text, double& narrow, double& wide)
{
    // Both counts are reset, so the caller's values are not used. The lead byte fixes the sequence
    // length: 0xF0 and above means 4 bytes, 0xE0 means 3, 0xC0 means 2, and anything else means 1,
    // which includes a stray continuation byte.
    narrow = wide = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = c;
        std::size_t n = 1;
        if (c >= 0xF0) {
            n = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            n = 2;
            cp = c & 0x1F;
        }
        // Continuation bytes add six bits each, and a sequence cut short by the end of the text
        // stops early. For example, E4 B8 AD builds 0x4E2D, while C3 A9 builds 0xE9.
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // A truncated last sequence moves i past the end, which simply ends the loop.
        i += n;
        // Every code point from U+2000 up counts as wide, so 0x4E2D is wide and 0xE9 is narrow.
        if (cp >= 0x2000)
            wide += 1;
        else
            narrow += 1;
    }
}

}  // namespace

std::string valueText(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value > 0 ? "∞" : "-∞");
    // Rounded to 4 significant digits first ("d.ddde+XX"), so the form is
    // decided on the rounded value (999,950 becomes 1E+06).
    char buf[64];
    // With precision 3 the text is always one digit, a point, three digits, then e, a sign and at
    // least two exponent digits, such as "1.250e+01". The 64-byte buffer leaves room for this.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 3);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    // The sign is cut off so that body[0] is always the leading digit.
    const bool negative = sci.front() == '-';
    const std::string_view body = negative ? sci.substr(1) : sci;
    const auto e = body.find('e');
    // Four digits and the decimal exponent.
    char digits[4] = {body[0], body[2], body[3], body[4]};
    int exponent = 0;
    // A '+' sign is stepped over because from_chars for integers does not accept one.
    std::from_chars(body.data() + e + (body[e + 1] == '+' ? 2 : 1), body.data() + body.size(), exponent);
    // In scientific form only zero starts with the digit 0. Negative zero returns "0" here, before
    // any sign is added.
    if (digits[0] == '0')
        return "0";
    // Trailing zeros are dropped: for 12.5 the digits are 1250 and last becomes 2.
    int last = 3;  // last significant digit kept
    while (last > 0 && digits[last] == '0')
        --last;
    std::string out;
    out.reserve(16);
    if (negative)
        out += '-';
    // For example, 12345.6 has exponent 4 and prints as "12346".
    if (exponent == 4 || exponent == 5) {
        // Up to 999,999 every integer digit is kept; the rounded value stays below a million.
        out += std::to_string(static_cast<long long>(std::round(std::abs(value))));
    } else if (exponent >= -3 && exponent <= 3) {
        if (exponent >= 0) {
            for (int i = 0; i <= exponent; ++i)
                out += digits[i];
            if (last > exponent) {
                out += '.';
                for (int i = exponent + 1; i <= last; ++i)
                    out += digits[i];
            }
        } else {
            out += "0.";
            // A negative exponent puts -exponent-1 zeros after the point, so 0.0123 (exponent -2)
            // gives "0.0123".
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            for (int i = 0; i <= last; ++i)
                out += digits[i];
        }
    } else {
        // Other exponents use mantissa E form with at least two exponent digits, so 1.5e-7 gives
        // "1.5E-07".
        out += digits[0];
        if (last > 0) {
            out += '.';
            for (int i = 1; i <= last; ++i)
                out += digits[i];
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int mag = exponent < 0 ? -exponent : exponent;
        if (mag < 10)
            out += '0';
        out += std::to_string(mag);
    }
    return out;
}

// Each narrow character is 0.6 of the height wide and each wide one a full height. For example,
// "AB中" at height 2 gives 2·(1.2+1) = 4.4.
double textWidth(std::string_view text, double height)
{
    double narrow = 0, wide = 0;
    countChars(text, narrow, wide);
    return height * (0.6 * narrow + 1.0 * wide);
}

void addLabel(Drawing& drawing, Label label)
{
    // The box is taken before the label is moved into the list, because label is empty after the
    // move.
    const Box b = labelBox(label);
    drawing.labels.push_back(std::move(label));
    // An empty box, such as one from empty text, leaves the drawing bounds as they were.
    if (!b.empty())
        extend(drawing.bounds, b);
}

// The anchor names the side or corner of the text box that sits at label.at, and the box centre is
// moved away from it. With Left and w = 6 the centre lies 3 to the right. With Top it lies h/2
// lower, because y grows upward.
Box labelBox(const Label& label)
{
    const double h = label.height;
    const double w = textWidth(label.text, h);
    double cx = label.at.x, cy = label.at.y;
    switch (label.anchor) {
    case Anchor::Centre: break;
    case Anchor::Left: cx += w / 2; break;
    case Anchor::Right: cx -= w / 2; break;
    case Anchor::Top: cy -= h / 2; break;
    case Anchor::Bottom: cy += h / 2; break;
    case Anchor::TopLeft:
        cx += w / 2;
        cy -= h / 2;
        break;
    case Anchor::TopRight:
        cx -= w / 2;
        cy -= h / 2;
        break;
    case Anchor::BottomLeft:
        cx += w / 2;
        cy += h / 2;
        break;
    case Anchor::BottomRight:
        cx -= w / 2;
        cy += h / 2;
        break;
    }
    return boxAround({cx, cy}, w, h);
}

}  // namespace drawing
