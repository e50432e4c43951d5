/*
 * Builds in-memory models for the season tests by writing each meeting and race into the model's
 * next free list slot, so a race lands below the meeting added before it. The day builders
 * therefore call add_meeting first and then the add_race calls that belong under it, and a second
 * add_meeting starts a new course for the races after it.
 */
#include "season_days.h"

#include "model/entry_list.h"

namespace gallopex::testing {

std::unique_ptr<Model> empty_model() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    return model;
}

void add_meeting(Model& model, const std::string& name, const std::string& date) {
    // The caller must leave room in the list, because next_free is used as an index and then moved
    // on without a bound check.
    Position& meeting = model.list[model.state.next_free++];
    meeting.entry = Entry{EntryKind::Meeting, name, date, 0};
    meeting.details.meetname = name;
}

void add_race(Model& model, const RaceFigures& figures) {
    // This is asked about the race's own slot before next_free moves, and the race then copies
    // that meeting's date and caption.
    const int16_t meeting = meeting_above(model, model.state.next_free);
    Position& race = model.list[model.state.next_free++];
    race.entry = Entry{EntryKind::Race, figures.time, model.list[meeting].entry.datecreate, 0};
    race.details =
        RaceDetails{model.list[meeting].entry.caption, figures.time, figures.runners, 140};
    make_fresh_race(race);
    // Rating i (counting from 0) goes to horse i + 1, so ratings {40, 50} rate horses 1 and 2, and
    // each horse stands at that same number in the betting.
    for (size_t i = 0; i < figures.ratings.size(); ++i) {
        Runner& runner = race.runners[i + 1];
        runner.weight = 130;
        runner.age = 4;
        runner.betting_pos = static_cast<int16_t>(i + 1);
        runner.rating = figures.ratings[i];
    }
    // The winner's horse number goes in place[1], and a winner of 0 leaves the race without one.
    race.actuals.place[1] = figures.winner;
}

std::unique_ptr<Model> first_day() {
    auto model = empty_model();
    add_meeting(*model, "Ascot", "5 Jan, 2025");
    add_race(*model, {"2:00", 8, {40, 50, 50, 50}, 4});
    add_race(*model, {"2:30", 10, {40, 40, 55}, 2});
    add_race(*model, {"3:00", 12, {100, 80}, 5});
    add_race(*model, {"3:30", 6, {200}, 0});
    add_race(*model, {"4:00", 6, {}, 1});
    return model;
}

std::unique_ptr<Model> second_day() {
    auto model = empty_model();
    add_meeting(*model, "ascot ", "3 Feb, 2025");
    add_race(*model, {"1:45", 16, {300, 180, 170, 160, 150, 140, 130}, 7});
    add_meeting(*model, "York", "3 Feb, 2025");
    add_race(*model, {"2:15", 5, {0, 0, 90}, 3});
    return model;
}

std::unique_ptr<Model> third_day() {
    auto model = empty_model();
    add_meeting(*model, "Kempton", "1 Mar, 2025");
    add_race(*model, {"5:30", 20, {150, 100}, 1});
    return model;
}

} // namespace gallopex::testing
