// Finding the runner of a saved evening that a row of another source names by course,
// date, time and horse name (the exchange's file names no horse number). Courses and
// names are compared by their keys (model/horse_names.h): case, blanks, punctuation and a
// trailing country code do not matter, and a longer name finds the runner whose name the
// horse wizard cut to its box.
#pragma once

#include "model/model.h"
#include "model/runner_key.h"
#include "model/text.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gallopex {

// A runner of a saved evening as the finder knows it.
struct RunnerRecord {
    std::string course; // the meeting's name as the database writes it
    Date date;          // the meeting's date
    int minutes = 0;    // the race time on the 24-hour clock
    int16_t horseno = 0;
    std::string name;
};

// The key the book keeps the runner's prices under.
RunnerKey runner_key_of(const RunnerRecord& runner);

// The named runners of every race of `model` whose key reads (runner_key.h): slots 1 to
// the runners declared that carry a name other than "<No Name>".
void add_runner_records(const Model& model, std::vector<RunnerRecord>& runners);

enum class RunnerMatch {
    Found,
    NoRace,   // no saved race at that course, date and time
    NoRunner, // the race is saved, but no runner of it has the name
    Several,  // the name fits runners of different keys
};

struct RunnerFound {
    RunnerMatch match = RunnerMatch::NoRace;
    const RunnerRecord* runner = nullptr;        // when found
    std::vector<const RunnerRecord*> candidates; // when several
};

class RunnerFinder {
public:
    explicit RunnerFinder(std::vector<RunnerRecord> runners);

    // Runners with one key (the same evening saved twice) are one runner.
    RunnerFound find(std::string_view course, const Date& date, int minutes,
                     std::string_view horse_name) const;

private:
    std::vector<RunnerRecord> runners_;
    std::vector<std::string> name_keys_;
    std::unordered_map<std::string, std::vector<std::size_t>> races_;
};

// The message for a row that was not found, as text for people in UTF-8 (the names are
// Latin-1): "No saved race at Kempton on 16 Dec 2026 at 16:10.", "No runner named "Arkle"
// in the saved race at Kempton on 16 Dec 2026 at 16:10.", ""Arkle" at ... fits 2
// runners: ...".
std::string match_problem(const RunnerFound& found, std::string_view course, const Date& date,
                          int minutes, std::string_view horse_name);

} // namespace gallopex
