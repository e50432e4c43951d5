// Small text pieces that the card and results imports share.
#pragma once

#include "model/horse_names.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

// How a weight may be written, ending the message about one that is not a weight.
inline constexpr const char* WEIGHT_FORMS = "write it as 9-7, 9st 7lb, 133lb or 60.5kg.";

// A message on one line: its line breaks (the wizards' messages have some) become blanks.
std::string one_line(std::string_view message);

// A name from a quoted value that spans lines: line breaks and tabs become blanks, as a
// name typed into the program does; blanks at both ends go.
std::string single_line(std::string_view text);

// The import's messages and its preview are text for people, in UTF-8: they quote a
// card's values as written, characters that the database cannot keep included. The
// database's own Latin-1 texts go into them through here.
std::string utf8_text(std::string_view latin1);

// The note on a place that a race of `runners` does not take: "The place 4th is not
// stored: a race of 11 runners takes places up to 3rd."
std::string untaken_place_note(int16_t place, int16_t runners);

// "a, b and c" (or "a, b or c", with `last` " or ").
template <typename Texts> std::string listed_with(const Texts& items, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? std::string(last) : std::string(", ");
        text += items[i];
    }
    return text;
}

// "1 race", "3 races".
std::string counted(int count, const char* one, const char* many);

// The lines joined with line breaks.
std::string joined_lines(const std::vector<std::string>& lines);

} // namespace gallopex
