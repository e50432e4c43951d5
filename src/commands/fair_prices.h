// The fair prices of a race where the user bets: the kept ratings-only fit and the user's
// value and stake settings from the book, and a race's runners from the open database with
// the book's prices and outcomes, for race_fair_prices.
#pragma once

#include "analysis/race_fair_prices.h"
#include "book/book.h"
#include "import/runner_prices.h"
#include "model/model.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gallopex {

// The settings' defaults are the rule's.
static_assert(StakeSettings{}.value_threshold == DEFAULT_VALUE_THRESHOLD);
static_assert(StakeSettings{}.kelly_fraction == KellyRule{}.fraction);

// Which of the book's prices is the one on offer.
enum class OfferedPrice { Forecast, Sp, Exchange };

// "forecast price", "SP", "exchange price": as a sentence names it.
const char* offered_price_words(OfferedPrice offer);

struct FairPriceSetup {
    FairPriceModel model;
    StakeSettings stakes;
};

// The ratings' fit and the stake settings the book keeps. On an error the setup says there
// is no model, and the settings are the defaults where they could not be read.
std::optional<BookError> read_fair_price_setup(Book& book, FairPriceSetup& setup);

// The rule of `stakes`: their threshold, Kelly fraction and bank, at most 5 % of the bank.
ValueRule value_rule(const StakeSettings& stakes);

// Every rated runner of the race at `position` (slots 1 to 20 with a rating), running
// unless the book says it did not, at the price `offer` from `book` (runner_book's, names
// checked).
std::vector<FairPriceEntry> fair_price_entries(const Model& model, int16_t position,
                                               const std::array<RunnerBook, MAX_RUNNERS + 1>& book,
                                               OfferedPrice offer);

// The value bets of a race in words, for beside its suggested bet: "Value at the SP (10 % or
// more), 25 % of the Kelly stake of a bank of 100 points: 5.00 points on Mill House (1).",
// or that no runner is value, or that none has the price.
std::string value_bets_words(const Position& race, std::span<const FairRunner> runners,
                             OfferedPrice offer, const StakeSettings& stakes);

// A stake in points to the penny: "2.35".
std::string stake_text(double points);

} // namespace gallopex
