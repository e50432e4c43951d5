// The back-tester: how a way of betting would have done over the saved evenings, in the
// money columns of the book's tables, with the bank race by race, and the same figures on a
// hold-out (the latest quarter of the dates) beside the rest, so that a filter tuned on the
// past can be seen to hold, or not, on races it was not tuned on.
//
// What is backed: every rated runner of the races counted (a winner entered and a rated
// runner, as in the money figures) at 1 point, or the legs of the race editor's suggested
// bet at its stakes, or the user's own bets of the book at theirs; each settled at SP and
// at the exchange's price as the money figures settle a bet (a non-runner's or a void
// race's is void, one without an SP unpriced). The filters (model/backtest_filters.h) then
// take races by course, dates, field size and the top-rated's lead, and runners by rank,
// SP band and value at SP. Value is judged by the race's walk-forward chances only, never
// by a model fitted on the race itself.
#pragma once

#include "analysis/bank_series.h"
#include "analysis/bet_ledger.h"
#include "analysis/money_figures.h"
#include "analysis/money_tally.h"
#include "model/backtest_filters.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gallopex {

// One of the user's own bets, on a race of the season.
struct OwnBet {
    RaceTime race;
    int16_t horseno = 0;
    double stake = 1;
};

// The user's own bets of `ledger` that a saved evening settles: on its race, under the
// runner's name, at their stakes.
std::vector<OwnBet> own_bets(const std::vector<LedgerBet>& ledger);

// What the back-tester reads: the season's races, and for the value filter the walk-forward
// beta of each (walk_forward_betas of chance_races_of(races)), and the own bets.
struct BacktestSeason {
    std::span<const MoneyRace> races;
    std::span<const std::optional<double>> betas; // by race; may be empty without a value filter
    std::span<const OwnBet> own_bets;
};

// How many filters are set: course, dates (from and to count as one), field size, rank,
// lead, SP band, value and bets.
int filters_combined(const BacktestFilters& filters);

// More than this many filters combined: the back-test fits the past by chance.
inline constexpr int FILTERS_WARNING = 5;

// The hold-out is the latest quarter of the dates: of the days with a counted race within
// the dates filter (other filters do not move it, so that it stays put while they are
// tuned), the last quarter of them, rounded to the nearest day (half up): 1 of 2 to 5
// days, 2 of 6 to 9. Undated races are with the rest.
struct BacktestResult {
    MoneyOptions options;
    int filters = 0; // filters_combined
    int races = 0;   // counted races that the race filters let through
    int dates = 0;   // days with a counted race within the dates filter
    int hold_out_dates = 0;
    int hold_out_from = 0; // yyyymmdd: the hold-out's first day; 0 without a hold-out
    MoneyTally all;
    MoneyTally rest;     // before the hold-out
    MoneyTally hold_out; // from hold_out_from on
    // The bank of every selection race by race, at SP and at the exchange's price.
    std::vector<BankPoint> bank_sp;
    std::vector<BankPoint> bank_exchange;
};

BacktestResult run_backtest(const BacktestSeason& season, const BacktestFilters& filters,
                            const MoneyOptions& options = {});

// The warnings the figures carry, as the user reads them: more than 5 filters combined,
// and each of the three parts where fewer than 5 winners were expected.
std::vector<std::string> backtest_warnings(const BacktestResult& result);

// The filters set, one line each, as the user reads them ("Course: Kempton", "Rank: 1 to
// 2", "Value at SP: at least 15 %"); "No filter: every rated runner at 1 point." when
// none is set.
std::vector<std::string> filters_text(const BacktestFilters& filters);

// The SP bands a filter names, 1 to 6: SP_BAND_LABELS one up.
inline constexpr int SP_BANDS = 6;

// The table of the three parts, as every output shows them: "All", "Before the hold-out",
// "Hold-out".
std::vector<MoneyRow> backtest_rows(const BacktestResult& result);

} // namespace gallopex
