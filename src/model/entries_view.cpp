/*
 * Hands out one shared EntriesView whose every call does nothing.
 */
#include "model/entries_view.h"

namespace gallopex {

EntriesView& no_entries_view() {
    static EntriesView silent;
    return silent;
}

} // namespace gallopex
