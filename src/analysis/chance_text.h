// The chance model's figures in words, as the model's window and gallopex-cli model both
// write them: what a fit's status means, a calibration band's name, a figure to four
// places, and the checks' verdict in one plain sentence.
#pragma once

#include "analysis/chance_checks.h"
#include "analysis/chance_model.h"

#include <string>

namespace gallopex {

// Why a fit is not an ordinary one; empty for a fit that came out (Fitted).
std::string fit_status_words(FitStatus status);

// "0-5%", "5-10%", ..., "35% and over".
std::string calibration_band_text(const CalibrationBand& band);

// To four decimal places, and "0.0000" (never "-0.0000") for what rounds to nothing.
std::string four_places(double value);

// What the ratings' walk-forward `check` says, in one sentence: that there were too few
// races (no month had `min_races` behind it), that no month could be predicted, how the
// model did where no predicted race has every SP, or whether it beat the market (only where
// its log loss on the same races is lower).
std::string walk_forward_verdict(const WalkForward& check, int min_races = WALK_FORWARD_MIN_RACES);

} // namespace gallopex
