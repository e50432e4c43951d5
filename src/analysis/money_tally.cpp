/*
 * Works out what a line of bets made or lost. Profit is computed per leg, at SP and at the
 * exchange's price, and MoneyTally derives its ratios from its own counts. MoneyCounter::add
 * settles each selection's legs together and folds them into the tally. The counter also carries a
 * losing run and a running bank from one call to the next, so selections must be added in running
 * order for the run and drawdown figures to hold.
 */
#include "analysis/money_tally.h"

#include <algorithm>
#include <cmath>

namespace gallopex {

double profit_at_sp(const MoneyLeg& leg) {
    return leg.won ? leg.stake * (leg.sp - 1) : -leg.stake;
}

double profit_at_exchange(const MoneyLeg& leg, double commission) {
    // Commission comes only off the winnings: a stake of 1 at 5.0 with commission 0.05 makes 1 × 4
    // × 0.95 = 3.80.
    return leg.won ? leg.stake * (leg.exchange.value_or(1) - 1) * (1 - commission) : -leg.stake;
}

double MoneyTally::strike_rate() const {
    return selections > 0 ? static_cast<double>(wins) / selections : 0;
}

std::optional<double> MoneyTally::roi_sp() const {
    if (stakes <= 0)
        return std::nullopt;
    return pl_sp / stakes;
}

std::optional<double> MoneyTally::roi_exchange() const {
    if (exchange_stakes <= 0)
        return std::nullopt;
    return pl_exchange / exchange_stakes;
}

std::optional<double> MoneyTally::actual_to_expected() const {
    if (expected_wins <= 0)
        return std::nullopt;
    return wins / expected_wins;
}

std::optional<double> MoneyTally::expected_losing_run() const {
    // Without a win the divisor −log(1) is 0, and with no loss log(0) is taken, so both are ruled
    // out.
    if (selections == 0 || wins == 0 || wins == selections)
        return std::nullopt;
    // For example, 20 selections with 5 wins give a strike rate of 0.25, and log 20 ÷ −log 0.75 ≈
    // 3.00 ÷ 0.288 ≈ 10.4.
    return std::log(static_cast<double>(selections)) / -std::log(1 - strike_rate());
}

void MoneyCounter::add(std::span<const MoneyLeg> legs) {
    if (legs.empty())
        return;
    MoneyTally& t = tally_;
    bool won = false;
    bool exchange = false;
    double profit = 0;
    // A selection wins when any of its legs won, while stakes, expected wins and profit add up
    // over every leg.
    for (const MoneyLeg& leg : legs) {
        won = won || leg.won;
        t.stakes += leg.stake;
        t.expected_wins += 1 / leg.sp;
        profit += profit_at_sp(leg);
        if (leg.exchange) {
            exchange = true;
            t.exchange_stakes += leg.stake;
            t.pl_exchange += profit_at_exchange(leg, commission_);
        }
    }
    ++t.selections;
    t.wins += won ? 1 : 0;
    t.exchange_selections += exchange ? 1 : 0;
    t.pl_sp += profit;

    // A win ends the run, and the longest run is kept apart from the current one.
    losing_run_ = won ? 0 : losing_run_ + 1;
    t.longest_losing_run = std::max(t.longest_losing_run, losing_run_);
    // The bank moves once per selection, so drawdown is measured between selections: a bank of +3
    // followed by two losses of 1 leaves 1, a drawdown of 2.
    bank_ += profit;
    best_bank_ = std::max(best_bank_, bank_);
    t.largest_drawdown = std::max(t.largest_drawdown, best_bank_ - bank_);
}

// When two rows share a label, the first one found is returned; the pointer points into `rows` and
// is valid only while that vector is unchanged.
const MoneyTally* money_row(const std::vector<MoneyRow>& rows, const std::string& label) {
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const MoneyRow& known) { return known.label == label; });
    return row == rows.end() ? nullptr : &row->tally;
}

} // namespace gallopex
