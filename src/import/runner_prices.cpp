/*
 * Keeps the book's prices and outcomes race by race and brings them back to the races of the
 * model. BookIndex numbers meetings as they first arrive, packs dates and times written the
 * program's way into numbers held in an open-addressed table, and keeps any other writing in a map
 * of its own. Each race holds one entry per runner and kind, with names and texts pooled.
 * runner_book, money_race and add_money_races find a race's entries, check each entry's name
 * against the runner's stored name, and put the fitting ones into per-slot fields. The entries
 * that do not fit become RefusedEntry items, which refused_text words.
 */
#include "import/runner_prices.h"

#include "analysis/prediction.h"
#include "analysis/season_bands.h"
#include "model/entry_list.h"
#include "model/horse_names.h"
#include "model/runner_key.h"

#include <algorithm>

namespace gallopex {

namespace {

// Outcomes take the entry slot after the three price slots that price_slot gives; ENTRY_WHAT and
// read_entries use the same numbering.
constexpr int8_t OUTCOME = 3;

// Forecast is 0, Sp is 1, and Exchange and Taken share 2; add_price turns Taken away before this
// is asked.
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

// Indexed by Entry::what, so the order has to follow price_slot and OUTCOME.
const char* const ENTRY_WHAT[] = {"the forecast price ", "the SP ", "the exchange price ",
                                  "the outcome "};

} // namespace

bool kept_name_fits(std::string_view kept, const std::string& runner) {
    // A runner entered without a name cannot disagree with one, as in the results import.
    if (kept == runner)
        return true;
    // A stored name that is the placeholder, or whose key is empty, fits whatever name the book
    // kept.
    const bool unnamed = runner == NO_NAME || horse_name_key(runner).empty();
    return unnamed || names_the_runner(kept, runner);
}

namespace {

// The number `text` writes in decimal digits; nothing when it holds anything else.
std::optional<int> key_number(std::string_view text) {
    // Only fixed-width pieces of an already checked shape reach this, so an empty text does not
    // occur here.
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct DayAndMinutes {
    int day = 0; // yyyymmdd
    int minutes = 0;
};

// The date and time of a key written as the program writes them ("2026-12-16", "16:10"),
// as numbers; nothing for any other writing. Each such text has its own numbers, so races
// found by their numbers are the races found by their texts.
std::optional<DayAndMinutes> day_and_minutes(const RaceKey& key) {
    const std::string_view date = key.date;
    const std::string_view time = key.time;
    // Only the exact shapes "yyyy-mm-dd" and "hh:mm" are taken; anything else goes to the book's
    // map for odd writings.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 5 || time[2] != ':')
        return std::nullopt;
    const std::optional<int> year = key_number(date.substr(0, 4));
    const std::optional<int> month = key_number(date.substr(5, 2));
    const std::optional<int> day = key_number(date.substr(8, 2));
    const std::optional<int> hours = key_number(time.substr(0, 2));
    const std::optional<int> minutes = key_number(time.substr(3, 2));
    // Minutes above 59 are turned away so that "16:60" cannot share 1020 with "17:00".
    // "2026-12-16" and "16:10" give day 20261216 and minutes 970.
    if (!year || !month || !day || !hours || !minutes || *minutes > 59)
        return std::nullopt;
    return DayAndMinutes{*year * 10000 + *month * 100 + *day, *hours * 60 + *minutes};
}

} // namespace

namespace {

std::size_t slot_of(uint32_t meeting, int32_t day, int32_t minutes, std::size_t slots) {
    // The numbers mixed so that every bit of them moves the low bits (MurmurHash3's
    // finish).
    uint64_t mixed =
        (uint64_t{meeting} << 38) ^ (uint64_t{uint32_t(day)} << 11) ^ uint32_t(minutes);
    mixed ^= mixed >> 33;
    mixed *= 0xff51afd7ed558ccdULL;
    mixed ^= mixed >> 33;
    mixed *= 0xc4ceb9fe1a85ec53ULL;
    mixed ^= mixed >> 33;
    // The mask needs a power-of-two slot count, which growth from 1024 by doubling keeps.
    return static_cast<std::size_t>(mixed) & (slots - 1);
}

} // namespace

// Linear probing: a slot with race 0 is empty, and race numbers start at 1, so reaching one ends
// the search with 0 for not found.
uint32_t BookIndex::race_number(const RaceCode& code) const {
    if (slots_.empty())
        return 0;
    for (std::size_t at = slot_of(code.meeting, code.day, code.minutes, slots_.size());
         slots_[at].race != 0; at = (at + 1) & (slots_.size() - 1))
        if (slots_[at].code == code)
            return slots_[at].race;
    return 0;
}

const std::vector<BookIndex::Entry>* BookIndex::coded_race(const RaceCode& code) const {
    const uint32_t race = race_number(code);
    // Race numbers are 1-based positions in races_.
    return race != 0 ? &races_[race - 1] : nullptr;
}

std::vector<BookIndex::Entry>& BookIndex::coded_race_entries(const RaceCode& code) {
    if (const uint32_t race = race_number(code))
        return races_[race - 1];
    // The table grows before it would pass three quarters full. An empty table grows at once to
    // 1024 slots; with 1024 slots, adding the 769th race (769 * 4 = 3076 > 3072) doubles it to
    // 2048.
    if ((races_.size() + 1) * 4 > slots_.size() * 3) {
        // After the swap, old holds the previous slots and slots_ the new empty table, into which
        // every used slot is placed again.
        std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.race != 0)
                place(slot);
    }
    races_.emplace_back();
    // The new race's number is the new size of races_, matching the 1-based rule.
    place(Slot{code, static_cast<uint32_t>(races_.size())});
    return races_.back();
}

void BookIndex::place(const Slot& slot) {
    // A free slot always exists here because of the load limit kept above.
    std::size_t at = slot_of(slot.code.meeting, slot.code.day, slot.code.minutes, slots_.size());
    while (slots_[at].race != 0)
        at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
}

// Hashes a string_view, so a view and a string with the same text hash alike.
std::size_t BookIndex::TextHash::operator()(std::string_view text) const {
    return std::hash<std::string_view>()(text);
}

std::vector<BookIndex::Entry>& BookIndex::race_entries(const RaceKey& key) {
    // The book hands its prices over race by race.
    if (last_race_ != nullptr && last_key_ == key)
        return *last_race_;
    // The last race is most likely complete: it gives back the room it grew into, and the
    // next is taken to have as many prices.
    std::size_t expected = 0;
    if (last_race_ != nullptr) {
        last_race_->shrink_to_fit();
        expected = last_race_->size();
    }
    // Meetings are numbered in the order they first arrive; meeting_keys_ maps a number back to
    // its key.
    auto meeting = meetings_.find(key.meeting);
    if (meeting == meetings_.end()) {
        meeting = meetings_.emplace(key.meeting, static_cast<uint32_t>(meeting_keys_.size())).first;
        meeting_keys_.push_back(key.meeting);
    }
    // Keys written the program's way go to the numeric table; any other writing is filed under the
    // whole RaceKey in odd_races_.
    if (const std::optional<DayAndMinutes> when = day_and_minutes(key)) {
        last_race_ = &coded_race_entries(RaceCode{meeting->second, when->day, when->minutes});
    } else {
        last_race_ = &odd_races_[key];
    }
    // Only a race with no entries yet is given the guessed room.
    if (last_race_->empty())
        last_race_->reserve(expected);
    last_key_ = key;
    return *last_race_;
}

// One entry per horse number and kind: an existing one is returned so that a later price of the
// same kind replaces the earlier one.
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
    entry.name = same_runner != nullptr && name_of(*same_runner) == horse_name
                     ? same_runner->name
                     : pool_.add(horse_name);
    entries.push_back(entry);
    return entries.back();
}

int BookIndex::source_index(std::string_view file) {
    // Consecutive records mostly come from one file, so the last file is tried before the map.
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
    // Horse numbers outside 1..MAX_RUNNERS and Taken prices are not kept.
    if (horseno < 1 || horseno > MAX_RUNNERS || kind == PriceKind::Taken)
        return;
    Entry& entry = entry_for(race_entries(race), horseno, price_slot(kind), horse_name);
    // The entry may carry a name from an earlier record; the latest record's name wins, like its
    // odds, text and source.
    if (name_of(entry) != horse_name)
        entry.name = pool_.add(horse_name);
    entry.odds = odds;
    entry.text = pool_.add(text);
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
    if (name_of(entry) != outcome.horse_name)
        entry.name = pool_.add(outcome.horse_name);
    entry.code = outcome.code;
    // The outcome's code text is kept as the entry's text, so a refusal can show it after "the
    // outcome ".
    entry.text = pool_.add(outcome_code_text(outcome.code));
    entry.source = source_index(outcome.source.file);
    entry.line = outcome.source.line;
}

const std::vector<BookIndex::Entry>* BookIndex::race(const RaceKey& key) const {
    // Lookups follow race_entries' split, so a key finds its race in whichever store it was filed.
    if (const std::optional<DayAndMinutes> when = day_and_minutes(key)) {
        const auto meeting = meetings_.find(key.meeting);
        if (meeting == meetings_.end())
            return nullptr;
        return coded_race(RaceCode{meeting->second, when->day, when->minutes});
    }
    const auto found = odd_races_.find(key);
    return found == odd_races_.end() ? nullptr : &found->second;
}

const std::vector<BookIndex::Entry>* BookIndex::race(uint32_t meeting, const Date& date,
                                                     int minutes) const {
    // Beyond these date_key and clock_text write no four-digit year or two-digit hour.
    const bool plain = date.year >= 0 && date.year <= 9999 && date.month >= 0 && date.month <= 99 &&
                       date.day >= 0 && date.day <= 99 && minutes >= 0 && minutes < 100 * 60;
    // Outside these ranges the key text is written out and looked up as text, so such a race is
    // still found, through its odd writing.
    if (!plain)
        return meeting < meeting_keys_.size()
                   ? race(RaceKey{meeting_keys_[meeting], date_key(date), clock_text(minutes)})
                   : nullptr;
    // 16 Dec 2026 at 970 minutes gives code {meeting, 20261216, 970}, the same code "2026-12-16"
    // and "16:10" gave when stored.
    return coded_race(RaceCode{meeting, date.year * 10000 + date.month * 100 + date.day, minutes});
}

std::optional<uint32_t> BookIndex::meeting_number(std::string_view meeting_key) const {
    const auto found = meetings_.find(meeting_key);
    if (found == meetings_.end())
        return std::nullopt;
    return found->second;
}

std::string_view BookIndex::name_of(const Entry& entry) const {
    return pool_.at(entry.name);
}

std::string_view BookIndex::text_of(const Entry& entry) const {
    return pool_.at(entry.text);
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

namespace {

// Brings the book's entries for the race at `position` to its runners, each name checked;
// the entries whose name is not the runner's go to `refused`.
void read_entries(const std::vector<BookIndex::Entry>& entries, const Model& model,
                  int16_t position, const BookIndex& index, std::vector<RefusedEntry>& refused,
                  std::array<RunnerBook, MAX_RUNNERS + 1>& book) {
    const Position& race = model.list[position];
    // A runner's prices and outcome mostly carry one name, kept once: it is checked once.
    struct Checked {
        uint32_t name = 0;
        bool done = false;
        bool fits = false;
    };
    // Per slot, the last pooled name checked and its verdict; a differing pool index means the
    // name is checked again.
    std::array<Checked, MAX_RUNNERS + 1> checked{};
    std::optional<RaceKey> key;
    for (const BookIndex::Entry& entry : entries) {
        const std::string& name = race.runners[entry.horseno].name;
        Checked& check = checked[entry.horseno];
        if (!check.done || check.name != entry.name)
            check = Checked{entry.name, true, kept_name_fits(index.name_of(entry), name)};
        if (!check.fits) {
            // The race key is worked out only when a refusal needs it, and at most once per race.
            if (!key)
                key = race_key(model, position);
            // An entry with a negative source gives an empty file, so refused_text writes no
            // bracket for it.
            const std::string file = entry.source >= 0 ? index.source_files()[entry.source] : "";
            refused.push_back(
                RefusedEntry{RunnerKey{*key, entry.horseno}, meeting_name_of(model, position), name,
                             std::string(index.name_of(entry)),
                             ENTRY_WHAT[entry.what] + std::string(index.text_of(entry)),
                             SourceLine{file, entry.line}});
            continue;
        }
        RunnerBook& runner = book[entry.horseno];
        // The slot numbers are those of price_slot and OUTCOME.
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
}

// What the races of one meeting share, worked out once for them all: a season's races are
// read by the hundred thousand.
struct MeetingPlace {
    // -1 on a fresh place, so the first call always fills it in.
    int16_t meeting = -1;                 // its position; 0 for races above every meeting
    std::string name;                     // meeting_name_of
    std::string key;                      // meeting_key of the name
    std::string course;                   // season_course
    std::optional<uint32_t> book_meeting; // the number of its key in the index
    std::optional<Date> date;             // the meeting's own
    std::string date_key;                 // of that date
};

// `meeting` is the race's meeting_above.
void find_meeting(MeetingPlace& place, const Model& model, int16_t meeting, int16_t race,
                  const BookIndex& index) {
    // Races above every meeting each name their own.
    if (meeting != 0 && place.meeting == meeting)
        return;
    place.meeting = meeting;
    place.name = meeting_name_of(model, race);
    place.key = meeting_key(place.name);
    place.course = season_course(model, race);
    // An empty key can have no book meeting.
    place.book_meeting = place.key.empty() ? std::nullopt : index.meeting_number(place.key);
    // Only a real meeting has a date of its own here; meeting 0 gives none.
    place.date =
        meeting != 0 ? parse_datecreate(model.list[meeting].entry.datecreate) : std::nullopt;
    place.date_key = place.date ? date_key(*place.date) : std::string();
}

// With `keys`, the race's key is added there too (race_key, with its meeting's name).
void fill_money_race(MoneyRace& money, const Model& model, int16_t position, int16_t meeting,
                     MeetingPlace& place, const BookIndex& index,
                     std::vector<RefusedEntry>& refused,
                     std::vector<std::optional<KeyedRace>>* keys) {
    find_meeting(place, model, meeting, position, index);
    const Position& race = model.list[position];
    const std::optional<Date> own_date = parse_datecreate(race.entry.datecreate);
    const std::optional<int> minutes = race_minutes(race.details.racetime);
    // Running order takes the race's own date first (race_date), its key the meeting's
    // (meeting_date).
    const std::optional<Date> day = own_date ? own_date : place.date;
    money.when.day = day ? day->year * 10000 + day->month * 100 + day->day : 0;
    // -1 when the time cannot be read.
    money.when.minutes = minutes.value_or(-1);
    money.when.course = place.course;
    money.field_size = race.details.tot_runners;
    money.winner = race.actuals.place[1];
    money.ranking = ranking_of(model, position);

    const std::optional<Date> key_date = place.date ? place.date : own_date;
    if (keys) {
        // One element per race, nullopt when no key can be formed, so keys stays parallel to the
        // races added.
        std::optional<KeyedRace>& keyed = keys->emplace_back();
        if (!place.key.empty() && key_date && minutes)
            keyed = KeyedRace{RaceKey{place.key, place.date ? place.date_key : date_key(*key_date),
                                      clock_text(*minutes)},
                              place.name};
    }
    const std::vector<BookIndex::Entry>* entries =
        place.book_meeting && key_date && minutes
            ? index.race(*place.book_meeting, *key_date, *minutes)
            : nullptr;
    if (entries == nullptr)
        return;
    std::array<RunnerBook, MAX_RUNNERS + 1> book{};
    read_entries(*entries, model, position, index, refused, book);
    // Only the money part is carried into the race; forecasts are left out.
    for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot)
        money.runners[slot] = book[slot].money;
}

} // namespace

std::array<RunnerBook, MAX_RUNNERS + 1> runner_book(const Model& model, int16_t position,
                                                    const BookIndex& index,
                                                    std::vector<RefusedEntry>& refused) {
    std::array<RunnerBook, MAX_RUNNERS + 1> book{};
    // The lookup goes through the race's key text, so races filed under an odd writing are found
    // too, and forecasts are kept.
    const std::optional<RaceKey> key = race_key(model, position);
    if (const std::vector<BookIndex::Entry>* entries = key ? index.race(*key) : nullptr)
        read_entries(*entries, model, position, index, refused, book);
    return book;
}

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
    MeetingPlace place;
    // A fresh place each call, so the meeting is worked out again every time.
    fill_money_race(money, model, position, meeting_above(model, position), place, index, refused,
                    nullptr);
    return money;
}

void add_money_races(const Model& model, const BookIndex& index, std::vector<MoneyRace>& races,
                     std::vector<RefusedEntry>& refused,
                     std::vector<std::optional<KeyedRace>>* keys) {
    MeetingPlace place;
    // One pass down the list tracks the last meeting seen; races before any meeting get 0, and the
    // shared place is reused within a meeting.
    int16_t meeting = 0; // meeting_above, found on the way down the list
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p) {
        const EntryKind kind = model.list[p].entry.kind;
        if (kind == EntryKind::Meeting)
            meeting = p;
        else if (kind == EntryKind::Race)
            fill_money_race(races.emplace_back(), model, p, meeting, place, index, refused, keys);
    }
}

} // namespace gallopex
