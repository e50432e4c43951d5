// How a runner of a saved evening is found again outside its database file: by its
// meeting, the meeting's date, the race's time and its horse number, the things the user
// sees on every card. Prices, outcomes and bets are kept under this key, so that the
// evenings of a season and what is known about their runners travel separately and still
// meet.
#pragma once

#include "model/model.h"
#include "model/text.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gallopex {

struct RaceKey {
    std::string meeting; // meeting_key of the meeting's name
    std::string date;    // "2026-12-16": the meeting's creation date
    std::string time;    // "16:10": the race time on the 24-hour clock

    auto operator<=>(const RaceKey&) const = default;
};

struct RunnerKey {
    RaceKey race;
    int16_t horseno = 0;

    auto operator<=>(const RunnerKey&) const = default;
};

// A meeting's name with case and blanks ignored: "Market Rasen" and "market  rasen" are
// one meeting. Letters of Latin-1 count as letters ("Évry" is "évry").
std::string meeting_key(std::string_view name);

// A race time as minutes after midnight on the 24-hour clock. Cards print afternoon and
// evening races on the 12-hour clock and racing runs from late morning to night, so 1:00
// to 10:59 are afternoon or evening (4:10 is 16:10), 11:00 to 12:59 are as written, and a
// time already on the 24-hour clock (17:30) stays. "4:10", "4.10", "16:10", "4" and "410"
// are read; anything else (minutes past 59, hours past 23, letters) is no time.
std::optional<int> race_minutes(std::string_view racetime);

// "16:10" for 970 minutes.
std::string clock_text(int minutes);

// "2026-12-16".
std::string date_key(const Date& date);

// The date of the evening the race at `position` belongs to: its meeting's creation date,
// or the race's own when the meeting's does not read as a date or there is no meeting
// above it.
std::optional<Date> meeting_date(const Model& model, int16_t position);

// The key of the race at `position`: its meeting's name (meeting_name_of), meeting_date
// and its time. Nothing for a position that is not a race,
// or whose meeting name is blank, date or time does not read.
std::optional<RaceKey> race_key(const Model& model, int16_t position);

} // namespace gallopex
