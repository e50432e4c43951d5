/*
 * Collects a season's money races database by database and settles the book's bets against them.
 * The constructor puts every bet in the ledger, marked as having no saved evening, and indexes it
 * by race key. add_database appends races through add_money_races, then records race time, name
 * check and runner result for each bet on those races. ledger() settles a sorted copy, so ledger_
 * itself stays unsettled.
 */
#include "import/season_money.h"

#include "model/runner_key.h"

#include <algorithm>
#include <new>

namespace gallopex {

namespace {

// Ten seasons are some 140,000 races; beyond a million the races make room as they come.
constexpr std::size_t MOST_RACES_EXPECTED = 1000000;

} // namespace

SeasonMoney::SeasonMoney(const BookIndex& index, std::vector<BetRecord> bets) : index_(index) {
    ledger_.reserve(bets.size());
    for (BetRecord& bet : bets) {
        // The index is the bet's place in ledger_, taken before emplace_back appends it.
        bets_by_race_[bet.key.race].push_back(ledger_.size());
        LedgerBet& entry = ledger_.emplace_back();
        entry.bet = std::move(bet);
        entry.problem = "No saved evening has this race.";
    }
}

void SeasonMoney::expect_databases(std::size_t databases) {
    databases_expected_ = databases;
}

void SeasonMoney::add_database(const Model& model, std::vector<std::optional<KeyedRace>>* keys) {
    // The databases to come are taken to hold as many races as the first. Room is only
    // asked for, not filled, and asking too much is no failure: the races then make room
    // as they come.
    if (databases_expected_ > 0) {
        std::size_t races = 0;
        for (int16_t p = 1; p <= MAX_ENTRIES; ++p)
            races += model.list[p].entry.kind == EntryKind::Race ? 1 : 0;
        const std::size_t expected =
            races == 0 ? 0 : std::min(databases_expected_, MOST_RACES_EXPECTED / races) * races;
        databases_expected_ = 0;
        try {
            races_.reserve(races_.size() + expected);
            if (keys)
                keys->reserve(keys->size() + expected);
        } catch (const std::bad_alloc&) {
        }
    }
    const std::size_t first = races_.size();
    // The bets are found by their races' keys.
    std::vector<std::optional<KeyedRace>> own_keys;
    // Bets are matched by race key, so a local vector collects keys when the caller passes none.
    if (!keys && !bets_by_race_.empty())
        keys = &own_keys;
    const std::size_t first_key = keys ? keys->size() : 0;
    add_money_races(model, index_, races_, refused_, keys);
    if (bets_by_race_.empty())
        return;
    std::size_t next = 0;
    // add_money_races adds one race and one key per Race entry in list order, so walking the list
    // the same way pairs entry p with races_[first + next] and its key.
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p) {
        if (model.list[p].entry.kind != EntryKind::Race)
            continue;
        const MoneyRace& race = races_[first + next];
        const std::optional<KeyedRace>& keyed = (*keys)[first_key + next];
        ++next;
        const auto bets = keyed ? bets_by_race_.find(keyed->key) : bets_by_race_.end();
        if (bets == bets_by_race_.end())
            continue;
        for (const std::size_t i : bets->second) {
            LedgerBet& entry = ledger_[i];
            const int16_t horse = entry.bet.key.horseno;
            const std::string& name = model.list[p].runners[horse].name;
            entry.race = race.when;
            // The no-evening problem is cleared once the race is found; a name mismatch sets a new
            // problem, but the runner's result is still recorded.
            entry.problem.clear();
            if (!kept_name_fits(entry.bet.horse_name, name))
                entry.problem = "The bet is on \"" + entry.bet.horse_name +
                                "\", but the saved evening's horse " + std::to_string(horse) +
                                " is \"" + name + "\".";
            const MoneyRunner& runner = race.runners[horse];
            // A race counts as decided only when its winner is not 0; a price of 0 means none and
            // becomes empty.
            entry.runner = RunnerResult{
                race.winner != 0,
                race.winner == horse,
                runner.outcome,
                runner.sp > 0 ? std::optional<double>(runner.sp) : std::nullopt,
                runner.exchange > 0 ? std::optional<double>(runner.exchange) : std::nullopt,
            };
        }
    }
}

MoneyFigures SeasonMoney::figures(const MoneyOptions& options) const {
    return money_figures(races_, options);
}

std::vector<LedgerBet> SeasonMoney::ledger() const {
    std::vector<LedgerBet> ledger = ledger_;
    for (LedgerBet& entry : ledger)
        settle(entry);
    sort_in_running_order(ledger);
    return ledger;
}

} // namespace gallopex
