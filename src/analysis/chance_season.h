// The races of a season as the chance model sees them, taken from the races the money
// figures read (the saved evenings with the book's prices and outcomes), so that the model,
// the money and the back-tester stand on one reading of the evenings.
#pragma once

#include "analysis/chance_races.h"
#include "analysis/money_figures.h"

#include <cstdint>
#include <vector>

namespace gallopex {

// The race's runners that take part: rated (the race editor's ranking, in its order) and
// not withdrawn (a non-runner, or a runner of a void race, did not run). Each with its SP
// from the book and whether it won; the race's date from its running order.
ChanceRace chance_race_of(const MoneyRace& race);

// The horse numbers of chance_race_of(race)'s runners, in the same order.
std::vector<int16_t> chance_horses_of(const MoneyRace& race);

// chance_race_of each race, in the same order.
std::vector<ChanceRace> chance_races_of(const std::vector<MoneyRace>& races);

} // namespace gallopex
