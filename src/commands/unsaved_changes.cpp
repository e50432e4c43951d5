/*
 * Remembers the entry list as last saved or opened, and compares a model's list with it position
 * by position, leaving out slot 0. An all-empty list is remembered as no list at all, and the
 * empty position stands in for each of its entries. Also builds the Yes/No/Cancel question asked
 * before unsaved work would be lost.
 */
#include "commands/unsaved_changes.h"

#include <algorithm>
#include <string>

namespace gallopex {

namespace {

// Everything the file keeps of a position: not the selection, nor the scratch runner of
// slot 0.
bool same_position(const Position& a, const Position& b) {
    // Runners are compared from index 1 on; std::equal reads as many runners of b as a holds.
    return a.entry.kind == b.entry.kind && a.entry.caption == b.entry.caption &&
           a.entry.datecreate == b.entry.datecreate && a.details == b.details &&
           a.actuals == b.actuals &&
           std::equal(a.runners.begin() + 1, a.runners.end(), b.runners.begin() + 1);
}

// A position holding nothing, as a new list's are.
const Position& empty_position() {
    static const Position empty{};
    return empty;
}

} // namespace

SavedDatabase::SavedDatabase() = default;

void SavedDatabase::remember(const Model& model) {
    // Positions from 1 on are checked, as slot 0 is not kept.
    const bool empty = std::all_of(model.list.begin() + 1, model.list.end(), [](const Position& p) {
        return same_position(p, empty_position());
    });
    if (empty) {
        list_.reset();
        return;
    }
    if (!list_)
        list_ = std::make_unique<EntryList>();
    *list_ = model.list;
}

bool SavedDatabase::differs_from(const Model& model) const {
    // An unsaved database holding no entry never differs.
    if (model.state.next_free <= 1 && model.state.db_file_name.empty())
        return false;
    // Positions 1 to MAX_ENTRIES are compared, so model.list must hold MAX_ENTRIES + 1 positions.
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        if (!same_position(list_ ? (*list_)[p] : empty_position(), model.list[p]))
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
