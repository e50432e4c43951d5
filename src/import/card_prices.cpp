/*
 * Turns an import plan into forecast price records. It returns nothing unless the plan can import;
 * otherwise each race gets one key from its meeting, date and time, and each of its rows with
 * readable fractional odds and a horse number in range becomes a record.
 */
#include "import/card_prices.h"

#include "import/price_text.h"
#include "model/runner_key.h"
#include "model/text.h"

namespace gallopex {

std::vector<PriceRecord> card_forecast_prices(const CardPlan& plan,
                                              const std::string& source_file) {
    std::vector<PriceRecord> prices;
    if (!plan.can_import())
        return prices;
    for (const CardMeeting& meeting : plan.meetings) {
        const std::optional<Date> date = parse_datecreate(meeting.datecreate);
        for (const CardRace& race : meeting.races) {
            const std::optional<int> minutes = race_minutes(race.racetime);
            // A race whose meeting date or start time does not parse has no key, so none of its
            // rows give a price.
            if (!date || !minutes)
                continue;
            const RaceKey key{meeting_key(meeting.name), date_key(*date), clock_text(*minutes)};
            for (const std::size_t index : race.rows) {
                // `race.rows` holds indexes into `plan.rows`, not the rows themselves.
                const CardRow& row = plan.rows[index];
                const std::optional<double> odds =
                    decimal_odds(row.odds, PriceNotation::Fractional);
                // Rows whose odds do not read, or whose horse number falls outside 1 to
                // MAX_RUNNERS, are passed over rather than refused.
                if (!odds || row.runner.horseno < 1 || row.runner.horseno > MAX_RUNNERS)
                    continue;
                prices.push_back(PriceRecord{RunnerKey{key, row.runner.horseno}, meeting.name,
                                             row.runner.name, PriceKind::Forecast, *odds, row.odds,
                                             SourceLine{source_file, row.line}});
            }
        }
    }
    return prices;
}

} // namespace gallopex
