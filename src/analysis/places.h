// The race editor's four place selectors (`actualres`, 1st to 4th) in which the user
// enters the actual result: which horse finished in each place. Kept as plain data that
// the window draws; every change of a selection goes through `select_place`, which
// refuses one horse in two places and stores the place in the race's ActualResults.
#pragma once

#include "model/model.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

inline constexpr const char* SELECT_HORSE = "<Select Horse>";

// Labels of the places, 1..4 (element 0 unused): "1st", "2nd", "3rd", "4th".
extern const std::array<const char*, PLACES + 1> PLACE_LABELS;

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

// The message for a horse given place k when it already has place `placed` (1..4):
// "You have already specified that this horse came 2nd." and "Please check and re-enter."
// on the next line.
std::string duplicate_place_text(int16_t placed);

// The working number of runners of the race editor: the number in its runners box, or 20
// when that is not above 0 or is 21 or more.
int16_t working_runners(std::string_view tot_runners_text);

// How many places count for N runners: 0 for 1, then 1, 2, 3 or 4 from 2, 5, 8 and 16.
int16_t places_open(int16_t runners);

// Refills the four selectors for the runners box text, opens the places that count and
// selects each open place's stored horse (running `select_place` for it).
//
// A stored place may name a horse the list no longer has: the number of runners was
// lowered after the result was entered, or a file says so. That number is kept in the
// model and shown as one extra item after the runners, "Horse 12 (not among the 10
// runners)", selected until the user picks another horse.
void update_actuals(Model& model, PlaceSelectors& selectors, int16_t insertpos,
                    std::string_view tot_runners_text, Platform& platform);

// The user picked item `index` in selector k.
void choose_place(Model& model, PlaceSelectors& selectors, int16_t insertpos, int16_t k, int index,
                  Platform& platform);

} // namespace gallopex
