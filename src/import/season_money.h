// A season in money: the races of every database read, with their prices from the book,
// for the money figures; and the book's bets settled against those races for the ledger.
// The windows and gallopex-cli both fill one of these as they read a season's databases.
#pragma once

#include "analysis/bet_ledger.h"
#include "analysis/money_figures.h"
#include "import/runner_prices.h"
#include "model/book_records.h"
#include "model/fit_records.h"
#include "model/model.h"

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace gallopex {

class SeasonMoney {
public:
    // `index` holds the book's prices and outcomes and must outlive this; `bets` are the
    // book's bets, to be settled.
    explicit SeasonMoney(const BookIndex& index, std::vector<BetRecord> bets = {});

    // Makes room for the races of `databases` more databases. A season's races take tens
    // of megabytes: kept where they are first put, none is moved as more come.
    void expect_databases(std::size_t databases);

    // Adds every race of the database in `model`, and settles the bets on its races. With
    // `keys`, each race's key is added there too (as add_money_races adds them).
    void add_database(const Model& model, std::vector<std::optional<KeyedRace>>* keys = nullptr);

    // The money figures over every race added, in running order.
    MoneyFigures figures(const MoneyOptions& options = {}) const;

    // Every bet, in running order: settled where a database added has its race, its result
    // and the price it is settled at; the bets of races no database has come last, open
    // with their problem.
    std::vector<LedgerBet> ledger() const;

    // Prices and outcomes of the book that were not used: their name is not the runner's.
    const std::vector<RefusedEntry>& refused() const { return refused_; }
    const std::vector<MoneyRace>& races() const { return races_; }

private:
    const BookIndex& index_;
    std::vector<MoneyRace> races_;
    std::vector<RefusedEntry> refused_;
    std::vector<LedgerBet> ledger_;
    std::map<RaceKey, std::vector<std::size_t>> bets_by_race_;
    std::size_t databases_expected_ = 0;
};

} // namespace gallopex
