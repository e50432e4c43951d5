/*
 * Place labels, the duplicate-place message, and the runner and place counts drawn from a race's
 * runners box.
 */
#include "analysis/places.h"

#include "model/text.h"

namespace gallopex {

const std::array<const char*, PLACES + 1> PLACE_LABELS = {"", "1st", "2nd", "3rd", "4th"};

std::string duplicate_place_text(int16_t placed) {
    return std::string("You have already specified that this horse came ") +
           PLACE_LABELS[static_cast<size_t>(placed)] + ".\nPlease check and re-enter.";
}

int16_t working_runners(std::string_view tot_runners_text) {
    const double runners = round_half_even(value_of(tot_runners_text));
    // The negated test also sends a NaN to 20. A value of 6.5 rounds to 6.
    if (!(runners > 0) || runners >= 21)
        return MAX_RUNNERS;
    return static_cast<int16_t>(runners);
}

// For example, 7 runners open 2 places and 16 runners open 4.
int16_t places_open(int16_t runners) {
    if (runners >= 16)
        return 4;
    if (runners >= 8)
        return 3;
    if (runners >= 5)
        return 2;
    if (runners >= 2)
        return 1;
    return 0;
}

} // namespace gallopex
