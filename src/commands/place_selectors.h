// The race editor's four place selectors (`actualres`, 1st to 4th) in which the user
// enters the actual result: which horse finished in each place. Kept as plain data that
// the window draws; every change of a selection goes through `select_place`, which
// refuses one horse in two places and stores the place in the race's ActualResults.
#pragma once

#include "analysis/places.h"
#include "model/model.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

inline constexpr const char* SELECT_HORSE = "<Select Horse>";

struct PlaceSelector {
    // Item 0 is "<Select Horse>", item h is "Horse h (name)" for runners 1..N, so an
    // item's index is the horse number it stands for. A stored place naming a horse
    // outside 1..N gets one more item after them (see `update_actuals`).
    std::vector<std::string> items;
    std::vector<int16_t> horses; // the horse number of each item
    bool enabled = false;
    int selected = -1; // index into `items`; -1 when nothing is selected
};

struct PlaceSelectors {
    std::array<PlaceSelector, PLACES + 1> actualres{}; // 1..4, element 0 unused
};

// Refills the four selectors for the runners box text, opens the places that count and
// selects each open place's stored horse (running `select_place` for it).
//
// A stored place may name a horse the list no longer has: the number of runners was
// lowered after the result was entered, or a file says so. That number is kept in the
// model and shown as one extra item after the runners, "Horse 12 (not among the 10
// runners)", selected until the user picks another horse.
void update_actuals(Model& model, PlaceSelectors& selectors, int16_t insertpos,
                    std::string_view tot_runners_text, Platform& platform);

// The selection of selector k (1..4) has changed: refuse a horse already given another
// place (message, then back to "<Select Horse>"), otherwise store it for place k.
void select_place(Model& model, PlaceSelectors& selectors, int16_t insertpos, int16_t k,
                  Platform& platform);

// The user picked item `index` in selector k.
void choose_place(Model& model, PlaceSelectors& selectors, int16_t insertpos, int16_t k, int index,
                  Platform& platform);

} // namespace gallopex
