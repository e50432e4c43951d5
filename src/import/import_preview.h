// What an import will do, as a table that the preview window shows and gallopex-cli
// prints: a row per row of the file with what becomes of it, the problems with their
// line numbers, the totals, and why nothing can be imported when that is so. All of it is
// text for people, in UTF-8: a problem quotes a card's value as written, characters that
// the database cannot keep included.
#pragma once

#include "import/card_plan.h"
#include "import/results_plan.h"
#include "model/model.h"

#include <optional>
#include <string>
#include <vector>

namespace gallopex {

struct PreviewCell {
    std::string text;
    // The number the column sorts by; nothing for a column of texts or an empty cell.
    std::optional<double> number;
};

struct PreviewRow {
    RowOutcome outcome = RowOutcome::Imported;
    std::vector<PreviewCell> cells; // one per heading
};

struct ImportPreview {
    std::vector<std::string> headings;
    std::vector<PreviewRow> rows;
    int problem_column = -1; // the column holding each row's problem
    std::vector<ImportProblem> problems;
    std::vector<std::string> ignored_columns; // the first of them; see ignored_more
    std::size_t ignored_more = 0;             // columns ignored beyond those named
    std::string totals;
    std::optional<std::string> refusal;
    bool can_import = false;
};

// A card: line, meeting, date, time, horse number, name, form as it will be stored, age,
// weight in the user's units, betting position, rating, place, problem. Given the beta of
// the chance model's kept fit, the fair price of each rated runner ("3.50 (5/2)") follows
// its rating, its race's rated runners sharing the chances.
ImportPreview card_preview(const CardPlan& plan, const Settings& settings,
                           std::optional<double> beta = std::nullopt);

// Results: line, meeting, date, time, horse number, the runner's name (or the sheet's, for
// a row that matched no runner), place, problem.
ImportPreview results_preview(const ResultsPlan& plan);

// The preview as plain text for a terminal: the table in aligned columns (without the
// problems, which go out one a line with `problem_line`), then the totals.
std::string preview_text(const ImportPreview& preview);

// The ignored columns for a line of text: "\"Trainer\", \"Jockey\"", and when more were
// ignored than are named, "... and 399,990 more" after them.
std::string ignored_columns_text(const ImportPreview& preview);

// "399,990": a count with its thousands grouped.
std::string grouped_count(std::size_t count);

// "line 14: The minimum Horse Age is 2 years old." ("card: ..." for line 0).
std::string problem_line(const ImportProblem& problem);

// A weight in the user's units: "9st 7lb", "133lb" or "60.5kg".
std::string weight_shown(const Settings& settings, double pounds);

} // namespace gallopex
