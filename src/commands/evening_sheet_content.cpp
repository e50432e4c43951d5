/*
 * Builds the evening sheet's content. evening_sheet sorts every race entry by running time and
 * turns each into a SheetRace through sheet_race, then adds the key of marks from sheet_key. Each
 * SheetRace lists runners in rank order, then unrated runners, with forecast texts, value marks,
 * the suggested bet and any unrated-favourite warning. The book index and fair-price setup are
 * optional pointers. Forecasts need the book, and value marks need the setup with a fitted model.
 */
#include "commands/evening_sheet_content.h"

#include "analysis/prediction.h"
#include "analysis/rating.h"
#include "import/import_preview.h"
#include "model/entry_list.h"
#include "model/runner_key.h"
#include "model/text.h"

#include <algorithm>

namespace gallopex {

std::string horse_words(const Position& race, int16_t horse) {
    const std::string& name = race.runners[horse].name;
    // An empty name or "<No Name>" reads as "horse 7", a named runner as "Name (7)". `horse`
    // indexes the runners unchecked, so it must be a runner slot.
    const bool named = !name.empty() && name != "<No Name>";
    return named ? name + " (" + std::to_string(horse) + ")" : "horse " + std::to_string(horse);
}

// Named apart from the other commands, which are compiled with this file in one unit.
namespace sheet_content {

// The book's forecast prices of the race's runners whose names fit: texts and odds.
struct Forecasts {
    // Indexed by horse number, with slot 0 unused. Odds of 0 mean the runner has no forecast.
    std::array<std::string, MAX_RUNNERS + 1> text{};
    std::array<double, MAX_RUNNERS + 1> odds{};
};

Forecasts forecasts_of(const Model& model, int16_t position, const BookIndex* book) {
    Forecasts forecasts;
    const std::optional<RaceKey> key = race_key(model, position);
    const std::vector<BookIndex::Entry>* entries = book && key ? book->race(*key) : nullptr;
    if (!entries)
        return forecasts;
    for (const BookIndex::Entry& entry : *entries) {
        // Entries with a non-zero `what`, or with a number outside the runner slots, are passed
        // over.
        if (entry.what != 0 || entry.horseno < 1 || entry.horseno > MAX_RUNNERS)
            continue;
        // A price whose kept name does not fit the runner now in that slot is dropped.
        if (!kept_name_fits(book->name_of(entry), model.list[position].runners[entry.horseno].name))
            continue;
        forecasts.text[entry.horseno] = std::string(book->text_of(entry));
        forecasts.odds[entry.horseno] = entry.odds;
    }
    return forecasts;
}

// "The forecast favourite, See More Business (4), is not rated." when it is not.
std::string unrated_favourite(const Position& race, const std::vector<int16_t>& entered,
                              const Forecasts& forecasts) {
    std::vector<int16_t> favourites;
    // Finds the lowest positive forecast odds among entered runners, and every runner at those
    // odds is a favourite. With no forecast at all, `lowest` stays 0 and the runners at betting
    // position 1 count instead.
    double lowest = 0;
    for (const int16_t h : entered)
        if (forecasts.odds[h] > 0 && (lowest == 0 || forecasts.odds[h] < lowest))
            lowest = forecasts.odds[h];
    for (const int16_t h : entered)
        if (lowest > 0 ? forecasts.odds[h] == lowest : race.runners[h].betting_pos == 1)
            favourites.push_back(h);
    std::vector<int16_t> unrated;
    for (const int16_t h : favourites)
        if (race.runners[h].rating == 0)
            unrated.push_back(h);
    if (unrated.empty())
        return {};
    // A lone favourite is named alone. Among joint favourites only the unrated are named, joined
    // by commas and a final "and": three give "A, B and C".
    if (favourites.size() == 1)
        return "The forecast favourite, " + horse_words(race, unrated[0]) + ", is not rated.";
    std::string names;
    for (std::size_t i = 0; i < unrated.size(); ++i)
        names += (i == 0                    ? ""
                  : i + 1 == unrated.size() ? " and "
                                            : ", ") +
                 horse_words(race, unrated[i]);
    if (unrated.size() == 1)
        return "The joint forecast favourite " + names + " is not rated.";
    return "The joint forecast favourites " + names + " are not rated.";
}

// The rated runners that are value at their forecast price; none without a model.
std::vector<FairRunner> value_runners(const Model& model, int16_t position, const BookIndex* book,
                                      const FairPriceSetup* fair) {
    // Nothing without a setup or without a fitted model (an empty beta).
    if (!fair || !fair->model.beta)
        return {};
    std::array<RunnerBook, MAX_RUNNERS + 1> kept{};
    // Without a book the runner book stays default-filled, so fair_price_entries works from no
    // kept prices.
    if (book) {
        std::vector<RefusedEntry> refused;
        kept = runner_book(model, position, *book, refused);
    }
    const std::vector<FairPriceEntry> entries =
        fair_price_entries(model, position, kept, OfferedPrice::Forecast);
    // Runners are priced at their forecast price, and the setup's stakes decide which count as
    // value.
    return race_fair_prices(*fair->model.beta, entries, value_rule(fair->stakes));
}

std::vector<SheetKeyLine> sheet_key(const FairPriceSetup* fair) {
    std::vector<SheetKeyLine> key{{UNRATED_FAVOURITE_MARK,
                                   "The race's forecast favourite is not rated: the line under "
                                   "the race names it."}};
    if (fair) {
        std::string words = "Value at the forecast price: the model's chance of the runner "
                            "times its forecast price, less 1, is " +
                            share_text(fair->stakes.value_threshold) + " or more. " +
                            fair->model.note;
        // With a setup but no fitted model, the key still explains the mark and says that none is
        // marked, as value_runners then returns nothing.
        if (!fair->model.beta)
            words += " No runner is marked.";
        key.push_back({VALUE_MARK, words});
    }
    return key;
}

SheetRace sheet_race(const Model& model, int16_t position, const BookIndex* book,
                     const FairPriceSetup* fair) {
    const Position& race = model.list[position];
    SheetRace sheet;
    const std::optional<Date> date = meeting_date(model, position);
    // Uses the meeting's date when it reads, otherwise the race entry's own creation text.
    sheet.date = date ? datecreate_text(*date) : race.entry.datecreate;
    sheet.meeting = meeting_name_of(model, position);
    sheet.time = race.details.racetime;
    sheet.details = std::to_string(race.details.tot_runners) + " runners, top weight " +
                    weight_shown(model.settings, race.details.top_weight);

    std::vector<int16_t> entered;
    // Here a runner counts as entered with a positive weight or a non-zero rating.
    for (int16_t h = 1; h <= MAX_RUNNERS; ++h)
        if (race.runners[h].weight > 0 || race.runners[h].rating != 0)
            entered.push_back(h);
    const Forecasts forecasts = forecasts_of(model, position, book);
    const std::vector<FairRunner> fair_runners = value_runners(model, position, book, fair);
    const PredictionList ranking = ranking_of(model, position);
    // The ranked first, in rank order; then the unrated, by number.
    std::vector<std::pair<int, int16_t>> order;
    // Each pair holds a rank and a horse number. Unrated runners below get rank 0.
    for (int i = 1; i <= MAX_RUNNERS; ++i)
        if (ranking[i].horseno != 0)
            order.emplace_back(i, ranking[i].horseno);
    for (const int16_t h : entered)
        if (race.runners[h].rating == 0)
            order.emplace_back(0, h);
    for (const auto& [rank, h] : order) {
        const Runner& runner = race.runners[h];
        SheetRunner row;
        row.rank = rank;
        row.horseno = h;
        row.name = runner.name;
        row.form = form_figures_text(runner);
        // Zero age, weight or betting position leaves the cell empty.
        row.age = runner.age > 0 ? std::to_string(runner.age) : "";
        row.weight = runner.weight > 0 ? weight_shown(model.settings, runner.weight) : "";
        row.betting = runner.betting_pos > 0 ? std::to_string(runner.betting_pos) : "";
        // A rating of 0 shows as "no form".
        row.rating = runner.rating != 0 ? std::to_string(runner.rating) : "no form";
        row.forecast = forecasts.text[h];
        const FairRunner* fair_runner_h = fair_runner(fair_runners, h);
        // Marked only for a runner the fair-price list has and flags as a value bet.
        row.value = fair_runner_h && fair_runner_h->value_bet;
        sheet.runners.push_back(std::move(row));
    }
    sheet.suggested_bet = suggested_bet_words(race, ranking);
    sheet.warning = unrated_favourite(race, entered, forecasts);
    return sheet;
}

} // namespace sheet_content

std::string suggested_bet_words(const Position& race, const PredictionList& ranking) {
    // An empty top rank means no runner is rated, so no bet is worked out.
    if (ranking[1].horseno == 0)
        return "none: no runner is rated.";
    const SuggestedBet bet = suggested_bet(ranking);
    // A four-point bet names one horse. A two-point bet names one, or two when `second` is set.
    if (bet.kind == BetKind::FourPoint)
        return "4 points win on " + horse_words(race, bet.first) + ".";
    if (bet.second == 0)
        return "2 points win on " + horse_words(race, bet.first) + ".";
    return "2 points win on each of " + horse_words(race, bet.first) + " and " +
           horse_words(race, bet.second) + ".";
}

EveningSheet evening_sheet(const Model& model, const BookIndex* book, const FairPriceSetup* fair) {
    std::vector<std::pair<RaceTime, int16_t>> races;
    // Every race entry is paired with its running time. stable_sort keeps races with equal times
    // in list order.
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p)
        if (model.list[p].entry.kind == EntryKind::Race)
            races.emplace_back(running_time(model, p), p);
    std::stable_sort(races.begin(), races.end(),
                     [](const auto& a, const auto& b) { return runs_before(a.first, b.first); });
    EveningSheet sheet;
    for (const auto& [when, position] : races)
        sheet.races.push_back(sheet_content::sheet_race(model, position, book, fair));
    sheet.key = sheet_content::sheet_key(fair);
    return sheet;
}

} // namespace gallopex
