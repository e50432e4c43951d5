#include "import/runner_prices.h"

#include "analysis/prediction.h"
#include "analysis/season_bands.h"
#include "model/entry_list.h"
#include "model/horse_names.h"

namespace gallopex {

namespace {

constexpr int8_t OUTCOME = 3;

int8_t price_slot(PriceKind kind) {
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

const char* const ENTRY_WHAT[] = {"the forecast price ", "the SP ", "the exchange price ",
                                  "the outcome "};

} // namespace

bool kept_name_fits(std::string_view kept, const std::string& runner) {
    // A runner entered without a name cannot disagree with one, as in the results import.
    const bool unnamed = runner == NO_NAME || horse_name_key(runner).empty();
    return kept == runner || unnamed || names_the_runner(kept, runner);
}

std::size_t BookIndex::KeyHash::operator()(const RaceKey& key) const {
    const std::hash<std::string> hash;
    return (hash(key.meeting) * 31 + hash(key.date)) * 31 + hash(key.time);
}

std::vector<BookIndex::Entry>& BookIndex::race_entries(const RaceKey& key) {
    // The book hands its prices over race by race.
    if (last_race_ == nullptr || !(last_key_ == key)) {
        last_race_ = &races_[key];
        last_key_ = key;
    }
    return *last_race_;
}

uint32_t BookIndex::pooled(std::string_view text) {
    const auto at = static_cast<uint32_t>(pool_.size());
    pool_.append(text);
    return at;
}

BookIndex::Entry& BookIndex::entry_for(std::vector<Entry>& entries, int16_t horseno, int8_t what,
                                       std::string_view horse_name) {
    Entry* same_runner = nullptr;
    for (Entry& entry : entries) {
        if (entry.horseno != horseno)
            continue;
        if (entry.what == what)
            return entry;
        same_runner = &entry;
    }
    Entry entry;
    entry.horseno = horseno;
    entry.what = what;
    // A runner's prices mostly carry one name: it is kept once.
    if (same_runner != nullptr && name_of(*same_runner) == horse_name) {
        entry.name_at = same_runner->name_at;
        entry.name_size = same_runner->name_size;
    } else {
        entry.name_at = pooled(horse_name);
        entry.name_size = static_cast<uint32_t>(horse_name.size());
    }
    entries.push_back(entry);
    return entries.back();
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
    Entry& entry = entry_for(race_entries(race), horseno, price_slot(kind), horse_name);
    if (name_of(entry) != horse_name) {
        entry.name_at = pooled(horse_name);
        entry.name_size = static_cast<uint32_t>(horse_name.size());
    }
    entry.odds = odds;
    entry.text_at = pooled(text);
    entry.text_size = static_cast<uint32_t>(text.size());
    entry.source = source_index(source_file);
    entry.line = source_line;
}

void BookIndex::add(const PriceRecord& price) {
    add_price(price.key.race, price.key.horseno, price.kind, price.odds, price.horse_name,
              price.text, price.source.file, price.source.line);
}

void BookIndex::add(const OutcomeRecord& outcome) {
    if (outcome.key.horseno < 1 || outcome.key.horseno > MAX_RUNNERS)
        return;
    Entry& entry =
        entry_for(race_entries(outcome.key.race), outcome.key.horseno, OUTCOME, outcome.horse_name);
    if (name_of(entry) != outcome.horse_name) {
        entry.name_at = pooled(outcome.horse_name);
        entry.name_size = static_cast<uint32_t>(outcome.horse_name.size());
    }
    entry.code = outcome.code;
    const std::string_view code = outcome_code_text(outcome.code);
    entry.text_at = pooled(code);
    entry.text_size = static_cast<uint32_t>(code.size());
    entry.source = source_index(outcome.source.file);
    entry.line = outcome.source.line;
}

const std::vector<BookIndex::Entry>* BookIndex::race(const RaceKey& key) const {
    const auto found = races_.find(key);
    return found == races_.end() ? nullptr : &found->second;
}

std::string_view BookIndex::name_of(const Entry& entry) const {
    return std::string_view(pool_).substr(entry.name_at, entry.name_size);
}

std::string_view BookIndex::text_of(const Entry& entry) const {
    return std::string_view(pool_).substr(entry.text_at, entry.text_size);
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
    const std::vector<BookIndex::Entry>* entries = key ? index.race(*key) : nullptr;
    if (entries == nullptr)
        return book;
    const Position& race = model.list[position];
    for (const BookIndex::Entry& entry : *entries) {
        const std::string& name = race.runners[entry.horseno].name;
        if (!kept_name_fits(index.name_of(entry), name)) {
            const std::string file = entry.source >= 0 ? index.source_files()[entry.source] : "";
            refused.push_back(
                RefusedEntry{RunnerKey{*key, entry.horseno}, meeting_name_of(model, position), name,
                             std::string(index.name_of(entry)),
                             ENTRY_WHAT[entry.what] + std::string(index.text_of(entry)),
                             SourceLine{file, entry.line}});
            continue;
        }
        RunnerBook& runner = book[entry.horseno];
        switch (entry.what) {
        case 0:
            runner.forecast = entry.odds;
            break;
        case 1:
            runner.money.sp = entry.odds;
            break;
        case 2:
            runner.money.exchange = entry.odds;
            break;
        default:
            runner.money.outcome = entry.code;
            break;
        }
    }
    return book;
}

namespace {

void fill_money_race(MoneyRace& money, const Model& model, int16_t position, const BookIndex& index,
                     std::vector<RefusedEntry>& refused) {
    const Position& race = model.list[position];
    money.when = running_time(model, position);
    money.field_size = race.details.tot_runners;
    money.winner = race.actuals.place[1];
    money.ranking = ranking_of(model, position);
    const std::array<RunnerBook, MAX_RUNNERS + 1> book =
        runner_book(model, position, index, refused);
    for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot)
        money.runners[slot] = book[slot].money;
}

} // namespace

RaceTime running_time(const Model& model, int16_t position) {
    RaceTime when;
    const std::optional<Date> date = race_date(model, position);
    when.day = date ? date->year * 10000 + date->month * 100 + date->day : 0;
    when.minutes = race_minutes(model.list[position].details.racetime).value_or(-1);
    when.course = season_course(model, position);
    return when;
}

MoneyRace money_race(const Model& model, int16_t position, const BookIndex& index,
                     std::vector<RefusedEntry>& refused) {
    MoneyRace money;
    fill_money_race(money, model, position, index, refused);
    return money;
}

void add_money_races(const Model& model, const BookIndex& index, std::vector<MoneyRace>& races,
                     std::vector<RefusedEntry>& refused) {
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p)
        if (model.list[p].entry.kind == EntryKind::Race)
            fill_money_race(races.emplace_back(), model, p, index, refused);
}

} // namespace gallopex
