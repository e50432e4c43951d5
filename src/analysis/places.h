// The places of a race's result: their labels, how many a race takes, and the message for
// a horse given two places.
#pragma once

#include "model/model.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gallopex {

// Labels of the places, 1..4 (element 0 unused): "1st", "2nd", "3rd", "4th".
extern const std::array<const char*, PLACES + 1> PLACE_LABELS;

// The message for a horse given place k when it already has place `placed` (1..4):
// "You have already specified that this horse came 2nd." and "Please check and re-enter."
// on the next line.
std::string duplicate_place_text(int16_t placed);

// The working number of runners of the race editor: the number in its runners box, or 20
// when that is not above 0 or is 21 or more.
int16_t working_runners(std::string_view tot_runners_text);

// How many places count for N runners: 0 for 1, then 1, 2, 3 or 4 from 2, 5, 8 and 16.
int16_t places_open(int16_t runners);

} // namespace gallopex
