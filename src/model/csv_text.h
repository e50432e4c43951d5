// Text for spreadsheets (CSV): the fields of a row, quoted where they must be.
#pragma once

#include <string>

namespace gallopex {

// A text cell: as csv_field, but a text a spreadsheet would take for a formula (starting
// with =, +, -, @, a tab or a CR) gets a leading apostrophe, so that it stays text.
std::string csv_text(const std::string& text);

} // namespace gallopex
