// The exchange's daily file of starting prices, as it is published: one row per runner
// of every race of the day, under a header naming its columns (any case; `_`, `-` and
// blanks in the names do not matter):
//
//   EVENT_ID,MENU_HINT,EVENT_NAME,EVENT_DT,SELECTION_ID,SELECTION_NAME,WIN_LOSE,BSP,...
//   1234567,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,987654,Desert Orchid,1,4.2,...
//
// `menu_hint` names the meeting and its day, `event_dt` the race's date and time on the
// 24-hour clock, `bsp` the exchange's starting price in decimal odds. A month's files run
// to tens of megabytes: the file is read a slice at a time, never whole, and every row
// keeps its line number.
//
// The rows' texts are Latin-1, as the database's; the problems and refusals are text for
// people in UTF-8, as the import's messages are, quoting the file's values as written.
#pragma once

#include "model/text.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gallopex {

// Far more than a month of every race the exchange prices.
inline constexpr std::size_t EXCHANGE_MAX_BYTES = 256 * 1024 * 1024;
// No runner's row comes near this.
inline constexpr std::size_t EXCHANGE_MAX_ROW_BYTES = 64 * 1024;

struct ExchangeRow {
    int line = 0;           // where the row begins, from 1
    std::string course;     // menu_hint without its day: "Kempton"
    Date date;              // of event_dt
    int minutes = 0;        // of event_dt, after midnight on the 24-hour clock
    std::string horse_name; // selection_name, Latin-1
    double odds = 0;        // bsp: decimal, stake included
    std::string odds_text;  // bsp as written
    std::string event_id;   // these three when the file has them
    std::string selection_id;
    std::string event_name;
    int win_lose = -1; // 1 won, 0 lost, -1 not given
};

struct ExchangeReading {
    // Set when the file cannot be read as an exchange file (not text, no such columns,
    // too large, a read error, cancelled): nothing read from it may be used, rows already
    // handed over included.
    std::optional<std::string> refusal;
    bool cancelled = false;
    int rows = 0;         // handed over
    int problem_rows = 0; // left out, each with its problem
    // Rows of place markets ("To Be Placed"), left out without a word: only win prices
    // are starting prices of a race.
    int place_rows = 0;
};

using ExchangeRowSink = std::function<void(const ExchangeRow& row)>;
using ExchangeProblemSink = std::function<void(int line, const std::string& problem)>;
// Bytes read so far and `total_bytes` (0 when not known); returning false stops the reading.
using ExchangeProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Reads `file` to its end, handing over each good row and each row's problem in file
// order. Memory stays within a few megabytes whatever the size of the file.
ExchangeReading read_exchange_file(std::FILE* file, const ExchangeRowSink& on_row,
                                   const ExchangeProblemSink& on_problem,
                                   const ExchangeProgress& progress = {},
                                   std::size_t total_bytes = 0);

// The meeting of a `menu_hint`: "Kempton 16th Dec" is "Kempton", "GB / Ascot 5th Jan"
// "Ascot"; a hint without a day is taken whole.
std::string exchange_course(std::string_view menu_hint);

struct ExchangeTime {
    Date date;
    int minutes = 0;
};

// "16-12-2026 16:10" (also with "/" or seconds, or as 2026-12-16 16:10); nothing when it
// names no day of the calendar or no time of day.
std::optional<ExchangeTime> exchange_time(std::string_view event_dt);

} // namespace gallopex
