#include "model/entry_list.h"

#include "model/text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace gallopex {

namespace {

bool is_position(int position) {
    return position >= 1 && position <= MAX_ENTRIES;
}

// Sort key of a race time in minutes: hours x 60 + minutes of the time of day the text
// denotes, with 8 to 12 o'clock moved 12 hours earlier so that a card's noon races come
// before its afternoon ones. The hours are the leading number of the text, the minutes
// the number after its first ":" (none: 0).
double race_time_key(const std::string& racetime) {
    const double hours = value_of(racetime);
    const size_t colon = racetime.find(':');
    const double minutes =
        colon == std::string::npos ? 0 : value_of(std::string_view(racetime).substr(colon + 1));
    double key = std::trunc(hours) * 60 + std::trunc(minutes);
    if (hours >= 8 && hours <= 12.59)
        key -= 720;
    return key;
}

// Copies every position of `work` whose caption is not empty to the front of the list, in
// order, and clears the rest.
void compact_into(Model& model, const EntryList& work) {
    int next = 1;
    for (int i = 1; i <= MAX_ENTRIES; ++i) {
        if (!work[i].entry.caption.empty())
            model.list[next++] = work[i];
    }
    for (int i = next; i <= MAX_ENTRIES; ++i)
        clear_position(model.list[i]);
}

void set_race_details(Position& target, const std::string& meetname, const std::string& racetime,
                      int16_t tot_runners, double top_weight) {
    target.details.meetname = meetname;
    target.details.racetime = racetime;
    target.details.top_weight = top_weight;
    target.details.tot_runners = tot_runners;
}

void set_meeting_details(Position& target, const std::string& meetname) {
    target.details = RaceDetails{};
    target.details.meetname = meetname;
    target.entry.caption = meetname;
}

} // namespace

std::string race_caption(const Settings& settings, const std::string& racetime, int16_t tot_runners,
                         double top_weight) {
    std::string caption = racetime + " (Runners:" + signed_num_text(tot_runners) + " - Top Weight:";
    if (settings.metricset == 1) {
        caption += signed_num_text(value_of(kilograms_text(top_weight))) + "kg)";
    } else if (settings.poundsonly == 1) {
        caption += signed_num_text(top_weight) + "lb)";
    } else {
        const StonesPounds weight = stones_and_pounds(top_weight);
        caption += signed_num_text(weight.stones) + "st" + signed_num_text(weight.pounds) + "lb)";
    }
    return caption;
}

bool list_is_full(const Model& model) {
    return model.state.next_free > MAX_ENTRIES;
}

void update_scroll_range(const Model& model, EntriesView& view) {
    if (model.state.next_free >= 11)
        view.set_scroll_range(true, 1, static_cast<int16_t>(model.state.next_free - 10));
    else
        view.set_scroll_range(false, 1, 1);
}

void menu_additem(Model& model, EntriesView& view, EntryKind itemtype, const std::string& meetname,
                  const std::optional<std::string>& datecreate) {
    const int16_t p = model.state.next_free;
    if (!is_position(p))
        return; // a full list loses nothing; creating commands refuse before getting here
    Position& target = model.list[p];
    target.entry.kind = itemtype;
    // Races are inserted under their meeting (menu_insertitem), never appended.
    if (itemtype == EntryKind::Meeting)
        set_meeting_details(target, meetname);
    target.entry.datecreate = datecreate.value_or("");
    ++model.state.next_free;
    update_scroll_range(model, view);
    view.menu_redraw();
}

void menu_insertitem(Model& model, EntriesView& view, int16_t itemno, EntryKind itemtype,
                     const std::string& meetname, const std::optional<std::string>& datecreate,
                     const std::string& racetime, int16_t tot_runners, double top_weight) {
    if (!is_position(itemno) || list_is_full(model))
        return;
    clear_selection(model, view);

    Position inserted;
    inserted.entry.kind = itemtype;
    set_race_details(inserted, meetname, racetime, tot_runners, top_weight);
    inserted.entry.caption = race_caption(model.settings, racetime, tot_runners, top_weight);
    inserted.entry.datecreate = datecreate.value_or("");
    inserted.entry.selected = 0;
    make_fresh_race(inserted);

    // Positions after `itemno` move down by one; the one that leaves the table is empty
    // because the list has room.
    for (int i = MAX_ENTRIES; i > itemno + 1; --i)
        model.list[i] = std::move(model.list[i - 1]);
    if (itemno + 1 <= MAX_ENTRIES)
        model.list[itemno + 1] = std::move(inserted);
    if (itemno + 1 <= MAX_ENTRIES)
        model.list[itemno + 1].entry.selected = SELECTED;

    ++model.state.next_free;
    update_scroll_range(model, view);
    view.menu_redraw();
}

void menu_replaceitem(Model& model, EntriesView& view, int16_t itemno, EntryKind itemtype,
                      const std::string& meetname, const std::optional<std::string>& datecreate,
                      const std::string& racetime, int16_t tot_runners, double top_weight) {
    if (!is_position(itemno))
        return;
    Position& target = model.list[itemno];
    target.entry.kind = itemtype;
    if (itemtype == EntryKind::Meeting) {
        set_meeting_details(target, meetname);
    } else if (itemtype == EntryKind::Race) {
        set_race_details(target, meetname, racetime, tot_runners, top_weight);
        target.entry.caption = race_caption(model.settings, racetime, tot_runners, top_weight);
    }
    target.entry.datecreate = datecreate.value_or("");
    view.menu_redraw();
}

void menu_sortitems(Model& model, EntriesView& view, int16_t startno, int16_t endno,
                    int16_t sorttype) {
    if (startno < 1 || endno > MAX_ENTRIES)
        return;
    // The exchange sort swaps equal keys too, so races with the same time reverse their
    // order on every sort; the outcome is part of the program's behaviour.
    for (int i = startno; i <= endno - 1; ++i) {
        for (int j = i + 1; j <= endno; ++j) {
            const double d = race_time_key(model.list[j].details.racetime) -
                             race_time_key(model.list[i].details.racetime);
            const bool exchange = (sorttype == 1 && d <= 0) || (sorttype == 2 && d >= 0);
            if (exchange)
                std::swap(model.list[i], model.list[j]);
        }
    }

    // Keep the selection in view when it moved below the ten visible rows.
    const int16_t s = first_selected(model);
    if (s > model.state.top_row + 9) {
        model.state.top_row = static_cast<int16_t>(s - empty_captions_after(model, s));
        view.set_scroll_value(model.state.top_row);
    }
    view.menu_redraw();
}

void delete_entry(Model& model, EntriesView& view, int16_t position) {
    if (!is_position(position))
        return;
    delete_entries(model, view, position, position);
}

void delete_entries(Model& model, EntriesView& view, int16_t first, int16_t last) {
    if (first < 1 || last > MAX_ENTRIES)
        return;
    auto work = std::make_unique<EntryList>(model.list);
    for (int i = first; i <= last; ++i)
        clear_position((*work)[i]);
    compact_into(model, *work);
    view.menu_redraw();
}

int16_t first_selected(const Model& model) {
    for (int16_t i = 1; i <= MAX_ENTRIES; ++i) {
        if (model.list[i].entry.selected == SELECTED)
            return i;
    }
    return 1;
}

void clear_selection(Model& model, EntriesView& view) {
    view.drop_row_highlights();
    for (int i = 1; i <= MAX_ENTRIES; ++i)
        model.list[i].entry.selected = 0;
}

int16_t empty_captions_after(const Model& model, int16_t position) {
    int16_t count = 0;
    for (int k = position + 1; k <= position + 9; ++k) {
        if (k > MAX_ENTRIES || model.list[k].entry.caption.empty())
            ++count;
    }
    return count;
}

int16_t meeting_above(const Model& model, int16_t position) {
    for (int16_t p = std::min<int16_t>(position, MAX_ENTRIES); p >= 1; --p) {
        if (model.list[p].entry.kind == EntryKind::Meeting)
            return p;
    }
    return 0;
}

std::string meeting_name_of(const Model& model, int16_t race) {
    const int16_t meeting = meeting_above(model, race);
    return meeting != 0 ? model.list[meeting].entry.caption : model.list[race].details.meetname;
}

int16_t races_of_meeting(const Model& model, int16_t meeting) {
    int16_t count = 0;
    for (int p = meeting + 1; p <= MAX_ENTRIES; ++p) {
        const EntryKind kind = model.list[p].entry.kind;
        if (kind == EntryKind::Meeting)
            break;
        if (kind == EntryKind::Race)
            ++count;
    }
    return count;
}

} // namespace gallopex
