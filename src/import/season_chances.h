// A season read for the chance model and the back-tester: the money's races from the saved
// evenings and the book (SeasonMoney), each with its key, so that a fit can name the races
// it stood on. Filled database by database by the season's reading, like SeasonMoney.
#pragma once

#include "analysis/chance_model.h"
#include "analysis/chance_races.h"
#include "import/season_money.h"
#include "model/fit_records.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gallopex {

class SeasonChances {
public:
    // As SeasonMoney's: `index` must outlive this.
    explicit SeasonChances(const BookIndex& index, std::vector<BetRecord> bets = {});

    // As SeasonMoney's.
    void expect_databases(std::size_t databases) { money_.expect_databases(databases); }
    void add_database(const Model& model);

    const SeasonMoney& money() const { return money_; }
    // The races of money().races() as the chance model sees them, in the same order.
    std::vector<ChanceRace> chance_races() const;
    // The key of each race of money().races(); nothing where the race's key does not read.
    const std::vector<std::optional<KeyedRace>>& keyed_races() const { return keys_; }

private:
    SeasonMoney money_;
    std::vector<std::optional<KeyedRace>> keys_;
};

// The fits as the book keeps them: made at `fitted_at`, with the races of `races` each
// stood on (those usable for it) whose key reads; `keys` are SeasonChances::keyed_races()
// of the same races.
KeptFit kept_fit(const RatingFit& fit, std::span<const ChanceRace> races,
                 std::span<const std::optional<KeyedRace>> keys, std::string fitted_at);
KeptFit kept_fit(const MarketFit& fit, std::span<const ChanceRace> races,
                 std::span<const std::optional<KeyedRace>> keys, std::string fitted_at);

} // namespace gallopex
