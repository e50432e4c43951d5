/*
 * Fills every position of a freshly reset model with made-up content: positions 1, 11, 21 and so
 * on become meetings, and the nine positions after each become races of that meeting with
 * MAX_RUNNERS runners. The figures come from the position and slot numbers alone, so every call
 * gives an identical model.
 */
#include "full_database.h"

#include "model/entry_list.h"

#include <string>

namespace gallopex::bench {

std::unique_ptr<Model> full_model() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    std::string meeting;
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        Position& position = model->list[p];
        // `meeting` keeps the latest meeting's name, which the races after it take as their
        // meeting name.
        if (p % 10 == 1) {
            meeting = "Meeting " + std::to_string(p);
            position.entry = Entry{EntryKind::Meeting, meeting, "16 Dec, 2026", 0};
            position.details.meetname = meeting;
            continue;
        }
        // For example position 2 gets "3:12".
        const std::string time = std::to_string(p % 12 + 1) + ":" + std::to_string(10 + p % 50);
        position.details = RaceDetails{meeting, time, MAX_RUNNERS, 150.5};
        position.entry =
            Entry{EntryKind::Race, race_caption(model->settings, time, MAX_RUNNERS, 150.5),
                  "16 Dec, 2026", 0};
        for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot) {
            Runner& runner = position.runners[slot];
            runner.horseno = slot;
            runner.name = "Runner " + std::to_string(p) + "-" + std::to_string(slot);
            for (int figure = 1; figure <= FORM_FIGURES; ++figure)
                runner.form[figure] = static_cast<int16_t>((slot + figure) % 9 + 1);
            runner.weight = 120 + slot * 1.5;
            runner.betting_pos = slot;
            runner.age = static_cast<int16_t>(2 + slot % 7);
            // The rating rises with the slot, so slot 20 rates highest at 1740.
            runner.rating = static_cast<int16_t>(1000 + slot * 37);
        }
        // The first places go to horses 1, 2, 3 and so on in order.
        for (int place = 1; place <= PLACES; ++place)
            position.actuals.place[place] = static_cast<int16_t>(place);
    }
    // Points past the last position, so the list reads as full.
    model->state.next_free = MAX_ENTRIES + 1;
    return model;
}

} // namespace gallopex::bench
