// Runs the chance model's fits and checks on races read from a text file and prints every
// figure at full precision, for tools/check_chance_fit.py to compare with its own.
//
//   chance_fit_tool RACES.txt
//
// One race a line: its date (YYYY-MM-DD, or - for none), then its rated runners as
// RATING:WON:SP, WON 1 for the winner and 0 otherwise, SP decimal odds or - for none.
// Prints lines of NAME KEY=VALUE...; exits 1 on a line it cannot read.
#include "analysis/chance_checks.h"
#include "analysis/chance_model.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace gallopex;

namespace {

bool read_race(const std::string& line, ChanceRace& race) {
    std::istringstream in(line);
    std::string date;
    if (!(in >> date))
        return false;
    if (date != "-") {
        Date day;
        if (std::sscanf(date.c_str(), "%d-%d-%d", &day.year, &day.month, &day.day) != 3)
            return false;
        race.date = day;
    }
    std::string field;
    while (in >> field) {
        int rating = 0;
        int won = 0;
        char sp[64] = {};
        if (std::sscanf(field.c_str(), "%d:%d:%63s", &rating, &won, sp) != 3)
            return false;
        ChanceRunner runner;
        runner.rating = static_cast<int16_t>(rating);
        runner.won = won == 1;
        if (std::string(sp) != "-")
            runner.sp = std::stod(sp);
        race.runners.push_back(runner);
    }
    return true;
}

void print_figures(const char* name, const WalkForward& check) {
    const PredictionFigures& f = check.figures;
    std::printf("%s races=%d log_loss=%.17g brier=%.17g uniform_log_loss=%.17g "
                "priced_races=%d not_predicted=%d undated=%d",
                name, f.races, f.log_loss, f.brier, f.uniform_log_loss, f.priced_races,
                check.not_predicted, check.undated);
    if (f.market_log_loss)
        std::printf(" market_log_loss=%.17g log_loss_when_priced=%.17g", *f.market_log_loss,
                    *f.log_loss_when_priced);
    std::printf("\n");
    for (const MonthCheck& month : check.months)
        std::printf("%s_month year=%d month=%d races=%d behind=%d status=%s predicted=%d "
                    "beta=%.17g beta_market=%.17g\n",
                    name, month.year, month.month, month.races, month.races_behind,
                    fit_status_name(month.status), month.predicted ? 1 : 0, month.beta,
                    month.beta_market);
    for (const CalibrationBand& band : f.calibration)
        std::printf("%s_band from=%.17g to=%.17g runners=%d expected=%.17g wins=%d low=%.17g "
                    "high=%.17g\n",
                    name, band.from, band.to, band.runners, band.expected, band.wins,
                    band.interval.low, band.interval.high);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: chance_fit_tool RACES.txt\n");
        return 64;
    }
    std::ifstream file(argv[1]);
    if (!file) {
        std::fprintf(stderr, "chance_fit_tool: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<ChanceRace> races;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty())
            continue;
        ChanceRace race;
        if (!read_race(line, race)) {
            std::fprintf(stderr, "chance_fit_tool: line %d: not a race\n", number);
            return 1;
        }
        races.push_back(std::move(race));
    }

    // The fit alone, and with the walk-forward as the program runs them together.
    const RatingFit alone = fit_ratings(races);
    const RatingChecks checks = check_ratings(races);
    for (const auto& [name, fit] :
         {std::pair{"ratings_alone", alone}, std::pair{"ratings", checks.fit}})
        std::printf("%s status=%s beta=%.17g races=%d log_loss=%.17g\n", name,
                    fit_status_name(fit.status), fit.beta, fit.races, fit.log_loss);
    const MarketFit market = fit_with_market(races);
    std::printf("market status=%s beta_rating=%.17g beta_market=%.17g races=%d log_loss=%.17g\n",
                fit_status_name(market.status), market.beta_rating, market.beta_market,
                market.races, market.log_loss);
    print_figures("walk_forward", checks.walk_forward);
    print_figures("market_walk_forward", walk_forward_market(races));
    return 0;
}
