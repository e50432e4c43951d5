// The readable report of a database and its spreadsheet form. Both are built from the
// analysis the windows show (ranking, suggested bet, accuracy) and are single-byte text
// like the model; the commands convert them for the terminal.
#pragma once

#include "model/model.h"

#include <string>
#include <vector>

namespace gallopex::cli {

// Per meeting and race: the entered runners (form, age, weight in the file's unit,
// position in betting, rating), the ranking with the suggested bet marked, the actual
// result and how the top two rated runners did; per meeting and for the whole database
// how often the top-rated and second top-rated runners won and where the suggested bets
// put their points.
// The title line, naming the file, is the caller's: a file name is not single-byte text.
std::string text_report(const Model& model);

// The spreadsheet form of databases: a header row, then a row per entered runner. Runner
// columns give the meeting and race time before the runner's data; Season columns tell
// races of different days apart ("Kempton 5:30" of two evenings): the file, the meeting,
// its creation date, the race time, the race's place among its meeting's races (1 for the
// first), the runners declared and the top weight, then the runner's data.
enum class CsvColumns { Runner, Season };

// The header row, with its CR LF.
std::string csv_header(CsvColumns columns);

// The rows of the entered runners of a database, without line ends; Season rows without the
// file's cell that begins them (a file name is the file system's bytes, not single-byte
// text). Fields are quoted where they must be and texts kept from being taken for formulas
// (csv_text).
std::vector<std::string> csv_rows(const Model& model, CsvColumns columns);

} // namespace gallopex::cli
