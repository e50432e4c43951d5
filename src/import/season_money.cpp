#include "import/season_money.h"

#include "model/runner_key.h"

namespace gallopex {

SeasonMoney::SeasonMoney(const BookIndex& index, std::vector<BetRecord> bets) : index_(index) {
    ledger_.reserve(bets.size());
    for (BetRecord& bet : bets) {
        bets_by_race_[bet.key.race].push_back(ledger_.size());
        LedgerBet& entry = ledger_.emplace_back();
        entry.bet = std::move(bet);
        entry.problem = "No saved evening has this race.";
    }
}

void SeasonMoney::add_database(const Model& model) {
    const std::size_t first = races_.size();
    add_money_races(model, index_, races_, refused_);
    if (bets_by_race_.empty())
        return;
    std::size_t next = first;
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p) {
        if (model.list[p].entry.kind != EntryKind::Race)
            continue;
        const MoneyRace& race = races_[next++];
        const std::optional<RaceKey> key = race_key(model, p);
        const auto bets = key ? bets_by_race_.find(*key) : bets_by_race_.end();
        if (bets == bets_by_race_.end())
            continue;
        for (const std::size_t i : bets->second) {
            LedgerBet& entry = ledger_[i];
            const int16_t horse = entry.bet.key.horseno;
            const std::string& name = model.list[p].runners[horse].name;
            entry.race = race.when;
            entry.problem.clear();
            if (!kept_name_fits(entry.bet.horse_name, name))
                entry.problem = "The bet is on \"" + entry.bet.horse_name +
                                "\", but the saved evening's horse " + std::to_string(horse) +
                                " is \"" + name + "\".";
            const MoneyRunner& runner = race.runners[horse];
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
