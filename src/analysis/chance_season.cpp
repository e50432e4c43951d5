/*
 * Converts the money figures' races into the chance model's records. Only ranked horses with a
 * nonzero rating are kept, and only if their outcome does not void bets, in the race's ranking
 * order. chance_race_of and chance_horses_of walk the same filter, so the i-th runner of one
 * matches the i-th horse number of the other.
 */
#include "analysis/chance_season.h"

namespace gallopex {

namespace {

bool takes_part(const MoneyRace& race, int16_t horse) {
    const std::optional<OutcomeCode>& outcome = race.runners[horse].outcome;
    return !(outcome && voids_bets(*outcome));
}

// Calls `visit` with the horse number of each runner that takes part, in ranking order.
template <class Visit> void each_runner(const MoneyRace& race, Visit visit) {
    // Horse numbers outside 1..MAX_RUNNERS are skipped before they are used to index race.runners.
    for (int item = 1; item <= MAX_RUNNERS; ++item) {
        const PredictionItem& ranked = race.ranking[item];
        if (ranked.horseno >= 1 && ranked.horseno <= MAX_RUNNERS && ranked.rating != 0 &&
            takes_part(race, ranked.horseno))
            visit(ranked);
    }
}

std::optional<Date> date_of(int day) {
    if (day <= 0)
        return std::nullopt;
    // The day is packed as year times 10000, plus month times 100, plus day.
    return Date{day / 10000, day / 100 % 100, day % 100};
}

} // namespace

ChanceRace chance_race_of(const MoneyRace& race) {
    ChanceRace chance;
    chance.date = date_of(race.when.day);
    // A season's races are many: each takes the room it needs at once.
    std::size_t runners = 0;
    each_runner(race, [&](const PredictionItem&) { ++runners; });
    chance.runners.reserve(runners);
    each_runner(race, [&](const PredictionItem& ranked) {
        ChanceRunner runner;
        runner.rating = ranked.rating;
        runner.won = race.winner == ranked.horseno;
        const double sp = race.runners[ranked.horseno].sp;
        // An SP of 0 or below stays absent.
        if (sp > 0)
            runner.sp = sp;
        chance.runners.push_back(runner);
    });
    return chance;
}

std::vector<int16_t> chance_horses_of(const MoneyRace& race) {
    std::vector<int16_t> horses;
    each_runner(race, [&](const PredictionItem& ranked) { horses.push_back(ranked.horseno); });
    return horses;
}

std::vector<ChanceRace> chance_races_of(const std::vector<MoneyRace>& races) {
    std::vector<ChanceRace> chances;
    chances.reserve(races.size());
    for (const MoneyRace& race : races)
        chances.push_back(chance_race_of(race));
    return chances;
}

} // namespace gallopex
