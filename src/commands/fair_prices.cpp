/*
 * Gathers what judging a race's fair prices needs and puts the result into words. The book's kept
 * fits and stake settings are read into a setup, and the settings become a value rule. A race's
 * rated runners are listed at the chosen price, and the value bets are written as one sentence.
 */
#include "commands/fair_prices.h"

#include "commands/evening_sheet_content.h"

#include <algorithm>
#include <cstdio>

namespace gallopex {

const char* offered_price_words(OfferedPrice offer) {
    switch (offer) {
    case OfferedPrice::Forecast:
        return "forecast price";
    case OfferedPrice::Sp:
        return "SP";
    case OfferedPrice::Exchange:
        return "exchange price";
    }
    // Reached only for a value outside the three enumerators, which gets the forecast wording.
    return "forecast price";
}

std::string stake_text(double points) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", points);
    return text;
}

std::string value_bets_words(const Position& race, std::span<const FairRunner> runners,
                             OfferedPrice offer, const StakeSettings& stakes) {
    const std::string at = std::string("the ") + offered_price_words(offer);
    const std::string threshold = share_text(stakes.value_threshold) + " or more";
    // Checked first, so that a race with no prices at all says so instead of claiming no runner is
    // value; the article fits the words: "a forecast price", "an SP", "an exchange price".
    if (std::none_of(runners.begin(), runners.end(),
                     [](const FairRunner& runner) { return runner.offered.has_value(); }))
        return "No runner has " + std::string(offer == OfferedPrice::Forecast ? "a " : "an ") +
               offered_price_words(offer) + " yet: no value to judge.";
    std::string bets;
    for (const FairRunner& runner : runners) {
        if (!runner.value_bet)
            continue;
        bets += (bets.empty() ? "" : ", ") + stake_text(runner.kelly_stake) + " points on " +
                horse_words(race, runner.horseno);
    }
    if (bets.empty())
        return "No runner is value at " + at + " (" + threshold + ").";
    std::string bank = stake_text(stakes.bank);
    // A whole bank drops its pennies: 100 is printed "100.00" and cut to "100", while 100.5 stays
    // "100.50".
    if (bank.size() > 3 && bank.compare(bank.size() - 3, 3, ".00") == 0)
        bank.resize(bank.size() - 3);
    return "Value at " + at + " (" + threshold + "), " + share_text(stakes.kelly_fraction) +
           " of the Kelly stake of a bank of " + bank + " points: " + bets + ".";
}

std::optional<BookError> read_fair_price_setup(Book& book, FairPriceSetup& setup) {
    setup = FairPriceSetup{};
    std::vector<KeptFit> fits;
    std::optional<BookError> error = book.read_fits(fits);
    if (!error)
        setup.model = fair_price_model(fits);
    else
        setup.model.note = "The model's fit could not be read: " + error->message;
    std::optional<BookError> stakes = book.read_stake_settings(setup.stakes);
    // Only one error is returned, and the fits' error comes before the stake settings' one.
    return error ? error : stakes;
}

ValueRule value_rule(const StakeSettings& stakes) {
    ValueRule rule;
    rule.threshold = stakes.value_threshold;
    rule.kelly.fraction = stakes.kelly_fraction;
    rule.bank = stakes.bank;
    return rule;
}

std::vector<FairPriceEntry> fair_price_entries(const Model& model, int16_t position,
                                               const std::array<RunnerBook, MAX_RUNNERS + 1>& book,
                                               OfferedPrice offer) {
    std::vector<FairPriceEntry> entries;
    if (position < 1 || position > MAX_ENTRIES)
        return entries;
    const Position& race = model.list[position];
    for (int16_t h = 1; h <= MAX_RUNNERS; ++h) {
        // A runner with rating 0 is left out.
        if (race.runners[h].rating == 0)
            continue;
        const RunnerBook& kept = book[static_cast<std::size_t>(h)];
        const double price = offer == OfferedPrice::Forecast ? kept.forecast
                             : offer == OfferedPrice::Sp     ? kept.money.sp
                                                             : kept.money.exchange;
        FairPriceEntry entry;
        entry.horseno = h;
        entry.rating = race.runners[h].rating;
        // The runner counts as running unless the book holds an outcome that voids bets; no
        // recorded outcome means it runs.
        entry.runs = !(kept.money.outcome && voids_bets(*kept.money.outcome));
        // A price of 0 or less leaves offered empty, which value_bets_words reads as "no price",
        // not as "no value".
        if (price > 0)
            entry.offered = price;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace gallopex
