/*
 * Validates the texts typed in the race and horse wizards and turns accepted entries into numbers.
 * Each check returns an EntryCheck built by `refused` (message, box to refocus, whether to select
 * its text) or by `accepted` (the value). Weight checks split by units into a kilogram path and an
 * imperial path, which share per-kind messages from `words_for`. Both return the check together
 * with the texts the boxes should show. Weights are read through `weight_box_value` so that a
 * decimal comma works; the other boxes use `value_of` directly.
 */
#include "model/entry_checks.h"

#include "model/text.h"

#include <algorithm>
#include <cmath>

namespace gallopex {

namespace {

const char* const FOURTEEN_POUNDS = "There are only 14 pounds in a stone!";
const char* const CARRIED_ABOVE_TOP =
    "Please make sure that the Weight Carried value is no more than the Top Weight.";

// In every call below, `select` is false when the box was left empty, since there is nothing to
// select, and true when its text is present but wrong.
EntryCheck refused(std::string message, EntryBox box, bool select) {
    EntryCheck check;
    check.message = std::move(message);
    check.focus = box;
    check.select = select;
    return check;
}

// An accepted check carries no message, and its focus and select keep their defaults.
EntryCheck accepted(double value) {
    EntryCheck check;
    check.value = value;
    return check;
}

// A race has at most 20 runner slots, whatever its runners box says.
double capped(double runners_declared) {
    return std::min<double>(runners_declared, MAX_RUNNERS);
}

// The two kinds of weight differ only in their words.
struct WeightWords {
    const char* enter_imperial;
    const char* enter_metric;
    const char* more_than_0;
};

// Only the empty-box texts differ between units: in kilograms a weight carried asks for "a Weight
// Carried", in stones and pounds for "the Weight Carried".
WeightWords words_for(WeightKind kind) {
    if (kind == WeightKind::TopWeight)
        return {"You must enter a Top Weight.", "You must enter a Top Weight.",
                "Please make sure that the Top Weight value is more than 0."};
    return {"You must enter the Weight Carried.", "You must enter a Weight Carried.",
            "Please make sure that the Weight Carried value is more than 0."};
}

WeightEntry check_kilograms(WeightKind kind, const WeightTexts& typed, double top_weight) {
    const WeightWords words = words_for(kind);
    // The kilogram path never rewrites the texts, so the boxes keep what was typed whether the
    // entry passes or not.
    WeightEntry entry{{}, typed};
    if (typed.kilograms.empty()) {
        entry.check = refused(words.enter_metric, EntryBox::Kilograms, false);
        return entry;
    }
    const double kilograms = weight_box_value(typed.kilograms);
    // The lower bound is 1, not 0: 0.5 kg is refused as not more than 0. The top weight is
    // compared through its one-decimal kilogram text read back, so a weight carried equal to what
    // the top weight shows passes.
    if (kilograms < 1)
        entry.check = refused(words.more_than_0, EntryBox::Kilograms, true);
    else if (kind == WeightKind::WeightCarried && kilograms > value_of(kilograms_text(top_weight)))
        entry.check = refused(CARRIED_ABOVE_TOP, EntryBox::Kilograms, true);
    else
        entry.check = accepted(kilograms * POUNDS_PER_KG);
    return entry;
}

WeightEntry check_imperial(WeightKind kind, WeightUnits units, const WeightTexts& typed,
                           double top_weight) {
    const WeightWords words = words_for(kind);
    WeightEntry entry{{}, typed};
    // In pounds only the stones box takes no part: it is switched off and empty.
    if (units == WeightUnits::PoundsOnly)
        entry.shown.stones.clear();
    // This is read from `shown`, not `typed`, so in pounds-only units a stale text in the hidden
    // stones box is ignored.
    const bool stones_given = !entry.shown.stones.empty();
    if (!stones_given && typed.pounds.empty()) {
        // The refocus goes to the first box in use: pounds when stones are hidden, otherwise
        // stones.
        const EntryBox first =
            units == WeightUnits::PoundsOnly ? EntryBox::Pounds : EntryBox::Stones;
        entry.check = refused(words.enter_imperial, first, false);
        return entry;
    }
    const double stones = weight_box_value(entry.shown.stones);
    const double pounds = weight_box_value(typed.pounds);
    // With 14 pounds to a stone, 9 st 7 lb gives 9 × 14 + 7 = 133 lb. Without stones, the pounds
    // stand alone and may exceed 14.
    const double total = stones_given ? stones * POUNDS_PER_STONE + pounds : pounds;
    // Exactly 14 pounds passes and is carried into the stones below; 15 is refused. This limit
    // applies only when stones are given.
    if (stones_given && pounds > POUNDS_PER_STONE) {
        entry.check = refused(FOURTEEN_POUNDS, EntryBox::Pounds, true);
    } else if (stones_given && stones < 1) {
        entry.check = refused(words.more_than_0, EntryBox::Stones, true);
    } else if (total < 1) {
        // Without stones the pounds are the whole weight; with them, negative pounds must
        // not take the weight to nothing or below.
        entry.check = refused(words.more_than_0, EntryBox::Pounds, true);
    } else if (kind == WeightKind::WeightCarried && total > top_weight &&
               total > round_half_even(top_weight)) {
        // Refused only when the weight exceeds both the exact top weight and that weight rounded
        // half to even. For a top weight of 133.5, shown as 134, a carried 134 passes. The focus
        // goes to the leading box.
        entry.check =
            refused(CARRIED_ABOVE_TOP, stones_given ? EntryBox::Stones : EntryBox::Pounds, true);
    } else {
        entry.check = accepted(total);
        // The value stays the same and only the display changes: 9 st 14 lb is accepted as 140 and
        // shown as 10 st 0 lb.
        if (stones_given && pounds == POUNDS_PER_STONE) {
            entry.shown.stones = num_text(stones + 1);
            entry.shown.pounds = "0";
        }
    }
    // A refusal undoes any change to the boxes, including the cleared stones box, so they show
    // exactly what was typed.
    if (!entry.check.accepted())
        entry.shown = typed;
    return entry;
}

} // namespace

// --- The race --------------------------------------------------------------------------

std::string race_time_typed(std::string text) {
    // Every point is replaced: "2.30" becomes "2:30" and "1.2.3" becomes "1:2:3".
    std::replace(text.begin(), text.end(), '.', ':');
    return text;
}

EntryCheck check_race_time(std::string_view text) {
    if (text.empty())
        return refused("You must enter a Race Time.", EntryBox::RaceTime, false);
    const bool digits_and_colons = std::all_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        // In ASCII, the range '0' to ':' is exactly the ten digits followed by the colon.
        return code >= '0' && code <= ':';
    });
    if (!digits_and_colons)
        return refused("The Race Time must only contain the following characters:\n\n1234567890:",
                       EntryBox::RaceTime, true);
    // A lone ":" is caught here, since it both starts and ends with a colon.
    if (text.front() == ':' || text.back() == ':')
        return refused("The first and last characters of the Race Time\nmust be a number.",
                       EntryBox::RaceTime, true);
    return accepted(value_of(text));
}

EntryCheck check_runners(std::string_view text) {
    if (text.empty())
        return refused("You must enter the Number of Runners.", EntryBox::Runners, false);
    const double runners = value_of(text);
    // Fractions are compared as read: 1.5 and 20.5 are refused, while 2.5 passes and comes back
    // unrounded.
    if (runners < 2)
        return refused("The Number of Runners must be more than 1.", EntryBox::Runners, true);
    // The limit in the message is built from MAX_RUNNERS, so the text follows the constant.
    if (runners > MAX_RUNNERS)
        return refused("This version of the software does not support more than\n" +
                           num_text(MAX_RUNNERS) + " runners per race.",
                       EntryBox::Runners, true);
    return accepted(runners);
}

// --- Weights ---------------------------------------------------------------------------

WeightEntry check_weight(WeightKind kind, WeightUnits units, const WeightTexts& typed,
                         double top_weight) {
    // Only Kilograms takes this path; PoundsOnly and StonesPounds both go the imperial way.
    if (units == WeightUnits::Kilograms)
        return check_kilograms(kind, typed, top_weight);
    return check_imperial(kind, units, typed, top_weight);
}

double weight_box_value(std::string_view text) {
    std::string read(text);
    // Every comma becomes a point, so "60,5" reads as 60.5.
    std::replace(read.begin(), read.end(), ',', '.');
    return value_of(read);
}

double weight_in_pounds(WeightUnits units, const WeightTexts& texts) {
    if (units == WeightUnits::Kilograms)
        return weight_box_value(texts.kilograms) * POUNDS_PER_KG;
    const double pounds = weight_box_value(texts.pounds);
    // Unlike check_weight, nothing is refused here: an empty stones box means pounds alone, and
    // zero or negative results come through.
    if (units == WeightUnits::PoundsOnly || texts.stones.empty())
        return pounds;
    return weight_box_value(texts.stones) * POUNDS_PER_STONE + pounds;
}

WeightTexts weight_texts(WeightUnits units, double pounds) {
    switch (units) {
    case WeightUnits::Kilograms:
        return {"", "", kilograms_text(pounds)};
    case WeightUnits::PoundsOnly:
        // The fraction is dropped, not rounded: 133.7 lb shows as 133.
        return {"", num_text(std::trunc(pounds)), ""};
    case WeightUnits::StonesPounds:
        break;
    }
    const StonesPounds shown = stones_and_pounds(pounds);
    return {num_text(shown.stones), num_text(shown.pounds), ""};
}

WeightTexts top_weight_tick_texts(WeightUnits units, double top_weight) {
    switch (units) {
    case WeightUnits::Kilograms:
        return {"", "", kilograms_text(top_weight)};
    case WeightUnits::PoundsOnly:
        // The whole top weight is shown, fraction included, unlike weight_texts, so the tick hands
        // back the race's own figure.
        return {"", num_text(top_weight), ""};
    case WeightUnits::StonesPounds:
        break;
    }
    const StonesPounds shown = stones_and_pounds(top_weight);
    // The stones box takes the first characters of the quotient, as many as the whole
    // stones need (at least two): 133 lb gives "9." and reads as 9.
    const size_t length = std::max<size_t>(2, num_text(shown.stones).size());
    const std::string stones = num_text(round_half_even(top_weight) / POUNDS_PER_STONE);
    return {stones.substr(0, length), num_text(shown.pounds), ""};
}

// --- The runner ------------------------------------------------------------------------

EntryCheck check_horse_number(std::string_view text, double runners_declared) {
    if (text.empty())
        return refused("You must enter the Horse Number.", EntryBox::HorseNumber, false);
    const double number = value_of(text);
    if (number < 1)
        return refused("The Horse Number must be more than 0.", EntryBox::HorseNumber, true);
    // With 8 declared, 9 is refused; with 25 declared, the cap of 20 still refuses 21.
    if (number > capped(runners_declared))
        return refused("The Horse Number must be no more than the Number of Runners Declared.",
                       EntryBox::HorseNumber, true);
    return accepted(number);
}

std::string horse_name_entered(std::string_view text) {
    // Only an empty text becomes NO_NAME; a text of blanks alone is kept as typed.
    return text.empty() ? std::string(NO_NAME) : std::string(text);
}

EntryCheck check_first_form(std::string_view first_box) {
    if (first_box.empty())
        return refused("You must enter at least 1 Form Result.", EntryBox::FirstForm, false);
    // Only emptiness is checked here; the value read has no range.
    return accepted(value_of(first_box));
}

EntryCheck check_age(std::string_view text) {
    if (text.empty())
        return refused("You must enter the Age of the Horse.", EntryBox::Age, false);
    const double age = value_of(text);
    // 1.5 is refused, and there is no upper bound.
    if (age < 2)
        return refused("The minimum Horse Age is 2 years old.", EntryBox::Age, true);
    return accepted(age);
}

EntryCheck check_betting_position(std::string_view text, double runners_declared) {
    if (text.empty())
        return refused("You must enter the Position in Betting of this horse.", EntryBox::Betting,
                       false);
    const double position = value_of(text);
    if (position < 1)
        return refused("The Position in Betting must be more than 0.", EntryBox::Betting, true);
    // The same cap applies as for the horse number, so positions above 20 fail even if more
    // runners are declared.
    if (position > capped(runners_declared))
        return refused(
            "The Position in Betting must be no more than the Number of Runners Declared.",
            EntryBox::Betting, true);
    return accepted(position);
}

} // namespace gallopex
