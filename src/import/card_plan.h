// What a race card will add to the database, worked out before anything changes: its
// meetings, their races and every runner exactly as the wizards would have stored them
// (the same checks, the same form completion, the same rating), and every row the
// wizards would refuse, with their message.
//
// The rules, in the order the wizards ask:
// - Rows form meetings by meeting name and date, and races by meeting, date and time.
// - Every weight is taken as typed in the units the card writes it in: a race's top
//   weight as the add-race wizard takes it, each runner's weight carried as the horse
//   wizard checks it against that top weight.
// - A race's time, runners declared and top weight pass the add-race wizard's checks, or
//   the race is left out with its rows. Runners declared come from the runners column
//   (every row of the race giving the same number), else the larger of the highest horse
//   number and the race's number of rows; the top weight from the top-weight column, else
//   the heaviest weight of the race's rows.
// - A runner passes the horse wizard's checks of horse number (unique in its race), age,
//   weight carried and position in the betting, or its row is left out. The position
//   comes from the betting column, else from the odds: 1 + the number of the race's rows
//   priced strictly shorter, so joint prices share it.
// - A runner without form, or without betting position and odds, comes in unrated.
// - Places 1 to 4 fill the race's actual result, as far as its number of runners opens
//   places (a place given twice is kept for the first row that gives it).
#pragma once

#include "import/csv_reader.h"
#include "model/entry_checks.h"
#include "model/model.h"
#include "model/text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gallopex {

// What became of a row: taken in, taken in without a rating, left out, or read and found
// to hold nothing to store (a results row of a place after the first four).
enum class RowOutcome { Imported, Unrated, LeftOut, Unused };

// How serious a problem is: the row left out, the runner taken in without a rating, or
// something the user should know about what was taken in.
enum class ProblemKind { LeftOut, Unrated, Note };

struct ImportProblem {
    int line = 0; // the file's line; 0 for the card as a whole
    ProblemKind kind = ProblemKind::LeftOut;
    std::string message; // one line, UTF-8 (it may quote what the database cannot store)

    bool operator==(const ImportProblem&) const = default;
};

// One row of the card, whatever became of it.
struct CardRow {
    int line = 0;
    RowOutcome outcome = RowOutcome::LeftOut;
    std::string meeting; // as the card gives them (the time with ":" for ".")
    std::string datecreate;
    std::string racetime;
    std::string number; // the horse number and name as the card writes them
    std::string name;
    std::string odds;    // as the card writes them: "11/4", "Evs"; empty when it gives none
    Runner runner;       // what its runner slot will hold (`horseno` 0: no slot found)
    int16_t place = 0;   // the place stored for it, 0 for none
    std::string problem; // why it is left out or unrated, and notes; one line, UTF-8
};

struct CardRace {
    int line = 0; // of its first row
    std::string racetime;
    int16_t tot_runners = 0;
    double top_weight = 0; // pounds
    ActualResults actuals;
    std::vector<std::size_t> rows; // the rows that come in, into `CardPlan::rows`
};

struct CardMeeting {
    int line = 0;
    std::string name;
    std::string datecreate;
    std::vector<CardRace> races; // in card order; the list sorts them by time
};

struct CardPlan {
    std::vector<CardMeeting> meetings; // what will be added, in card order
    std::vector<CardRow> rows;         // every row of the card, in file order
    std::vector<ImportProblem> problems;
    std::vector<std::string> ignored_columns; // headings of columns read for nothing
    std::size_t ignored_more = 0;             // columns read for nothing beyond those named
    // Set when the card cannot be imported at all (not a card, a column missing, the
    // list too full for it), in UTF-8; the rows are planned all the same, for the preview.
    std::optional<std::string> refusal;
    int entries_needed = 0; // a list position per meeting and per race
    int entries_free = 0;

    int races() const;
    int runners() const;
    int rows_left_out() const;
    int unrated() const;
    bool can_import() const { return !refusal && !meetings.empty(); }
};

struct CardOptions {
    Date date;                      // the creation date of a card without dates
    int free_entries = MAX_ENTRIES; // list positions still free
};

CardPlan plan_card(const CsvTable& table, const CardOptions& options);

// The positions still free in the list.
int free_entries(const Model& model);

// "2 meetings, 13 races, 161 runners, 3 rows left out", with ", 2 not rated" when some are.
std::string card_totals(const CardPlan& plan);

} // namespace gallopex
