#include "import/card_import.h"

#include "model/entries_view.h"
#include "model/entry_list.h"

namespace gallopex {

namespace {

// New Meeting: "<No Name>" appended and selected, then named in the name field.
int16_t add_meeting(Model& model, EntriesView& view, const CardMeeting& meeting) {
    clear_selection(model, view);
    menu_additem(model, view, EntryKind::Meeting, NO_NAME, meeting.datecreate);
    const auto position = static_cast<int16_t>(model.state.next_free - 1);
    Entry& entry = at(model, position).entry;
    entry.selected = SELECTED;
    menu_replaceitem(model, view, position, EntryKind::Meeting, meeting.name, entry.datecreate, "",
                     0, 0);
    return position;
}

// The add-race wizard's Finish: the race under its meeting, the meeting's races sorted by
// time. Returns where the race ended up: the sort keeps it the selected entry.
int16_t add_race(Model& model, EntriesView& view, int16_t meeting, const CardRace& race,
                 const std::string& datecreate) {
    menu_insertitem(model, view, meeting, EntryKind::Race, at(model, meeting).entry.caption,
                    datecreate, race.racetime, race.tot_runners, race.top_weight);
    auto last = static_cast<int16_t>(model.state.next_free - 1);
    for (int p = meeting + 1; p <= MAX_ENTRIES; ++p) {
        if (at(model, p).entry.kind == EntryKind::Meeting) {
            last = static_cast<int16_t>(p - 1);
            break;
        }
    }
    menu_sortitems(model, view, static_cast<int16_t>(meeting + 1), last, 1);
    return first_selected(model);
}

} // namespace

int16_t import_card(Model& model, const CardPlan& plan) {
    if (!plan.can_import() || plan.entries_needed > free_entries(model))
        return 0;
    EntriesView& view = no_entries_view();
    int16_t first = 0;
    for (const CardMeeting& meeting : plan.meetings) {
        const int16_t m = add_meeting(model, view, meeting);
        if (first == 0)
            first = m;
        for (const CardRace& race : meeting.races) {
            Position& added = at(model, add_race(model, view, m, race, meeting.datecreate));
            for (const std::size_t row : race.rows) {
                const Runner& runner = plan.rows[row].runner;
                added.runners[runner.horseno] = runner;
            }
            added.actuals = race.actuals;
        }
    }
    // The card's first meeting is where the user goes on.
    clear_selection(model, view);
    at(model, first).entry.selected = SELECTED;
    return first;
}

} // namespace gallopex
