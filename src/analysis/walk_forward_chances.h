// Each race's chances as the walk-forward predicted them: from the fit on the races of the
// months before its own, never on its month or a later one. What the back-tester judges
// value by, so that no race is judged by a model that has seen it.
#pragma once

#include "analysis/chance_checks.h"

#include <optional>
#include <span>
#include <vector>

namespace gallopex {

// For each of `races` (in their order), the beta of the ratings' fit on every usable race
// of the earlier months: the beta of its month's check in `walk_forward`
// (walk_forward_ratings of the same races and minimum). Nothing for a race that was not to
// be predicted: undated, or with fewer than `min_races` usable races in earlier months, or
// an unbounded fit on them. A month with no usable race of its own stands on the same
// races as the next month that has one, or, after the last, on every dated usable race.
std::vector<std::optional<double>> walk_forward_betas(std::span<const ChanceRace> races,
                                                      const WalkForward& walk_forward,
                                                      int min_races = WALK_FORWARD_MIN_RACES);

} // namespace gallopex
