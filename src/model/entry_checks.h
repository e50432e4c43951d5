// The checks the add-race wizard and the horse wizard make of what the user typed, and the
// conversions that go with them: the race time, the number of runners, a weight in the
// user's units (the top weight, the weight carried), the horse number, the form, the age
// and the position in the betting.
//
// Every check takes the texts of the boxes as they stand, so that anything that reads race
// cards (a wizard, an importer) judges an entry the same way. A refused entry comes back
// with the wizard's message, the box the keyboard goes back to and whether its whole text
// is selected; an accepted one with the value it gives.
#pragma once

#include "model/model.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gallopex {

// The boxes of the two wizards that a refusal sends the keyboard back to.
enum class EntryBox {
    RaceTime,
    Runners,
    Stones,
    Pounds,
    Kilograms,
    HorseNumber,
    FirstForm,
    Age,
    Betting,
};

struct EntryCheck {
    std::optional<std::string> message; // the "Wizard Error" text; none when accepted
    EntryBox focus = EntryBox::RaceTime;
    bool select = false; // the box's whole text selected as it gets the keyboard
    double value = 0;    // what an accepted entry gives (a weight in pounds)

    bool accepted() const { return !message.has_value(); }
};

// --- The race --------------------------------------------------------------------------

// A newspaper's 2.30 is the program's 2:30: every "." becomes ":", as the user types.
std::string race_time_typed(std::string text);

// The race-time boxes (the add-race wizard's and the race editor's) take at most this many
// characters, a text box's usual limit; a race card is held to the same.
inline constexpr std::size_t RACE_TIME_LENGTH = 32767;

// Digits and ":" only, not starting or ending with ":". Nothing else about the form of the
// time is checked: 230, 2:3 and 1:2:3 pass.
EntryCheck check_race_time(std::string_view text);

// 2 to 20 runners; the value is the number read (round it to store it).
EntryCheck check_runners(std::string_view text);

// --- Weights ---------------------------------------------------------------------------

// The texts of a window's weight boxes; only those of the user's units take part.
struct WeightTexts {
    std::string stones;
    std::string pounds;
    std::string kilograms;

    bool operator==(const WeightTexts&) const = default;
};

enum class WeightKind { TopWeight, WeightCarried };

struct WeightEntry {
    EntryCheck check; // value: the weight in pounds
    // The boxes once the entry is accepted: 9 st 14 lb carries to 10 st 0 lb. A refused
    // entry keeps the texts as typed.
    WeightTexts shown;
};

// Checks a top weight or a weight carried typed in `units` and converts it to pounds.
// Stones and pounds: an empty stones box means the pounds are the whole weight; a full
// stone of pounds carries into the stones. A weight carried may not be above the race's
// `top_weight` (pounds) as the user sees it: neither as given nor in whole pounds (what
// stones and pounds show), or in kilograms to one decimal. So the horse wizard's "Top
// Weight" tick always gives a weight that passes. `top_weight` plays no part in checking
// a top weight itself.
WeightEntry check_weight(WeightKind kind, WeightUnits units, const WeightTexts& typed,
                         double top_weight = 0);

// The number in a weight box. A decimal comma is a decimal point (60,5 kg is 60.5 kg);
// otherwise read as every box is, leniently.
double weight_box_value(std::string_view text);

// The weight in pounds that the boxes give, unchecked.
double weight_in_pounds(WeightUnits units, const WeightTexts& texts);

// The boxes showing a weight held in pounds: the whole pounds in stones and pounds, the
// whole part of the pounds, or kilograms in the "###.0" pattern.
WeightTexts weight_texts(WeightUnits units, double pounds);

// What the horse wizard's "Top Weight" tick fills in: the race's top weight as the boxes
// of `units` take it.
WeightTexts top_weight_tick_texts(WeightUnits units, double top_weight);

// --- The runner ------------------------------------------------------------------------

// The horse number: 1 up to the runners declared (at most 20, the slots a race has).
EntryCheck check_horse_number(std::string_view text, double runners_declared);

// The name stored for a runner: as typed, or "<No Name>" when left empty.
std::string horse_name_entered(std::string_view text);

// At least the first form result; the others may stay empty.
EntryCheck check_first_form(std::string_view first_box);

// At least 2 years old.
EntryCheck check_age(std::string_view text);

// 1 up to the runners declared (at most 20).
EntryCheck check_betting_position(std::string_view text, double runners_declared);

} // namespace gallopex
