// How a line of bets did in money, selection by selection in running order: stakes and
// profit at the starting price (SP) and at the exchange's price, actual against expected
// winners, the longest losing run and the deepest fall of the bank.
//
// A selection is one bet a table counts: the runner at a rank, one leg of a suggested bet,
// or the favourites of a race (joint favourites share its point, and the race counts one
// win when one of them won).
#pragma once

#include "analysis/season_figures.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gallopex {

// One horse backed: its stake in points, its SP and exchange price (decimal, stake
// included), and whether it won.
struct MoneyLeg {
    double stake = 1;
    double sp = 0;
    std::optional<double> exchange;
    bool won = false;
};

// A leg's profit: stake × (SP − 1) when it won, −stake when it lost.
double profit_at_sp(const MoneyLeg& leg);
// stake × (price − 1) × (1 − commission) when it won, −stake when it lost. Only for a leg
// with an exchange price.
double profit_at_exchange(const MoneyLeg& leg, double commission);

struct MoneyTally {
    int selections = 0; // with an SP, neither void nor unpriced
    int wins = 0;
    double stakes = 0;
    double pl_sp = 0;
    int exchange_selections = 0; // of them with an exchange price
    double exchange_stakes = 0;
    double pl_exchange = 0;
    double expected_wins = 0; // the sum of 1 / SP over the legs
    // Counted nowhere else: a selection without an SP, and a non-runner's or void race's.
    int unpriced = 0;
    int void_selections = 0;
    int longest_losing_run = 0;  // selections in a row that did not win
    double largest_drawdown = 0; // at SP: the deepest fall of the bank below its best

    // wins / selections (0 for none) with its 95 % interval, as the season figures give it.
    double strike_rate() const;
    Interval interval() const { return wilson_interval(wins, selections); }
    // P/L ÷ stakes; nothing without stakes.
    std::optional<double> roi_sp() const;
    std::optional<double> roi_exchange() const;
    // Actual ÷ expected winners (A/E); nothing when none were expected.
    std::optional<double> actual_to_expected() const;
    // The losing run a strike rate gives once in this many selections: log N ÷
    // −log(1 − strike rate). Nothing without a selection, a win or a loss.
    std::optional<double> expected_losing_run() const;
    // Fewer than 5 winners expected: the figures say little yet.
    bool few_winners_expected() const { return expected_wins < 5; }

    bool operator==(const MoneyTally&) const = default;
};

// Adds selections in running order.
class MoneyCounter {
public:
    explicit MoneyCounter(double commission) : commission_(commission) {}

    // One selection, its legs settled together; it won when any of them won.
    void add(std::span<const MoneyLeg> legs);
    void add(const MoneyLeg& leg) { add(std::span<const MoneyLeg>(&leg, 1)); }
    void add_unpriced() { ++tally_.unpriced; }
    void add_void() { ++tally_.void_selections; }

    const MoneyTally& tally() const { return tally_; }

private:
    double commission_;
    MoneyTally tally_;
    int losing_run_ = 0;
    double bank_ = 0;
    double best_bank_ = 0;
};

// A row of a breakdown: its label as the season figures' row, and its money.
struct MoneyRow {
    std::string label;
    MoneyTally tally;

    bool operator==(const MoneyRow&) const = default;
};

// The row of `rows` with `label`, for a table of the season figures to put beside its own
// row; nothing when no race of that row had money.
const MoneyTally* money_row(const std::vector<MoneyRow>& rows, const std::string& label);

} // namespace gallopex
