// The actual results of an evening's races from a CSV sheet: a row per finisher, naming
// the meeting, the race time (and, when given, the date), the horse by its number or its
// name (or both, which must agree) and its place. Places 1 to 4 fill the results of the
// matching races of the open database; a row that matches no race or no runner, or one
// that would give a horse two places, is left out; a place the race does not take is a
// note, and one that replaces a place already entered is listed before anything changes.
//
// With a book to keep them in, the sheet's prices and outcomes are read too: the starting
// price (`sp`: "11/4F", "Evs", "3.75"; where it is empty, a decimal `dec`, `spdec` or
// `decimalsp`), the exchange's starting price (`bsp`, `exchange` or `exchangesp`) and the
// outcome codes of the place column (NR, PU, F, UR, BD, RO, SU, CO, DSQ, VOID), for every
// runner the sheet names, placed or not. None of them changes what the database gets: a
// non-runner is no placed runner.
#pragma once

#include "import/card_plan.h"
#include "import/csv_reader.h"
#include "model/book_records.h"
#include "model/model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gallopex {

struct ResultRow {
    int line = 0;
    RowOutcome outcome = RowOutcome::LeftOut; // Imported, LeftOut or Unused
    std::string meeting;                      // as the sheet gives them
    std::string datecreate;                   // empty when the sheet gives no date
    std::string racetime;
    std::string number;
    std::string name; // the horse's name as the sheet gives it
    std::string place_text;
    int16_t position = 0;   // the race's list position, 0 when none matched
    int16_t horse = 0;      // the runner found, 0 for none (for the book too)
    int16_t place = 0;      // 1..4 when the row fills a place
    std::string horse_name; // the runner's stored name
    std::string problem;    // one line, UTF-8
};

struct ResultChange {
    int16_t position = 0; // the race
    int16_t place = 0;    // 1..4
    int16_t horse = 0;
    int16_t replaced = 0; // the horse entered before, 0 for none

    bool operator==(const ResultChange&) const = default;
};

struct ResultsPlan {
    std::vector<ResultRow> rows; // every row, in file order
    std::vector<ImportProblem> problems;
    std::vector<std::string> ignored_columns;
    std::size_t ignored_more = 0;       // columns read for nothing beyond those named
    std::optional<std::string> refusal; // the sheet cannot be read as results at all (UTF-8)
    std::vector<ResultChange> changes;  // what Import stores

    // For the book (ResultsOptions::prices), in file order: the SP and exchange prices and
    // outcomes of the runners the sheet names, the runners it gives a finishing place (an
    // outcome the book had for them no longer holds), and the rows whose prices or outcome
    // cannot be kept, with why (one line, UTF-8).
    std::vector<PriceRecord> prices;
    std::vector<OutcomeRecord> outcomes;
    std::vector<RunnerKey> finished;
    std::vector<ImportProblem> book_problems;
    std::vector<std::string> price_columns; // the headings read for the book

    int races() const; // races whose results change
    int rows_left_out() const;
    bool can_import() const { return !refusal && !changes.empty(); }
    // Something for the book, whether or not the places change.
    bool has_book_records() const {
        return !refusal && (!prices.empty() || !outcomes.empty() || !finished.empty());
    }
};

struct ResultsOptions {
    // Read the prices and outcome codes for the book, too.
    bool prices = false;
    std::string source_file; // the sheet's file, kept with each price and outcome
};

ResultsPlan plan_results(const CsvTable& table, const Model& model,
                         const ResultsOptions& options = {});

// Stores the planned places.
void import_results(Model& model, const ResultsPlan& plan);

// "3 races, 7 places, 1 row left out"
std::string results_totals(const ResultsPlan& plan);

// "12 SPs, 11 exchange prices, 2 outcomes, 1 row's prices not kept"
std::string book_totals(const ResultsPlan& plan);

} // namespace gallopex
