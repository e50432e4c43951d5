// Small text pieces that the card and results imports share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

// The horse wizard's name box takes 20 characters.
inline constexpr std::size_t HORSE_NAME_LENGTH = 20;

// How a weight may be written, ending the message about one that is not a weight.
inline constexpr const char* WEIGHT_FORMS = "write it as 9-7, 9st 7lb, 133lb or 60.5kg.";

// A message on one line: its line breaks (the wizards' messages have some) become blanks.
std::string one_line(std::string_view message);

// A name from a quoted value that spans lines: line breaks and tabs become blanks, as a
// name typed into the program does; blanks at both ends go.
std::string single_line(std::string_view text);

// True for a character that no name may hold: the control characters of Latin-1.
bool has_control_character(std::string_view text);

// "1 race", "3 races".
std::string counted(int count, const char* one, const char* many);

// The lines joined with line breaks.
std::string joined_lines(const std::vector<std::string>& lines);

} // namespace gallopex
