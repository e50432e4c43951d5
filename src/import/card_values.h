// The values of a card as newspapers and spreadsheets print them, read into the texts the
// wizards' boxes would hold: race times, dates, weights in their several forms, odds,
// and form figures.
#pragma once

#include "model/entry_checks.h"
#include "model/text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gallopex {

// A newspaper's 5.30 is the program's 5:30, as the add-race wizard turns it while typing.
std::string card_race_time(std::string_view text);

// 2026-12-16, 16/12/2026 (day first, as British cards print it), 16 Dec 2026 or
// 16 Dec, 2026 (month names in full or cut to three letters, any case). Nothing when the
// text is none of these or names no day of the calendar.
std::optional<Date> card_date(std::string_view text);

// A meeting's name as the card writes it, on one line; nothing, and the message why in
// `problem`, when it is missing, too long (over 50 characters) or holds a control
// character.
std::optional<std::string> card_meeting_name(std::string_view written, std::string& problem);

// The creation-date text ("16 Dec, 2026") of a date the card writes; nothing, and the
// message why in `problem`, when it is not a date.
std::optional<std::string> card_datecreate(std::string_view written, std::string& problem);

// A weight as the wizards' boxes would take it, in the units it is written in: stones
// and pounds (the stones box filled), pounds alone (the stones box empty), or kilograms.
struct CardWeight {
    WeightUnits units = WeightUnits::PoundsOnly;
    WeightTexts texts;
};

enum class WeightColumn { Written, Pounds, Kilograms };

// "9-7", "9st 7lb", "9st7", "9st" -> stones and pounds; "133" or "133lb" -> pounds;
// "60.5kg" -> kilograms. In a pounds column a bare number is pounds, in a kilograms
// column kilograms. Nothing when the text is not a weight.
std::optional<CardWeight> card_weight(std::string_view text, WeightColumn column);

// Odds as a fraction: 5/2 is (5, 2), evens (1, 1), decimal 3.50 is 2.5/1.
struct Price {
    int64_t numerator = 0;
    int64_t denominator = 1;
};

// "5/2", "5-2", "evens", "evs", "Evs", a bare whole number n (n/1), decimal "3.50"; a
// favourite's mark after the price ("5/2F", "9/4JF", "EvensCF") is passed over.
std::optional<Price> card_price(std::string_view text);

// True when `a` is a strictly shorter price than `b` (fewer pounds won per pound staked).
bool shorter_price(const Price& a, const Price& b);

// The printed form ("1-2P34", "3211/4", "0-F1") as the wizard's form boxes take it: every
// character that is not a digit or a letter dropped, the last six kept, one per box.
std::string card_form_figures(std::string_view text);

// A value quoted in a message, cut short when it is long: "9-7x", "ABCDEFGHIJKLMNOPQRST...".
std::string quoted_value(std::string_view text);
// The same without the quotes: "ABCDEFGHIJKLMNOPQRST...".
std::string shortened(std::string_view text);

// As quoted_value, for a value in UTF-8: cut between characters.
std::string quoted_written(std::string_view utf8);

} // namespace gallopex
