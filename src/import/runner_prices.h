// The book's prices and outcomes brought to the runners of saved evenings. They are found
// by the runner's key; the horse's name kept with each is the check: a price or outcome
// whose name disagrees with the runner's in the database (say, the horse numbers of a
// results sheet were shifted by one) is listed and never used.
#pragma once

#include "analysis/money_figures.h"
#include "import/text_pool.h"
#include "model/book_records.h"
#include "model/fit_records.h"
#include "model/model.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gallopex {

// What the book holds for the races of a season, by key. A season's million prices are
// kept compactly: a few numbers each, their names and texts in a pool. Races are found by
// their key as numbers (the meeting's number, the day and the minute), so that a season's
// races are looked up without making their keys' texts.
class BookIndex {
public:
    // A later price of the same runner and kind replaces an earlier one.
    void add_price(const RaceKey& race, int16_t horseno, PriceKind kind, double odds,
                   std::string_view horse_name, std::string_view text, std::string_view source_file,
                   int source_line);
    void add(const PriceRecord& price);
    void add(const OutcomeRecord& outcome);

    // One price or outcome of a runner.
    struct Entry {
        double odds = 0;
        uint32_t name = 0;   // in the pool: name_of()
        uint32_t text = 0;   // the price as given, or the outcome's code: text_of()
        int32_t source = -1; // in source_files()
        int32_t line = 0;
        int16_t horseno = 0;
        int8_t what = 0; // 0 forecast, 1 SP, 2 exchange price, 3 outcome
        OutcomeCode code = OutcomeCode::NonRunner;
    };

    // Nothing when the book has nothing for the race.
    const std::vector<Entry>* race(const RaceKey& key) const;
    // The same for the race of the meeting numbered `meeting` (meeting_number) on `date`
    // at `minutes` after midnight: the race whose key has the meeting's key, date_key(date)
    // and clock_text(minutes).
    const std::vector<Entry>* race(uint32_t meeting, const Date& date, int minutes) const;
    // The index's number for a meeting_key; nothing when the book has no race there.
    std::optional<uint32_t> meeting_number(std::string_view meeting_key) const;

    std::string_view name_of(const Entry& entry) const;
    std::string_view text_of(const Entry& entry) const;
    const std::vector<std::string>& source_files() const { return source_files_; }

private:
    // A race's key as numbers: the meeting's number, the day as yyyymmdd and the minutes.
    struct RaceCode {
        uint32_t meeting = 0;
        int32_t day = 0;
        int32_t minutes = 0;

        bool operator==(const RaceCode&) const = default;
    };
    // Where a race's entries are: a race's numbers and 1 + its place in races_ (0: free).
    struct Slot {
        RaceCode code;
        uint32_t race = 0;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };

    std::vector<Entry>& race_entries(const RaceKey& key);
    uint32_t race_number(const RaceCode& code) const; // 0 for none
    const std::vector<Entry>* coded_race(const RaceCode& code) const;
    std::vector<Entry>& coded_race_entries(const RaceCode& code);
    void place(const Slot& slot);
    Entry& entry_for(std::vector<Entry>& entries, int16_t horseno, int8_t what,
                     std::string_view horse_name);
    int source_index(std::string_view file);

    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> meetings_;
    std::vector<std::string> meeting_keys_; // by number
    // An open table of slots, a power of two at most three quarters full: a season's
    // races are looked up by the hundred thousand.
    std::vector<Slot> slots_;
    std::deque<std::vector<Entry>> races_; // in the order they came; never moved
    // Races whose date or time is not written as the program writes them (a book another
    // tool wrote): by their key's texts.
    std::map<RaceKey, std::vector<Entry>> odd_races_;
    std::vector<Entry>* last_race_ = nullptr;
    RaceKey last_key_;
    TextPool pool_;
    std::vector<std::string> source_files_;
    std::map<std::string, int, std::less<>> source_numbers_;
};

// A price or outcome of the book that was not used: its name is not the runner's.
struct RefusedEntry {
    RunnerKey key;
    std::string meeting_name;
    std::string runner_name; // in the database
    std::string book_name;   // kept with the price or outcome
    std::string what;        // "the SP 11/4F", "the exchange price 4.2", "the outcome NR"
    SourceLine source;

    bool operator==(const RefusedEntry&) const = default;
};

// Whether a name kept with a price, outcome or bet is that of the runner stored as
// `runner`: the same name by the results import's rule (names_the_runner), or a runner
// entered without a name, which cannot disagree.
bool kept_name_fits(std::string_view kept, const std::string& runner);

// "Kempton 16:10 on 2026-12-16, horse 3: the SP 11/4 (results.csv, line 7) is for "Red
// Rum", but the runner is "Arkle": not used."
std::string refused_text(const RefusedEntry& refused);

// The prices and outcome the book has for each runner slot of the race at `position`,
// with the names checked; refused ones are added to `refused`. All empty for a race whose
// key does not read.
struct RunnerBook {
    double forecast = 0; // 0 for none, as the prices of `money`
    MoneyRunner money;
};
std::array<RunnerBook, MAX_RUNNERS + 1> runner_book(const Model& model, int16_t position,
                                                    const BookIndex& index,
                                                    std::vector<RefusedEntry>& refused);

// Where the race at `position` stands in running order, and its course as the season
// figures name it.
RaceTime running_time(const Model& model, int16_t position);

// The race at `position` for the money figures: its running order, course, field size,
// winner and ranking from the database, its prices from the book.
MoneyRace money_race(const Model& model, int16_t position, const BookIndex& index,
                     std::vector<RefusedEntry>& refused);

// Every race of the database, in the order of the list; with `keys`, each race's key with
// its meeting's name is added there too, in the same order (nothing where race_key reads
// none).
void add_money_races(const Model& model, const BookIndex& index, std::vector<MoneyRace>& races,
                     std::vector<RefusedEntry>& refused,
                     std::vector<std::optional<KeyedRace>>* keys = nullptr);

} // namespace gallopex
