// Three days of races whose season figures are worked out by hand in the tests: the
// core's figures (season_test.cpp) and what gallopex-cli season prints of them.
#pragma once

#include "model/model.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gallopex::testing {

struct RaceFigures {
    const char* time;
    int16_t runners;
    std::vector<int16_t> ratings; // of horses 1, 2, ...; 0 = not rated
    int16_t winner;               // 0 = not entered
};

std::unique_ptr<Model> empty_model();
void add_meeting(Model& model, const std::string& name, const std::string& date);
// A race under the last meeting, created the same day. Every rated runner has entered
// data and stands in the betting at its own horse number.
void add_race(Model& model, const RaceFigures& figures);

// 5 Jan 2025, Ascot:
//   2:00, 8 runners, rated 40 50 50 50: ranked 2, 3, 4, 1 (the exchange sort's order of
//         equal ratings); horse 4 won, so rank 3 won. Top rated 2 lost, lead 0; two-point
//         bet on 2 and 3: 0 points on the winner, 4 on losers.
//   2:30, 10 runners, rated 40 40 55: ranked 3, 2, 1 (not 3, 1, 2); horse 2 won: rank 2.
//         Top rated 3 lost, lead 15; two-point bet on 3 and 2: 2 on the winner, 2 on losers.
//   3:00, 12 runners, rated 100 80; horse 5, not rated, won. Top rated 1 lost, lead 20;
//         two-point bet on 1 and 2: 0 and 4.
//   3:30, 6 runners, rated 200: no winner entered; not counted.
//   4:00, 6 runners, none rated; horse 1 won: not counted.
std::unique_ptr<Model> first_day();

// 3 Feb 2025, "ascot " (the same course, typed differently) before York:
//   1:45, 16 runners, rated 300 180 170 160 150 140 130; horse 7 won: rank 7, "6 or
//         worse". Top rated 1 lost, lead 120: a four-point bet on it, 0 and 4.
//   York 2:15, 5 runners, only horse 3 rated, 90; it won. Lead 90 (the empty second counts
//         0): a two-point bet on horse 3 alone, 2 on the winner and 0 on losers.
std::unique_ptr<Model> second_day();

// 1 Mar 2025, Kempton:
//   5:30, 20 runners, rated 150 100; horse 1 won. Lead 50: two-point bet on 1 and 2, 2 and 2.
std::unique_ptr<Model> third_day();

} // namespace gallopex::testing
