/*
 * Builds in-memory models for the storage tests. Both builders start from reset_model, fill
 * positions through at() from 1 upward, and set next_free to one past the last position used.
 * varied_model derives every value from the position and slot numbers with modular arithmetic, so
 * the same entry count always gives the same model.
 */
#include "sample_models.h"

#include "model/entry_list.h"

#include <string>

namespace gallopex::testing {

std::unique_ptr<Model> example_model() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    Position& meeting = at(*model, 1);
    meeting.entry = Entry{EntryKind::Meeting, "Ascot", "5 Jan, 2003", 0};
    meeting.details.meetname = "Ascot";
    Position& race = at(*model, 2);
    // The caption is built from the model's settings, so any settings change must come before this
    // call.
    race.entry = Entry{EntryKind::Race, race_caption(model->settings, "2:30", 12, 140),
                       "5 Jan, 2003", SELECTED};
    race.details = RaceDetails{"Ascot", "2:30", 12, 140};
    make_fresh_race(race);
    model->state.next_free = 3;
    return model;
}

std::unique_ptr<Model> varied_model(int entries) {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    // metricset is set before any race_caption call, so every caption uses the metric settings.
    model->settings.metricset = 1;
    std::string meeting_name;
    for (int p = 1; p <= entries; ++p) {
        Position& position = at(*model, p);
        // Positions 1, 6, 11 and so on are meetings; the races after each one carry its name.
        if (p % 5 == 1) {
            meeting_name = "Longchamp \xE9t\xE9 " + std::to_string(p); // "été" in Latin-1
            position.entry = Entry{EntryKind::Meeting, meeting_name, "16 Dec, 2026", 0};
            position.details.meetname = meeting_name;
            continue;
        }
        // For p = 2 this gives racetime "3:12", a top weight of 141.92 and 4 runners.
        const std::string racetime = std::to_string(p % 12 + 1) + ":" + std::to_string(10 + p % 50);
        const double top_weight = 139.92 + p;
        const int16_t runners = static_cast<int16_t>(2 + p % 19);
        position.entry =
            Entry{EntryKind::Race, race_caption(model->settings, racetime, runners, top_weight),
                  "16 Dec, 2026", 0};
        position.details = RaceDetails{meeting_name, racetime, runners, top_weight};
        make_fresh_race(position);
        for (int16_t slot = 1; slot <= runners; ++slot) {
            Runner& runner = position.runners[slot];
            runner.name = "H\xF8rse " + std::to_string(p) + "/" + std::to_string(slot) + " \xFF";
            for (int figure = 1; figure <= FORM_FIGURES; ++figure)
                runner.form[figure] = static_cast<int16_t>((slot + figure) % 9 - 1);
            runner.weight = 63.6 * POUNDS_PER_KG + slot * 0.5;
            runner.betting_pos = slot;
            runner.age = static_cast<int16_t>(2 + slot % 8);
            // Every third slot is negative: slot 3 gives -111, slot 1 gives 1234.
            runner.rating = static_cast<int16_t>(slot % 3 == 0 ? -(slot * 37) : slot * 1234);
        }
        for (int place = 1; place <= PLACES; ++place)
            position.actuals.place[place] = static_cast<int16_t>(place % runners + 1);
    }
    model->state.next_free = static_cast<int16_t>(entries + 1);
    return model;
}

} // namespace gallopex::testing
