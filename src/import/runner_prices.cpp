#include "import/runner_prices.h"

#include "analysis/prediction.h"
#include "analysis/season_bands.h"
#include "import/horse_name_key.h"
#include "model/entry_list.h"

namespace gallopex {

namespace {

int price_slot(PriceKind kind) {
    switch (kind) {
    case PriceKind::Forecast:
        return 0;
    case PriceKind::Sp:
        return 1;
    case PriceKind::Exchange:
    case PriceKind::Taken:
        break;
    }
    return 2;
}

const char* const PRICE_WHAT[] = {"the forecast price ", "the SP ", "the exchange price "};

bool same_horse(const std::string& kept, const std::string& runner) {
    return kept == runner || horse_name_key(kept) == horse_name_key(runner);
}

} // namespace

BookIndex::RaceEntries& BookIndex::race_entries(const RaceKey& key) {
    // The book hands its prices over race by race.
    if (last_race_ == nullptr || !(last_key_ == key)) {
        last_race_ = &races_[key];
        last_key_ = key;
    }
    return *last_race_;
}

int BookIndex::source_index(std::string_view file) {
    if (!source_files_.empty() && source_files_.back() == file)
        return static_cast<int>(source_files_.size()) - 1;
    const auto known = source_numbers_.find(file);
    if (known != source_numbers_.end())
        return known->second;
    source_files_.emplace_back(file);
    const int index = static_cast<int>(source_files_.size()) - 1;
    source_numbers_.emplace(std::string(file), index);
    return index;
}

void BookIndex::add_price(const RaceKey& race, int16_t horseno, PriceKind kind, double odds,
                          std::string_view horse_name, std::string_view text,
                          std::string_view source_file, int source_line) {
    if (horseno < 1 || horseno > MAX_RUNNERS || kind == PriceKind::Taken)
        return;
    race_entries(race)[horseno].prices[static_cast<std::size_t>(price_slot(kind))] =
        KeptPrice{odds, Kept{std::string(horse_name), std::string(text), source_index(source_file),
                             source_line}};
}

void BookIndex::add(const PriceRecord& price) {
    add_price(price.key.race, price.key.horseno, price.kind, price.odds, price.horse_name,
              price.text, price.source.file, price.source.line);
}

void BookIndex::add(const OutcomeRecord& outcome) {
    if (outcome.key.horseno < 1 || outcome.key.horseno > MAX_RUNNERS)
        return;
    race_entries(outcome.key.race)[outcome.key.horseno].outcome = KeptOutcome{
        outcome.code, Kept{outcome.horse_name, std::string(outcome_code_text(outcome.code)),
                           source_index(outcome.source.file), outcome.source.line}};
}

const BookIndex::RaceEntries* BookIndex::race(const RaceKey& key) const {
    const auto found = races_.find(key);
    return found == races_.end() ? nullptr : &found->second;
}

std::string refused_text(const RefusedEntry& refused) {
    std::string source;
    if (!refused.source.file.empty())
        source = " (" + refused.source.file +
                 (refused.source.line > 0 ? ", line " + std::to_string(refused.source.line) : "") +
                 ")";
    return refused.meeting_name + " " + refused.key.race.time + " on " + refused.key.race.date +
           ", horse " + std::to_string(refused.key.horseno) + ": " + refused.what + source +
           " is for \"" + refused.book_name + "\", but the runner is \"" + refused.runner_name +
           "\": not used.";
}

std::array<RunnerBook, MAX_RUNNERS + 1> runner_book(const Model& model, int16_t position,
                                                    const BookIndex& index,
                                                    std::vector<RefusedEntry>& refused) {
    std::array<RunnerBook, MAX_RUNNERS + 1> book{};
    const std::optional<RaceKey> key = race_key(model, position);
    const BookIndex::RaceEntries* entries = key ? index.race(*key) : nullptr;
    if (entries == nullptr)
        return book;
    const Position& race = model.list[position];
    const auto refuse = [&](int16_t slot, const BookIndex::Kept& kept, std::string what) {
        const std::string file = kept.source >= 0 ? index.source_files()[kept.source] : "";
        refused.push_back(RefusedEntry{RunnerKey{*key, slot}, meeting_name_of(model, position),
                                       race.runners[slot].name, kept.horse_name,
                                       std::move(what) + kept.text, SourceLine{file, kept.line}});
    };
    for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot) {
        const BookIndex::RunnerEntries& runner = (*entries)[slot];
        const std::string& name = race.runners[slot].name;
        std::array<std::optional<double>, 3> odds;
        for (std::size_t kind = 0; kind < odds.size(); ++kind) {
            const std::optional<BookIndex::KeptPrice>& price = runner.prices[kind];
            if (!price)
                continue;
            if (same_horse(price->kept.horse_name, name))
                odds[kind] = price->odds;
            else
                refuse(slot, price->kept, PRICE_WHAT[kind]);
        }
        book[slot].forecast = odds[0];
        book[slot].money.sp = odds[1];
        book[slot].money.exchange = odds[2];
        if (runner.outcome) {
            if (same_horse(runner.outcome->kept.horse_name, name))
                book[slot].money.outcome = runner.outcome->code;
            else
                refuse(slot, runner.outcome->kept, "the outcome ");
        }
    }
    return book;
}

MoneyRace money_race(const Model& model, int16_t position, const BookIndex& index,
                     std::vector<RefusedEntry>& refused) {
    MoneyRace money;
    const Position& race = model.list[position];
    const std::optional<Date> date = race_date(model, position);
    money.when.day = date ? date->year * 10000 + date->month * 100 + date->day : 0;
    money.when.minutes = race_minutes(race.details.racetime).value_or(-1);
    money.when.course = season_course(model, position);
    money.field_size = race.details.tot_runners;
    money.winner = race.actuals.place[1];
    money.ranking = ranking_of(model, position);
    const std::array<RunnerBook, MAX_RUNNERS + 1> book =
        runner_book(model, position, index, refused);
    for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot)
        money.runners[slot] = book[slot].money;
    return money;
}

void add_money_races(const Model& model, const BookIndex& index, std::vector<MoneyRace>& races,
                     std::vector<RefusedEntry>& refused) {
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p)
        if (model.list[p].entry.kind == EntryKind::Race)
            races.push_back(money_race(model, p, index, refused));
}

} // namespace gallopex
