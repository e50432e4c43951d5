// Whether the database in memory differs from what was last opened, saved or started
// afresh, so that closing the program or replacing the database can offer to save first
// instead of losing the evening's work.
#pragma once

#include "model/model.h"
#include "platform/message.h"

#include <memory>
#include <string_view>

namespace gallopex {

class SavedDatabase {
public:
    SavedDatabase();
    // The database as it now stands counts as saved.
    void remember(const Model& model);
    // True when entries were added, changed or removed since. Which entry is selected
    // does not count (reading a file drops it), nor does the weight unit, which the
    // options change. An empty database that was never saved has nothing to lose.
    bool differs_from(const Model& model) const;

private:
    // The list remembered; none while it held nothing, as at every start, so that a start
    // does not keep a copy of an empty list (a third of a megabyte).
    std::unique_ptr<EntryList> list_;
};

// The question asked before unsaved work would be lost; `before` completes the sentence
// "Do you want to save them before ...?" ("closing Gallopex").
Message unsaved_changes_question(std::string_view before);

} // namespace gallopex
