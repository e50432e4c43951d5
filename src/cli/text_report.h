// The readable report of a database and its spreadsheet form. Both are built from the
// analysis the windows show (ranking, suggested bet, accuracy) and are single-byte text
// like the model; the commands convert them for the terminal.
#pragma once

#include "model/model.h"

#include <string>

namespace gallopex::cli {

// Per meeting and race: the entered runners (form, age, weight in the file's unit,
// position in betting, rating), the ranking with the suggested bet marked, the actual
// result and how the top two rated runners did; per meeting and for the whole database
// how often the top-rated and second top-rated runners won and where the suggested bets
// put their points.
// The title line, naming the file, is the caller's: a file name is not single-byte text.
std::string text_report(const Model& model);

// One row per entered runner under a header row, fields quoted where they must be and
// texts kept from being taken for formulas (csv_text); lines end with CR LF.
std::string csv_export(const Model& model);

// A field as it stands, or quoted with its quotes doubled when it holds a comma, a quote,
// a line break or blanks at either end.
std::string csv_field(const std::string& text);

// A text cell: as csv_field, but a text a spreadsheet would take for a formula (starting
// with =, +, -, @, a tab or a CR) gets a leading apostrophe, so that it stays text.
std::string csv_text(const std::string& text);

} // namespace gallopex::cli
