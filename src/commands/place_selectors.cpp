/*
 * Keeps the race editor's four place selectors in step with the race's stored result.
 * update_actuals rebuilds their items from the runner count and selects each open place's stored
 * horse. choose_place applies the user's pick. Both end in select_place, which refuses a horse
 * already given another place and otherwise writes the place into the race's actuals. Within a
 * selector, `items` and `horses` grow together, one horse number per item.
 */
#include "commands/place_selectors.h"

namespace gallopex {

namespace {

bool is_place(int16_t k) {
    return k >= 1 && k <= PLACES;
}

bool is_race_position(int16_t position) {
    return position >= 1 && position <= MAX_ENTRIES;
}

int16_t selected_horse(const PlaceSelector& selector) {
    // Callers first check that `selected` is a valid index.
    return selector.horses[static_cast<size_t>(selector.selected)];
}

void add_item(PlaceSelector& selector, std::string text, int16_t horse) {
    selector.items.push_back(std::move(text));
    selector.horses.push_back(horse);
}

// The item that stands for `horse`, adding the extra item for a horse outside 1..N.
int item_for(PlaceSelector& selector, int16_t horse, int16_t runners) {
    // Horses 0..N are items 0..N. Example: place 1 storing horse 12 with 10 runners searches items
    // 11 onwards, and adds "Horse 12 (not among the 10 runners)" as item 11 if it is not there
    // yet.
    if (horse >= 0 && horse <= runners)
        return horse;
    for (size_t i = static_cast<size_t>(runners) + 1; i < selector.horses.size(); ++i) {
        if (selector.horses[i] == horse)
            return static_cast<int>(i);
    }
    add_item(selector,
             "Horse " + std::to_string(horse) + " (not among the " + std::to_string(runners) +
                 " runners)",
             horse);
    return static_cast<int>(selector.items.size()) - 1;
}

} // namespace

void update_actuals(Model& model, PlaceSelectors& selectors, int16_t insertpos,
                    std::string_view tot_runners_text, Platform& platform) {
    for (int k = 1; k <= PLACES; ++k) {
        PlaceSelector& selector = selectors.actualres[k];
        // Every selector is reset to just "<Select Horse>", disabled and unselected, even when
        // insertpos turns out to be out of range.
        selector = PlaceSelector{};
        add_item(selector, SELECT_HORSE, 0);
    }
    if (!is_race_position(insertpos))
        return;
    const int16_t runners = working_runners(tot_runners_text);
    const Position& race = model.list[insertpos];
    for (int k = 1; k <= PLACES; ++k) {
        for (int16_t h = 1; h <= runners; ++h)
            add_item(selectors.actualres[k],
                     "Horse " + std::to_string(h) + " (" + race.runners[h].name + ")", h);
    }
    // Only the places_open first places are enabled and selected; the others stay disabled with
    // selected -1.
    const int16_t open = places_open(runners);
    for (int16_t k = 1; k <= open; ++k)
        selectors.actualres[k].enabled = true;
    for (int16_t k = 1; k <= open; ++k) {
        PlaceSelector& selector = selectors.actualres[k];
        selector.selected = item_for(selector, model.list[insertpos].actuals.place[k], runners);
        // While place k is checked, the later places still hold -1 and are skipped. A horse stored
        // twice is therefore caught at the later of its two places, which falls back to "<Select
        // Horse>".
        select_place(model, selectors, insertpos, k, platform);
    }
}

void select_place(Model& model, PlaceSelectors& selectors, int16_t insertpos, int16_t k,
                  Platform& platform) {
    if (!is_place(k) || !is_race_position(insertpos))
        return;
    PlaceSelector& selector = selectors.actualres[k];
    if (selector.selected < 0 || static_cast<size_t>(selector.selected) >= selector.items.size())
        return;
    const int16_t horse = selected_horse(selector);
    for (int16_t i = 1; i <= PLACES; ++i) {
        if (i == k)
            continue;
        const PlaceSelector& other = selectors.actualres[i];
        // Item 0 never counts as a duplicate, so several places can be empty at once; a selector
        // with nothing selected (-1) is skipped.
        if (selector.selected != 0 && other.selected >= 0 && selected_horse(other) == horse) {
            Message message;
            message.icon = MessageIcon::Exclamation;
            message.title = "Actual Results Error";
            message.text = duplicate_place_text(i);
            message.buttons = MessageButtons::Ok;
            platform.show_message(message);
            // Falling back to item 0 and running again stores horse 0 for place k; the second run
            // passes the check because item 0 is exempt.
            selector.selected = 0;
            select_place(model, selectors, insertpos, k, platform);
            return;
        }
    }
    // Horse 0, from "<Select Horse>", clears the place.
    model.list[insertpos].actuals.place[k] = horse;
}

void choose_place(Model& model, PlaceSelectors& selectors, int16_t insertpos, int16_t k, int index,
                  Platform& platform) {
    if (!is_place(k))
        return;
    PlaceSelector& selector = selectors.actualres[k];
    // A pick in a disabled selector, or an index outside its items, is ignored.
    if (!selector.enabled || index < 0 || static_cast<size_t>(index) >= selector.items.size())
        return;
    selector.selected = index;
    select_place(model, selectors, insertpos, k, platform);
}

} // namespace gallopex
