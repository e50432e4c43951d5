/*
 * Settles ledger bets, filters them by day, course, settled state and origin, and turns the bets a
 * filter lets through into totals and a bank series; it also writes the whole ledger as CSV.
 * shown_by is the one filter that totals and bank both go through. ledger_totals counts every
 * shown bet but adds stake and profit only for won and lost ones. ledger_bank passes only won or
 * lost bets with a known race to bank_series.
 */
#include "analysis/bet_ledger.h"

#include "analysis/season_bands.h"
#include "model/csv_text.h"

#include <algorithm>
#include <cstdio>

namespace gallopex {

namespace {

// A number for a spreadsheet: as many digits as it needs, none of the last bit's noise.
std::string number_text(double value) {
    char text[40];
    // %.10g keeps ten significant digits, so 0.1 + 0.2 prints as 0.3 rather than with
    // floating-point noise.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string optional_number(const std::optional<double>& value) {
    return value ? number_text(*value) : "";
}

} // namespace

void settle(LedgerBet& entry) {
    // A bet with a problem gets a default Settlement, which is Open with zero profit and no odds,
    // whatever its runner shows.
    entry.settlement =
        entry.problem.empty() ? settle_bet(entry.bet.terms, entry.runner) : Settlement{};
}

std::string_view bet_state_name(BetState state) {
    switch (state) {
    case BetState::Open:
        return "open";
    case BetState::Void:
        return "void";
    case BetState::Won:
        return "won";
    case BetState::Lost:
        return "lost";
    }
    return "";
}

std::string bet_price_text(const BetRecord& bet) {
    char text[48];
    switch (bet.terms.at) {
    case BetPrice::Sp:
        return "SP";
    case BetPrice::Taken:
        if (!bet.taken_text.empty())
            return bet.taken_text;
        // With no typed text and no taken odds this prints 0.00.
        std::snprintf(text, sizeof text, "%.2f", bet.terms.taken_odds.value_or(0));
        return text;
    case BetPrice::Exchange:
        if (bet.terms.commission <= 0)
            return "exchange";
        // Commission is stored as a fraction: 0.05 prints as "exchange less 5%".
        std::snprintf(text, sizeof text, "exchange less %g%%", bet.terms.commission * 100);
        return text;
    }
    return "";
}

int bet_day(const BetRecord& bet) {
    const std::string& date = bet.key.race.date;
    int year = 0, month = 0, day = 0;
    // Only a ten-character yyyy-mm-dd string reads; month and day are not range-checked.
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3)
        return 0;
    return year * 10000 + month * 100 + day;
}

bool shown_by(const LedgerBet& entry, const LedgerFilter& filter) {
    const int day = bet_day(entry.bet);
    // A bet whose day does not read fails any bound that is set, but passes when neither bound is
    // set.
    if (filter.from_day > 0 && (day == 0 || day < filter.from_day))
        return false;
    if (filter.to_day > 0 && (day == 0 || day > filter.to_day))
        return false;
    if (!filter.course.empty() &&
        course_group_key(entry.bet.meeting_name) != course_group_key(filter.course))
        return false;
    // Void counts as settled here, so settled = true shows won, lost and void bets.
    if (filter.settled && (entry.settlement.state != BetState::Open) != *filter.settled)
        return false;
    return !filter.origin || entry.bet.origin == *filter.origin;
}

std::optional<double> LedgerTotals::roi() const {
    if (stakes <= 0)
        return std::nullopt;
    return profit / stakes;
}

LedgerTotals ledger_totals(const std::vector<LedgerBet>& ledger, const LedgerFilter& filter) {
    LedgerTotals totals;
    for (const LedgerBet& entry : ledger) {
        if (!shown_by(entry, filter))
            continue;
        ++totals.bets;
        switch (entry.settlement.state) {
        case BetState::Open:
            ++totals.open;
            break;
        case BetState::Void:
            ++totals.void_bets;
            break;
        case BetState::Won:
        case BetState::Lost:
            (entry.settlement.state == BetState::Won ? totals.won : totals.lost) += 1;
            totals.stakes += entry.bet.terms.stake;
            totals.profit += entry.settlement.profit;
            break;
        }
    }
    return totals;
}

std::vector<BankPoint> ledger_bank(const std::vector<LedgerBet>& ledger,
                                   const LedgerFilter& filter) {
    std::vector<BankEntry> entries;
    for (const LedgerBet& entry : ledger) {
        const BetState state = entry.settlement.state;
        if (entry.race && (state == BetState::Won || state == BetState::Lost) &&
            shown_by(entry, filter))
            entries.push_back(BankEntry{*entry.race, entry.settlement.profit});
    }
    return bank_series(std::move(entries));
}

void sort_in_running_order(std::vector<LedgerBet>& ledger) {
    std::stable_sort(ledger.begin(), ledger.end(), [](const LedgerBet& a, const LedgerBet& b) {
        // Bets without a race sort after those with one; two without a race compare false both
        // ways, so the stable sort keeps their recorded order.
        if (!a.race || !b.race)
            return a.race.has_value() && !b.race.has_value();
        return runs_before(*a.race, *b.race);
    });
}

std::string ledger_csv(const std::vector<LedgerBet>& ledger) {
    std::string out = "id,date,meeting,time,horse_no,horse,origin,stake,price,taken_odds,"
                      "commission_percent,state,odds,profit,note,problem\r\n";
    for (const LedgerBet& entry : ledger) {
        const BetRecord& bet = entry.bet;
        const Settlement& settled = entry.settlement;
        const bool decided = settled.state == BetState::Won || settled.state == BetState::Lost;
        out += std::to_string(bet.id) + "," + bet.key.race.date + "," + csv_text(bet.meeting_name) +
               "," + bet.key.race.time + "," + std::to_string(bet.key.horseno) + "," +
               csv_text(bet.horse_name) + "," + std::string(bet_origin_name(bet.origin)) + "," +
               number_text(bet.terms.stake) + "," + std::string(bet_price_name(bet.terms.at)) +
               "," + optional_number(bet.terms.taken_odds) + "," +
               number_text(bet.terms.commission * 100) + "," +
               std::string(bet_state_name(settled.state)) + "," + optional_number(settled.odds) +
               "," + (decided ? number_text(settled.profit) : "") + "," + csv_text(bet.note) + "," +
               csv_text(entry.problem) + "\r\n";
    }
    return out;
}

} // namespace gallopex
