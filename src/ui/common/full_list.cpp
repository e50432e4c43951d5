/*
 * Refuses a new entry when the list is full, showing a message and returning true; it returns
 * false otherwise, and the caller goes on.
 */
#include "ui/common/full_list.h"

#include "model/entry_list.h"

namespace gallopex::ui {

bool refuse_if_list_full(const Model& model, Platform& platform) {
    if (!list_is_full(model))
        return false;
    // MAX_ENTRIES is put into the text, so the message always states the real limit.
    platform.show_message({MessageIcon::Exclamation, "Create Error",
                           "The database is full: it holds " + num_text(MAX_ENTRIES) +
                               " entries, the most it can.\n\nDelete some entries, or start a "
                               "new database, before creating more.",
                           MessageButtons::Ok});
    return true;
}

} // namespace gallopex::ui
