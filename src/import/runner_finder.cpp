/*
 * Matches a row that names a course, date, time and horse name to one runner of the saved
 * evenings. add_runner_records walks the model's list and collects every named runner of each race
 * whose key reads. RunnerFinder groups those records by a course|date|minutes lookup key and works
 * out each runner's name key once, in a vector parallel to the records. find narrows the search to
 * one race's group, compares name keys, and counts records that share a RunnerKey as one runner.
 * match_problem words any result other than Found for people.
 */
#include "import/runner_finder.h"

#include "import/import_text.h"
#include "model/entry_list.h"
#include "model/horse_names.h"

#include <algorithm>

namespace gallopex {

namespace {

// Courses are joined by their name key, so two writings of one course that share a key fall into
// the same group; the date and the minutes make the rest of the key.
std::string race_lookup_key(std::string_view course, const Date& date, int minutes) {
    return course_name_key(course) + "|" + date_key(date) + "|" + std::to_string(minutes);
}

// For messages only, e.g. "Kempton on 16 Dec 2026 at 16:10"; it writes the course as given, not
// its key.
std::string race_text(std::string_view course, const Date& date, int minutes) {
    return std::string(course) + " on " + std::to_string(date.day) + " " +
           std::string(month_abbreviation(date.month)) + " " + std::to_string(date.year) + " at " +
           clock_text(minutes);
}

} // namespace

// Two records of one evening saved twice give equal keys here, which is how find folds them into
// one runner.
RunnerKey runner_key_of(const RunnerRecord& runner) {
    return RunnerKey{
        RaceKey{meeting_key(runner.course), date_key(runner.date), clock_text(runner.minutes)},
        runner.horseno};
}

void add_runner_records(const Model& model, std::vector<RunnerRecord>& runners) {
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p) {
        const Position& race = model.list[p];
        if (!race_key(model, p))
            continue;
        // The dereferences assume that a race whose key reads also has a meeting date and a
        // readable time.
        const Date date = *meeting_date(model, p);
        const int minutes = *race_minutes(race.details.racetime);
        const std::string course = meeting_name_of(model, p);
        // The declared count is clamped to 0..MAX_RUNNERS, so a negative or oversized count cannot
        // index past the runner slots.
        const int16_t declared = std::clamp<int16_t>(race.details.tot_runners, 0, MAX_RUNNERS);
        for (int16_t slot = 1; slot <= declared; ++slot) {
            const std::string& name = race.runners[slot].name;
            // Placeholder names, and names whose key comes out empty, could never be matched, so
            // they are not indexed.
            if (name == NO_NAME || horse_name_key(name).empty())
                continue;
            runners.push_back(RunnerRecord{course, date, minutes, slot, name});
        }
    }
}

RunnerFinder::RunnerFinder(std::vector<RunnerRecord> runners) : runners_(std::move(runners)) {
    name_keys_.reserve(runners_.size());
    for (std::size_t i = 0; i < runners_.size(); ++i) {
        const RunnerRecord& runner = runners_[i];
        name_keys_.push_back(horse_name_key(runner.name));
        // The group holds indices into runners_, and name_keys_[i] belongs to runners_[i].
        races_[race_lookup_key(runner.course, runner.date, runner.minutes)].push_back(i);
    }
}

RunnerFound RunnerFinder::find(std::string_view course, const Date& date, int minutes,
                               std::string_view horse_name) const {
    RunnerFound found;
    const auto race = races_.find(race_lookup_key(course, date, minutes));
    // An unknown race leaves the default NoRace.
    if (race == races_.end())
        return found;
    // The race exists, so from here on any miss is NoRunner.
    found.match = RunnerMatch::NoRunner;
    const std::string name = horse_name_key(horse_name);
    if (name.empty())
        return found;
    // A name longer than the name box is also the name of a runner stored cut to the box,
    // as the horse wizard cuts it.
    const std::string cut = horse_name.size() > HORSE_NAME_LENGTH
                                ? horse_name_key(horse_name.substr(0, HORSE_NAME_LENGTH))
                                : std::string();
    std::vector<RunnerKey> keys;
    for (const std::size_t i : race->second) {
        const bool cut_to_the_box =
            !cut.empty() && runners_[i].name.size() == HORSE_NAME_LENGTH && name_keys_[i] == cut;
        if (name_keys_[i] != name && !cut_to_the_box)
            continue;
        found.candidates.push_back(&runners_[i]);
        const RunnerKey key = runner_key_of(runners_[i]);
        // Duplicate keys come from the same evening saved twice; each distinct key is counted
        // once, but every record stays a candidate.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    // With exactly one key the first candidate stands for them all and the list is cleared; with
    // none the result stays NoRunner.
    if (keys.size() == 1) {
        found.match = RunnerMatch::Found;
        found.runner = found.candidates.front();
        found.candidates.clear();
    } else if (keys.size() > 1) {
        found.match = RunnerMatch::Several;
    }
    return found;
}

namespace {

// The text is put together in Latin-1, like the stored names, and converted only at the end.
std::string latin1_match_problem(const RunnerFound& found, std::string_view course,
                                 const Date& date, int minutes, std::string_view horse_name) {
    const std::string race = race_text(course, date, minutes);
    switch (found.match) {
    case RunnerMatch::Found:
        return {};
    case RunnerMatch::NoRace:
        return "No saved race at " + race + ".";
    case RunnerMatch::NoRunner:
        return "No runner named \"" + std::string(horse_name) + "\" in the saved race at " + race +
               ".";
    case RunnerMatch::Several:
        break;
    }
    // The count is of candidate records, so it can exceed the number of distinct keys, e.g. "fits
    // 3 runners" when two of them are one evening saved twice.
    std::string text = "\"" + std::string(horse_name) + "\" at " + race + " fits " +
                       std::to_string(found.candidates.size()) + " runners:";
    for (std::size_t i = 0; i < found.candidates.size(); ++i) {
        const RunnerRecord& runner = *found.candidates[i];
        text += (i == 0 ? " " : "; ") + runner.course + " horse " + std::to_string(runner.horseno) +
                " (" + runner.name + ")";
    }
    return text + ".";
}

} // namespace

std::string match_problem(const RunnerFound& found, std::string_view course, const Date& date,
                          int minutes, std::string_view horse_name) {
    return utf8_text(latin1_match_problem(found, course, date, minutes, horse_name));
}

} // namespace gallopex
