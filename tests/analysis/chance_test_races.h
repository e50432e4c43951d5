// Races for the chance model's tests, written as the ratings and the winner.
#pragma once

#include "analysis/chance_races.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace gallopex::testing {

inline Date day_of(int year, int month, int day = 1) {
    return Date{year, month, day};
}

// A race of runners rated `ratings`, won by the runner at `winner` (none when out of
// range), priced `sps` when given (one per runner; 0 for a runner without an SP).
inline ChanceRace chance_race(std::optional<Date> date, std::vector<int> ratings,
                              std::size_t winner, std::vector<double> sps = {}) {
    ChanceRace race;
    race.date = date;
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        ChanceRunner runner;
        runner.rating = static_cast<int16_t>(ratings[i]);
        runner.won = i == winner;
        if (i < sps.size() && sps[i] > 0)
            runner.sp = sps[i];
        race.runners.push_back(runner);
    }
    return race;
}

// `count` copies of a race, appended to `races`.
inline void add_races(std::vector<ChanceRace>& races, int count, const ChanceRace& race) {
    for (int i = 0; i < count; ++i)
        races.push_back(race);
}

} // namespace gallopex::testing
