/*
 * Turns fit statuses, calibration bands, figures and the walk-forward check into the words the
 * model's output shows. walk_forward_verdict picks one of six sentences: too little history, no
 * finite fit, no race with every SP, the model beating the market, the market beating the model,
 * or neither.
 */
#include "analysis/chance_text.h"

#include "analysis/chance_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gallopex {

namespace {

std::string chance_formatted(const char* format, double value) {
    char text[64];
    // At most 63 characters and the terminator are written; longer text is cut off.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string races_in_words(int races) {
    return std::to_string(races) + (races == 1 ? " race" : " races");
}

} // namespace

std::string fit_status_words(FitStatus status) {
    switch (status) {
    case FitStatus::Fitted:
        return "";
    case FitStatus::NoRaces:
        return "no race to fit on";
    case FitStatus::NoInformation:
        return "the races cannot tell the runners apart";
    case FitStatus::Unbounded:
        return "the winner was always at the very top (or bottom): no finite fit";
    }
    return "";
}

std::string calibration_band_text(const CalibrationBand& band) {
    // Example: a band from 0.05 to 0.10 reads "5-10%"; one from 0.35 whose upper end is 1 or more
    // reads "35% and over".
    return chance_formatted("%.0f", band.from * 100) +
           (band.to < 1 ? "-" + chance_formatted("%.0f%%", band.to * 100) : "% and over");
}

std::string four_places(double value) {
    // A magnitude below 0.00005 would print as 0.0000 or -0.0000, so it is replaced by 0.
    return chance_formatted("%.4f", std::abs(value) < 0.00005 ? 0.0 : value);
}

std::string walk_forward_verdict(const WalkForward& check, int min_races) {
    const PredictionFigures& f = check.figures;
    // When nothing was predicted, the months separate a lack of history from fits that all came
    // out without a finite value.
    if (f.races == 0) {
        const bool enough_behind =
            std::any_of(check.months.begin(), check.months.end(),
                        [&](const MonthCheck& month) { return month.races_behind >= min_races; });
        if (!enough_behind)
            return "Too few races to check the model: no month had " + std::to_string(min_races) +
                   " races behind it to be predicted from.";
        return "No month could be predicted: the fit on the months before it had the winner "
               "always at the very top (or bottom), and no finite fit.";
    }
    const std::optional<bool> beats = beats_market(f);
    if (!beats)
        return "On the " + races_in_words(f.races) + " predicted the model's log loss is " +
               four_places(f.log_loss) +
               " (the plain chance of 1 / runners: " + four_places(f.uniform_log_loss) +
               "); none of them has every runner's SP, so the market cannot be set beside it.";
    const std::string where =
        "on the " + races_in_words(f.priced_races) + " predicted with every SP ";
    const std::string model = four_places(*f.log_loss_when_priced);
    const std::string market = four_places(*f.market_log_loss);
    if (*beats)
        return "The model beats the market: " + where + "its log loss is " + model +
               ", lower than the market's " + market + ".";
    // beats_market said no, so the model's log loss is not the lower one here; a strictly higher
    // one means the market wins, and otherwise the sentence reports the two as the same.
    if (*f.log_loss_when_priced > *f.market_log_loss)
        return "The market beats the model: " + where + "the market's log loss is " + market +
               ", lower than the model's " + model + ".";
    return "The model does not beat the market: " + where + "its log loss is the market's, " +
           market + ".";
}

} // namespace gallopex
