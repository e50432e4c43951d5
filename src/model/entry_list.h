// The operations through which the program changes the order and captions of the entry
// list: append, insert a race, rewrite in place, sort a meeting's races by time, delete,
// and the selection helpers. Each ends by telling the entries window to redraw.
#pragma once

#include "model/entries_view.h"
#include "model/model.h"

#include <optional>
#include <string>

namespace gallopex {

// The caption of a race in the weight unit of `settings`:
// "2:30 (Runners: 12 - Top Weight: 10st 0lb)", "... 140lb)" or "... 63.6kg)".
std::string race_caption(const Settings& settings, const std::string& racetime, int16_t tot_runners,
                         double top_weight);

// True when the list has no room for another entry (`next_free` past 180). The commands
// that create entries ask this first and refuse with a message.
bool list_is_full(const Model& model);

// The entries window's scroll bar for the list as it stands: enabled with range
// 1..next_free-10 when next_free is 11 or more, otherwise disabled. Every change of the
// list's length, and opening a file, set it so.
void update_scroll_range(const Model& model, EntriesView& view);

// Appends a meeting (or an entry of another kind, of which only the kind is set).
void menu_additem(Model& model, EntriesView& view, EntryKind itemtype, const std::string& meetname,
                  const std::optional<std::string>& datecreate);

void menu_insertitem(Model& model, EntriesView& view, int16_t itemno, EntryKind itemtype,
                     const std::string& meetname, const std::optional<std::string>& datecreate,
                     const std::string& racetime, int16_t tot_runners, double top_weight);

void menu_replaceitem(Model& model, EntriesView& view, int16_t itemno, EntryKind itemtype,
                      const std::string& meetname, const std::optional<std::string>& datecreate,
                      const std::string& racetime, int16_t tot_runners, double top_weight);

// sorttype 1 ascending, 2 descending race time; any other value sorts nothing.
void menu_sortitems(Model& model, EntriesView& view, int16_t startno, int16_t endno,
                    int16_t sorttype);

// `next_free` is the caller's to adjust, before the call.
void delete_entry(Model& model, EntriesView& view, int16_t position);
void delete_entries(Model& model, EntriesView& view, int16_t first, int16_t last);

// The first selected position, or 1 when none is selected.
int16_t first_selected(const Model& model);
void clear_selection(Model& model, EntriesView& view);

// How many of the nine positions after `position` have an empty caption (positions past
// 180 count as empty): how far the list must scroll back so that its last entry is on the
// tenth row when `position` is taken to the top.
int16_t empty_captions_after(const Model& model, int16_t position);

// The nearest meeting at or above `position`, or 0 when there is none.
int16_t meeting_above(const Model& model, int16_t position);
// The meeting a race belongs to: the caption of the nearest meeting above it, or the
// meeting name the race was created under when there is none.
std::string meeting_name_of(const Model& model, int16_t race);
// The number of races directly after the meeting at `meeting`, up to the next meeting.
int16_t races_of_meeting(const Model& model, int16_t meeting);

} // namespace gallopex
