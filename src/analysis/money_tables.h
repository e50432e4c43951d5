// The money figures as the tables and columns every output shows: the season window,
// gallopex-cli season and its CSV. One place decides titles, columns and the way a sum of
// money is written, so that all of them agree.
#pragma once

#include "analysis/money_figures.h"
#include "analysis/season_tables.h"

#include <optional>
#include <string>
#include <vector>

namespace gallopex {

// The headings of the money columns after a row's label: "Bets", "Won", "Strike rate",
// "95% interval", "Stakes", "P/L at SP", "ROI at SP", "Exch. bets", "P/L at exch.",
// "ROI at exch.", "A/E", "Unpriced", "Void", "Losing run", "Expected run", "Drawdown", and
// "Note" (FEW_WINNERS_MARK where fewer than 5 winners were expected).
extern const std::vector<std::string> MONEY_HEADINGS;

inline constexpr const char* FEW_WINNERS_MARK = "*";
inline constexpr const char* FEW_WINNERS_NOTE =
    "* Fewer than 5 winners were expected: too few bets yet to judge the money by.";

// A row's cells as MONEY_HEADINGS names them: points with two decimals and a sign for a
// profit ("+2.75", "-1.00"), rates as percentages with one ("+25.0%"), "-" where there is
// nothing to show (no bet, no stake, nothing expected).
std::vector<std::string> money_cells(const MoneyTally& tally);

// A sum of points as the tables write it: "+2.75", "-1.00", "0.00".
std::string points_text(double points);

struct MoneyTable {
    std::string title;         // "Money by rank"
    std::string label_heading; // "Rank"
    std::vector<MoneyRow> rows;
};

// The tables the money adds of its own: each rank 1 to 5, the suggested bets, the
// top-rated beside the SP favourite of the same races, and the top-rated by its SP.
std::vector<MoneyTable> money_tables(const MoneyFigures& money);

// For each of season_tables(figures), the money of each of its rows, in the same order:
// the ranks 1 to 5 and the top-rated's rows by field size, lead, course and month. A row
// without money (the rank "6 or worse", the positions in the betting, a course or month
// whose races had none) is nothing.
std::vector<std::vector<std::optional<MoneyTally>>>
money_beside_season_tables(const SeasonFigures& figures, const MoneyFigures& money);

// The season figures' text with the money: each season table with the money columns
// beside its rows, then the money's own tables and the note on the marked rows.
std::string season_money_text(const SeasonFigures& figures, const MoneyFigures& money);

// A money table for a terminal, as season_money_text writes the money's own: a blank line,
// the title, the headings and a row each.
std::string money_table_text(const MoneyTable& table);

// The money columns of a spreadsheet row (the header below, without a line end), plain
// numbers, and empty cells for no tally.
extern const char* const MONEY_CSV_HEADER;
std::string money_csv_cells(const std::optional<MoneyTally>& tally);

// season_csv's table with the money columns after `value`:
//   bets,bets_won,bets_strike_rate_percent,bets_interval_low_percent,
//   bets_interval_high_percent,stakes,pl_sp,roi_sp_percent,exchange_bets,exchange_stakes,
//   pl_exchange,roi_exchange_percent,ae,unpriced,void,longest_losing_run,
//   expected_losing_run,largest_drawdown,few_winners_expected
// and the money's own tables as rows of their own (their season columns empty).
std::string season_money_csv(const SeasonFigures& figures, const MoneyFigures& money);

} // namespace gallopex
