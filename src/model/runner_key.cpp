/*
 * Turns a race's list position into its RaceKey: the meeting name with blanks dropped and letters
 * lower-cased, the meeting's date as year-month-day, and the race time on the 24-hour clock.
 * race_key draws on meeting_name_of and meeting_above from the entry list and on parse_datecreate.
 * It gives nothing as soon as one part does not read.
 */
#include "model/runner_key.h"

#include "model/entry_list.h"

#include <cstdio>

namespace gallopex {

namespace {

// Latin-1 lower case: A-Z and the capitals from 0xC0 to 0xDE (0xD7 is the multiplication
// sign).
char lower_latin1(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // 0xD7 is skipped because it is a sign and not a capital, and bytes from 0xDF up are left as
    // they are.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<char>(byte + 0x20);
    return c;
}

bool is_decimal_digit(char c) {
    return c >= '0' && c <= '9';
}

// Only one or two digits make a number, so "123" and "" give nothing.
std::optional<int> small_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (!is_decimal_digit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string meeting_key(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (const char c : name) {
        // Blanks of every kind: space, tab and the no-break space of Latin-1.
        if (c == ' ' || c == '\t' || c == '\xA0')
            continue;
        key.push_back(lower_latin1(c));
    }
    return key;
}

std::optional<int> race_minutes(std::string_view racetime) {
    std::string_view hours_text;
    std::string_view minutes_text = "0";
    const std::size_t separator = racetime.find_first_of(":.");
    if (separator != std::string_view::npos) {
        hours_text = racetime.substr(0, separator);
        minutes_text = racetime.substr(separator + 1);
        // With a separator, the minutes must be exactly two digits: "4:5" and "4:105" give
        // nothing.
        if (minutes_text.size() != 2)
            return std::nullopt;
    } else if (racetime.size() <= 2) {
        hours_text = racetime;
    } else if (racetime.size() <= 4) {
        // Without a separator, the last two digits are the minutes: "410" is 4 and 10, and "1630"
        // is 16 and 30.
        hours_text = racetime.substr(0, racetime.size() - 2);
        minutes_text = racetime.substr(racetime.size() - 2);
    } else {
        return std::nullopt;
    }
    const std::optional<int> hours = small_number(hours_text);
    const std::optional<int> minutes = small_number(minutes_text);
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    // Hours 0, 11, 12 and 13..23 stay as they are; "4:10" becomes 16*60+10 = 970.
    const int on_24_hour_clock = *hours >= 1 && *hours <= 10 ? *hours + 12 : *hours;
    return on_24_hour_clock * 60 + *minutes;
}

std::string clock_text(int minutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 100, minutes % 60);
    return text;
}

std::string date_key(const Date& date) {
    char text[32];
    // The moduli keep each field within its printed width.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100,
                  date.day % 100);
    return text;
}

std::optional<Date> meeting_date(const Model& model, int16_t position) {
    if (position < 1 || position > MAX_ENTRIES)
        return std::nullopt;
    const int16_t meeting = meeting_above(model, position);
    // A meeting date that does not read falls through to the race's own datecreate.
    if (meeting != 0)
        if (std::optional<Date> date = parse_datecreate(model.list[meeting].entry.datecreate))
            return date;
    return parse_datecreate(model.list[position].entry.datecreate);
}

std::optional<RaceKey> race_key(const Model& model, int16_t position) {
    if (position < 1 || position > MAX_ENTRIES)
        return std::nullopt;
    const Position& race = model.list[position];
    if (race.entry.kind != EntryKind::Race)
        return std::nullopt;
    RaceKey key;
    key.meeting = meeting_key(meeting_name_of(model, position));
    if (key.meeting.empty())
        return std::nullopt;
    const std::optional<Date> date = meeting_date(model, position);
    const std::optional<int> minutes = race_minutes(race.details.racetime);
    // A race whose date or time does not read has no key, and so it cannot be matched outside its
    // file.
    if (!date || !minutes)
        return std::nullopt;
    key.date = date_key(*date);
    key.time = clock_text(*minutes);
    return key;
}

} // namespace gallopex
