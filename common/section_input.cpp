// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/section_input.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace common {

std::optional<std::size_t> wholeNumber(std::string_view text, std::size_t count)
{
    const std::optional<double> v = parseStrict(text);
    // Only whole values from 1 to count pass. With count 5, "3" and " 3.0 " give 3, while "0", "6"
    // and "2.5" give nullopt. With count 0 nothing passes.
    if (!v || !(*v >= 1) || *v > static_cast<double>(count) || std::floor(*v) != *v)
        return std::nullopt;
    return static_cast<std::size_t>(*v);
}

std::string quotedText(std::string_view text)
{
    // Keeps at most 40 bytes. If the byte at the cut is a UTF-8 continuation byte (10xxxxxx), the
    // cut steps back to the start of that character.
    std::size_t cut = std::min<std::size_t>(text.size(), 40);
    // Never inside a UTF-8 character.
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    // The ellipsis is added only when something was cut off.
    return "“" + std::string(text.substr(0, cut)) + (cut < text.size() ? "…" : "") + "”";
}

std::variant<SectionPick, SectionInputError> readSection(std::string_view member, std::string_view x, std::size_t count,
                                                         const std::function<double(std::size_t)>& length,
                                                         std::string_view memberWord, std::string_view startWord)
{
    const std::string word(memberWord);
    const std::optional<std::size_t> k = wholeNumber(member, count);
    if (!k)
        return SectionInputError{true, word + " " + quotedText(member) + " 不存在（" + word + "号应为 1～"
                                           + std::to_string(count) + " 的整数）。"};
    // The length callback is asked only once the member number has passed, so it always gets a
    // number in 1..count.
    const double L = length(*k);
    const std::optional<double> v = parseStrict(x);
    const std::string range = "（应为 0～" + plainText(L) + "，从" + std::string(startWord) + "量起）。";
    if (!v || !std::isfinite(*v))
        return SectionInputError{false, "距离" + quotedText(x) + "不是数" + range};
    // The tolerance of one part in 1e12 lets a distance typed as the length pass even when it is
    // above L in the last digits. std::min then clamps it, so a returned x never exceeds L.
    if (*v < 0 || *v > L * (1 + 1e-12))
        return SectionInputError{false, "距离 " + plainText(*v) + " 超出" + word + " " + std::to_string(*k) + " 的长度"
                                            + range};
    return SectionPick{*k, std::min(*v, L)};
}

}  // namespace common
