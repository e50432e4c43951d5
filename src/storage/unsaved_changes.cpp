/*
 * Detects unsaved work by keeping a private copy of the entry list as last remembered and
 * comparing it with the live model. The comparison covers only the fields checked in same_position
 * and same_runner, so other fields can change without counting as a change. The caller calls
 * remember after a load or save, calls differs_from before discarding the model, and shows
 * unsaved_changes_question when it returns true.
 */
#include "storage/unsaved_changes.h"

#include <string>

namespace gallopex {

namespace {

bool same_runner(const Runner& a, const Runner& b) {
    return a.horseno == b.horseno && a.name == b.name && a.form == b.form && a.weight == b.weight &&
           a.betting_pos == b.betting_pos && a.age == b.age && a.rating == b.rating;
}

bool same_position(const Position& a, const Position& b) {
    if (a.entry.kind != b.entry.kind || a.entry.caption != b.entry.caption ||
        a.entry.datecreate != b.entry.datecreate)
        return false;
    if (a.details.meetname != b.details.meetname || a.details.racetime != b.details.racetime ||
        a.details.tot_runners != b.details.tot_runners ||
        a.details.top_weight != b.details.top_weight)
        return false;
    if (a.actuals.place != b.actuals.place)
        return false;
    for (int slot = 1; slot <= MAX_RUNNERS; ++slot) {
        if (!same_runner(a.runners[slot], b.runners[slot]))
            return false;
    }
    return true;
}

} // namespace

// Until remember is first called, differs_from compares against a default-constructed EntryList.
SavedDatabase::SavedDatabase() : list_(std::make_unique<EntryList>()) {}

void SavedDatabase::remember(const Model& model) {
    *list_ = model.list;
}

bool SavedDatabase::differs_from(const Model& model) const {
    // A model with no entries in use (next_free at most 1) and no database file name has nothing
    // to lose, so no question is asked.
    if (model.state.next_free <= 1 && model.state.db_file_name.empty())
        return false;
    // The scan stops at the first position that differs; positions are indexed from 1 to
    // MAX_ENTRIES.
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        if (!same_position((*list_)[p], model.list[p]))
            return true;
    }
    return false;
}

Message unsaved_changes_question(std::string_view before) {
    Message question;
    question.icon = MessageIcon::Question;
    question.title = "Unsaved Changes";
    question.text = "The database has changes that have not been saved.\n\n"
                    "Do you want to save them before " +
                    std::string(before) + "?";
    question.buttons = MessageButtons::YesNoCancel;
    return question;
}

} // namespace gallopex
