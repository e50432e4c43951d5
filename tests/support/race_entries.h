// Lists for the tests, built with the list operations the program itself uses: a meeting
// is appended (as New Meeting does), a race inserted after the meeting's last race (as the
// add-race wizard inserts one).
#pragma once

#include "model/entry_list.h"

#include <string>

namespace gallopex {

// Appends a meeting; returns its position.
inline int16_t add_meeting_entry(Model& model, EntriesView& view, const std::string& name,
                                 const std::string& date = "5 Jan, 2003") {
    menu_additem(model, view, EntryKind::Meeting, name, date);
    return static_cast<int16_t>(model.state.next_free - 1);
}

// A race of the last meeting of the list, after its other races, with no entry selected
// afterwards; returns its position.
inline int16_t add_race_entry(Model& model, EntriesView& view, const std::string& meeting,
                              const std::string& time, int16_t runners = 12,
                              double top_weight = 140, const std::string& date = "5 Jan, 2003") {
    const auto last = static_cast<int16_t>(model.state.next_free - 1);
    menu_insertitem(model, view, last, EntryKind::Race, meeting, date, time, runners, top_weight);
    clear_selection(model, view);
    return static_cast<int16_t>(last + 1);
}

// The smallest list with a race: Ascot at 1 and its race at 2:30 at 2; returns the race's
// position.
inline int16_t add_ascot_race(Model& model, EntriesView& view, int16_t runners = 12,
                              double top_weight = 140) {
    add_meeting_entry(model, view, "Ascot");
    return add_race_entry(model, view, "Ascot", "2:30", runners, top_weight);
}

} // namespace gallopex
