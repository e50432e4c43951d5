// Is the method making money? The season's races with their prices, at level stakes of one
// point unless said otherwise, in running order (date, then time on the 24-hour clock):
//
// - Races count as in the season figures: a winner entered and at least one rated runner.
//   A rank is the race editor's, its order among equal ratings included.
// - A non-runner keeps its rank and its selection is void (nobody moves up), as is a runner
//   marked VOID; a void selection counts nowhere. A selection without an SP counts only as
//   unpriced.
// - At SP a winner returns SP − 1 and a loser costs 1; at the exchange's price a winner
//   returns (price − 1) × (1 − commission), over the selections that have one. ROI is
//   P/L ÷ stakes, A/E winners ÷ the sum of 1/SP.
//
// Tables: each rank 1 to 5; the suggested bets (4 points on the top-rated when it leads the
// second by more than 100, otherwise 2 on each of the top two; a leg on a non-runner is void
// and the other stands); the SP favourite in the races where the top-rated counts (the
// lowest SP whatever marks the sheet printed; joint favourites share the point); the
// top-rated by its SP, and by the season figures' field size, lead, course and month.
#pragma once

#include "analysis/bank_series.h"
#include "analysis/money_tally.h"
#include "model/book_records.h"
#include "model/model.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace gallopex {

// What the book says of a runner. A price is decimal odds, stake included, so always above
// 1: 0 stands for none, which keeps a season of races small.
struct MoneyRunner {
    double sp = 0;
    double exchange = 0;
    std::optional<OutcomeCode> outcome;
};

// A race of the season with its prices.
struct MoneyRace {
    RaceTime when;            // its course as the season figures name it (season_course)
    int16_t field_size = 0;   // runners declared
    int16_t winner = 0;       // horse number in 1st place, 0 when not entered
    PredictionList ranking{}; // as the race editor ranks the race (ranking_of)
    std::array<MoneyRunner, MAX_RUNNERS + 1> runners{}; // by horse number; element 0 unused
};

struct MoneyOptions {
    double commission = 0.05; // the exchange's, as a fraction of winnings
};

// The ranks with a table of their own.
inline constexpr int MONEY_RANKS = 5;

// The top-rated runner's SP: "Odds-on", "Evens to 2/1", "9/4 to 4/1", "9/2 to 8/1",
// "17/2 to 16/1", "Longer". A price between two ladder steps goes with the lower band.
extern const std::array<const char*, 6> SP_BAND_LABELS;
int sp_band(double sp);

struct MoneyFigures {
    double commission = 0;
    int races = 0; // counted: a winner entered and a rated runner

    std::array<MoneyTally, MONEY_RANKS + 1> by_rank{}; // 1..5; element 0 unused
    MoneyTally suggested_bets;                         // each leg a selection, staked 4 or 2 points
    MoneyTally favourites;                             // a race a selection

    // The top-rated runner, as the season figures break it down, and by its SP. The
    // field size and lead rows are those of the season figures' tables, the course and
    // month rows those of races that counted.
    std::vector<MoneyRow> by_sp_band;
    std::vector<MoneyRow> by_field_size;
    std::vector<MoneyRow> by_lead;
    std::vector<MoneyRow> by_course;
    std::vector<MoneyRow> by_month;

    // The suggested bets' bank race by race, at SP and at the exchange's price.
    std::vector<BankPoint> suggested_bank_sp;
    std::vector<BankPoint> suggested_bank_exchange;
};

MoneyFigures money_figures(const std::vector<MoneyRace>& races, const MoneyOptions& options = {});

// A leg of the race editor's suggested bet: its horse and stake in points.
struct SuggestedLeg {
    int16_t horse = 0; // 0: no leg (the four-point kind's second; no second rated runner)
    double stake = 0;
};
// 4 points on rank 1 when it leads rank 2 by more than 100, otherwise 2 on each.
std::array<SuggestedLeg, 2> suggested_legs(const PredictionList& ranking);

// What one race's settled legs did to the bank, at SP and at the exchange's price (over
// the legs that have one).
class RaceBank {
public:
    RaceBank(const RaceTime& when, double commission)
        : at_sp_{when, 0}, at_exchange_{when, 0}, commission_(commission) {}

    void add(const MoneyLeg& leg);
    // Adds the race to the banks where it had a leg there.
    void close(std::vector<BankEntry>& bank_sp, std::vector<BankEntry>& bank_exchange) const;
    // The same straight into the banks' series, for races closed in running order.
    void close(std::vector<BankPoint>& bank_sp, std::vector<BankPoint>& bank_exchange) const;

private:
    BankEntry at_sp_;
    BankEntry at_exchange_;
    double commission_;
    bool settled_ = false;
    bool on_exchange_ = false;
};

// Adds a bet of `stake` points on `horse` of `race` to `counter`: void for a non-runner or a
// void race, unpriced without an SP, otherwise settled at SP (and at the exchange's price
// where there is one). The leg when it was settled.
std::optional<MoneyLeg> count_bet(MoneyCounter& counter, const MoneyRace& race, int16_t horse,
                                  double stake);

} // namespace gallopex
