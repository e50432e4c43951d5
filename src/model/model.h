// The race database held in memory: meetings, races, runners and actual results in
// fixed-size tables, plus the user's settings and the program-wide working state.
//
// Every table is numbered from 1 as the user sees it (positions 1..180, runner slots
// 1..20, form figures 1..6, places 1..4); element 0 of each table exists but is never
// used, so the numbers index the tables directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gallopex {

constexpr int16_t MAX_ENTRIES = 180;
constexpr int16_t MAX_RUNNERS = 20;
constexpr int16_t FORM_FIGURES = 6;
constexpr int16_t PLACES = 4;
constexpr int16_t VISIBLE_ROWS = 10;
constexpr int16_t POUNDS_PER_STONE = 14;
constexpr double POUNDS_PER_KG = 2.2;

// What a list position holds. Stored as a 16-bit number in the database file; a file may
// carry any other value, which the list keeps as it is.
enum class EntryKind : int16_t { Empty = 0, Meeting = 1, Race = 2 };

// The selected flag's value when set; every other flag of the program uses 1.
constexpr int16_t SELECTED = -1;

struct Entry {
    EntryKind kind = EntryKind::Empty;
    std::string caption;    // the line shown in the entries window
    std::string datecreate; // e.g. "5 Jan, 2003"; never parsed
    int16_t selected = 0;   // SELECTED or 0

    bool operator==(const Entry&) const = default;
};

struct RaceDetails {
    std::string meetname; // a race keeps the meeting caption it was created under
    std::string racetime; // as typed, e.g. "2:30"; empty for a meeting
    int16_t tot_runners = 0;
    double top_weight = 0; // pounds

    bool operator==(const RaceDetails&) const = default;
};

struct Runner {
    int16_t horseno = 0;
    std::string name;
    // Figures 1..6: a finishing position, -1 for a box entered as 0 / letter / empty,
    // 0 when never entered.
    std::array<int16_t, FORM_FIGURES + 1> form{};
    double weight = 0; // pounds; above 0 marks a runner whose data has been entered
    int16_t betting_pos = 0;
    int16_t age = 0;
    int16_t rating = 0; // 0 = not rated

    bool operator==(const Runner&) const = default;
};

struct ActualResults {
    std::array<int16_t, PLACES + 1> place{}; // horse number per place 1..4, 0 = none given

    bool operator==(const ActualResults&) const = default;
};

// One list position: the four elements always move, copy, swap and clear together.
struct Position {
    Entry entry;
    RaceDetails details;
    std::array<Runner, MAX_RUNNERS + 1> runners{};
    ActualResults actuals;

    bool operator==(const Position&) const = default;
};

using EntryList = std::array<Position, MAX_ENTRIES + 1>;

struct PredictionItem {
    int16_t horseno = 0; // 0 = empty item
    int16_t rating = 0;
};

using PredictionList = std::array<PredictionItem, MAX_RUNNERS + 1>;

struct Settings {
    int16_t metricset = 0;  // 0 imperial, 1 metric
    int16_t poundsonly = 0; // 1 = imperial weights in pounds only
    int16_t soundon = 0;    // 1 = commentary sounds
    int16_t meetdata = 0;   // course names: 0 built-in list, 1 the user's file
    std::string datafilename;
};

// How the user types and reads weights. The settings keep it as two numbers, as the
// options and database files do; everything else asks `weight_units`.
enum class WeightUnits { StonesPounds, PoundsOnly, Kilograms };

WeightUnits weight_units(const Settings& settings);

// The database file as it stood on the disk when this program last opened or saved it,
// so that Save notices when another program has written it since (storage/file_stamp.h).
struct FileStamp {
    bool known = false; // nothing opened or saved yet
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified_ns = 0;
    int64_t changed_ns = 0; // the status change time, which no program can set back
    bool hashed = false;    // the content was hashed (files up to a size limit)
    uint64_t content_hash = 0;

    bool operator==(const FileStamp&) const = default;
};

struct AppState {
    int16_t next_free = 1; // number of entries + 1
    int16_t top_row = 1;   // list position shown on the first row
    int16_t window_level = 0;
    std::string db_file_name;
    FileStamp db_file_stamp; // of db_file_name
    // 1 from the main window's New Horse until a Finish of the horse wizard takes the typed
    // horse number as the slot to fill; a Cancel leaves it.
    int16_t new_horse_mode = 0;
    int16_t tutorial_mode = 0;
    int16_t prediction_next = 1;
    int16_t prediction_top = 1;
};

struct Model {
    EntryList list{};
    PredictionList prediction{};
    Settings settings;
    AppState state;
};

// --- Cleared and fresh values ---------------------------------------------------------

void clear_position(Position& position);

// A runner slot of a newly created race, or one whose data was deleted: horse number =
// slot, name "<No Name>", everything else 0.
void make_fresh_runner(Runner& runner, int16_t slot);
// All 20 slots of a new race fresh, and its four places 0.
void make_fresh_race(Position& position);

// Start-up state: every position cleared, counters at 1, flags 0, settings 0.
void reset_model(Model& model);

// The name a runner slot carries until the user gives one.
inline constexpr const char* NO_NAME = "<No Name>";

// Convenience accessors that keep the 1-based numbering readable at call sites.
inline Position& at(Model& model, int position) {
    return model.list[position];
}
inline const Position& at(const Model& model, int position) {
    return model.list[position];
}

} // namespace gallopex
