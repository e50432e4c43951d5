// The season's figures as the tables and lines every output shows: the window, the
// printout, the CSV file and gallopex-cli season. One place decides titles, order and the
// way a rate is written, so that all of them agree.
#pragma once

#include "analysis/season_figures.h"

#include <string>
#include <vector>

namespace gallopex {

struct SeasonTable {
    std::string title;         // "Winners by rank"
    std::string label_heading; // the first column's heading: "Rank"
    std::vector<TallyRow> rows;
};

// The headings of the columns after the first: "Races", "Won", "Strike rate",
// "95% interval".
extern const std::vector<std::string> TALLY_HEADINGS;

// The title of the chart of strike rate by rank, on screen and on paper.
inline constexpr const char* SEASON_CHART_TITLE = "Strike rate by rank, with 95% intervals";

// By rank, then the top-rated runner by field size, lead, position in the betting, course
// and month.
std::vector<SeasonTable> season_tables(const SeasonFigures& figures);

struct SummaryLine {
    std::string label;
    std::string value;
};

// Databases, races and which of them count, wins without a rating, the suggested bets'
// points and the longest losing run.
std::vector<SummaryLine> season_summary(const SeasonFigures& figures);

// A fraction as a percentage with one decimal: 0.3125 is "31.3%".
std::string percent_text(double fraction);
// A row's cells after its label, as TALLY_HEADINGS names them; rates are "-" for no race.
std::vector<std::string> tally_cells(const Tally& tally);

// Everything as plain text for a terminal: the summary, then each table.
std::string season_text(const SeasonFigures& figures);

// One spreadsheet table of everything, lines ending in CR LF, under the header
//   table,label,races,won,strike_rate_percent,interval_low_percent,interval_high_percent,value
// a row per row of every table (rates with two decimals, empty for no race), then a row per
// summary line with only its table ("Summary"), label and value. Texts are kept from being
// taken for formulas (csv_text).
std::string season_csv(const SeasonFigures& figures);

} // namespace gallopex
