// The ledger: every bet of the book with what became of it, settled against the saved
// evenings' results and the book's prices, with the totals and the bank of the bets a
// filter lets through.
#pragma once

#include "analysis/bank_series.h"
#include "analysis/bet_settlement.h"
#include "model/book_records.h"

#include <optional>
#include <string>
#include <vector>

namespace gallopex {

struct LedgerBet {
    BetRecord bet;
    // Where its race stands in running order; nothing when no saved evening has the race.
    std::optional<RaceTime> race;
    RunnerResult runner;   // what is known of the runner
    Settlement settlement; // Open while the result or the price is not in
    // Why the bet cannot be settled although the result may be in: its race is in no saved
    // evening, or the runner there has another name. Empty otherwise.
    std::string problem;
};

// The bet settled on what is known of its runner; a bet with a problem stays open.
void settle(LedgerBet& entry);

// "open", "void", "won", "lost".
std::string_view bet_state_name(BetState state);

// The price a bet is settled at, as a table shows it: "SP", the taken price as it was typed
// ("11/4", or its decimal odds when none was kept), "exchange" with its commission
// ("exchange less 5%").
std::string bet_price_text(const BetRecord& bet);

// Which bets a view of the ledger shows; an empty field lets every bet through.
struct LedgerFilter {
    int from_day = 0;            // yyyymmdd, the first day shown
    int to_day = 0;              // yyyymmdd, the last day shown
    std::string course;          // the meeting's name, case ignored
    std::optional<bool> settled; // settled (won, lost or void) or still open
    std::optional<BetOrigin> origin;

    bool operator==(const LedgerFilter&) const = default;
};

bool shown_by(const LedgerBet& entry, const LedgerFilter& filter);

struct LedgerTotals {
    int bets = 0;
    int open = 0;
    int void_bets = 0;
    int won = 0;
    int lost = 0;
    double stakes = 0; // of the bets won and lost, in points
    double profit = 0;

    // Profit ÷ stakes; nothing without a settled stake.
    std::optional<double> roi() const;

    bool operator==(const LedgerTotals&) const = default;
};

LedgerTotals ledger_totals(const std::vector<LedgerBet>& ledger, const LedgerFilter& filter = {});

// The bank of the settled bets the filter lets through, race by race in running order: the
// bank chart's line of the user's own bets (filter origin Own).
std::vector<BankPoint> ledger_bank(const std::vector<LedgerBet>& ledger,
                                   const LedgerFilter& filter = {});

// The bets in running order, those of races no saved evening has at the end in the order
// they were recorded.
void sort_in_running_order(std::vector<LedgerBet>& ledger);

// The day of a bet's race as yyyymmdd, from its key ("2026-12-16"); 0 when it does not read.
int bet_day(const BetRecord& bet);

// The ledger as a spreadsheet table, lines ending in CR LF, under the header
//   id,date,meeting,time,horse_no,horse,origin,stake,price,taken_odds,commission_percent,
//   state,odds,profit,note,problem
// numbers as plain decimals, empty where there is none; texts kept from being taken for
// formulas (csv_text). Single-byte text, like the book's names.
std::string ledger_csv(const std::vector<LedgerBet>& ledger);

} // namespace gallopex
