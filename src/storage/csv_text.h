// Text for spreadsheets (CSV): the fields of a row, quoted where they must be.
#pragma once

#include <string>

namespace gallopex {

// A field as it stands, or quoted with its quotes doubled when it holds a comma, a quote,
// a line break or blanks at either end.
std::string csv_field(const std::string& text);

} // namespace gallopex
