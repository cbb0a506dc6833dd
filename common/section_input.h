// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A section typed as a member number and a distance, checked with the Chinese
// message that names what is wrong. Shared by the influence lines and the
// section query of the frame programs. No Qt.
//
//   auto pick = common::readSection("3", "2.5", count, lengthOf, "单元", "始端结点");
//   if (const auto* bad = std::get_if<common::SectionInputError>(&pick)) show(bad->message);

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace common {

// A typed whole number in 1..count.
std::optional<std::size_t> wholeNumber(std::string_view text, std::size_t count);

// Typed text in Chinese quotes for a message, cut short when long.
std::string quotedText(std::string_view text);

struct SectionPick {
    std::size_t member = 0;  // 1..count
    double x = 0;            // 0..length of the member
};

struct SectionInputError {
    bool member = true;  // the member number is wrong; else the distance
    std::string message;
};

// The member must be a whole number 1..count, the distance a number from 0 to
// the member's length (a distance typed as the length may exceed the computed
// one in the last digits: it is the end). `memberWord` is what the program
// calls a member ("单元", "杆件"), `startWord` where x starts ("始端结点", "小端").
std::variant<SectionPick, SectionInputError> readSection(std::string_view member, std::string_view x, std::size_t count,
                                                         const std::function<double(std::size_t)>& length,
                                                         std::string_view memberWord, std::string_view startWord);

}  // namespace common
