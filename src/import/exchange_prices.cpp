/*
 * Runs read_exchange_file and turns each good row into an exchange PriceRecord for the runner that
 * finder.find returns, or into an unmatched line carrying match_problem's reason. The reader's own
 * row problems go to the same unmatched counter and sink, so `unmatched` also counts unreadable
 * rows. `kept` maps each runner's key to its index in `prices`, so a later row for the same runner
 * replaces the earlier price in place and first-seen order is kept.
 */
#include "import/exchange_prices.h"

#include <map>

namespace gallopex {

ExchangeMatching match_exchange_file(std::FILE* file, const RunnerFinder& finder,
                                     const std::string& source_file,
                                     const ExchangeUnmatchedSink& on_unmatched,
                                     const ExchangeProgress& progress, std::size_t total_bytes) {
    ExchangeMatching matching;
    std::map<RunnerKey, std::size_t> kept; // where each runner's price is in `prices`
    const auto unmatched = [&](int line, const std::string& problem) {
        ++matching.unmatched;
        if (on_unmatched)
            on_unmatched(line, problem);
    };
    matching.reading = read_exchange_file(
        file,
        [&](const ExchangeRow& row) {
            const RunnerFound found =
                finder.find(row.course, row.date, row.minutes, row.horse_name);
            // Anything but a single match, whether none or several, is reported and never guessed.
            if (found.match != RunnerMatch::Found)
                return unmatched(row.line, match_problem(found, row.course, row.date, row.minutes,
                                                         row.horse_name));
            // Counts rows, so when one runner has repeated rows `matched` can exceed
            // prices.size().
            ++matching.matched;
            const RunnerRecord& runner = *found.runner;
            PriceRecord price{runner_key_of(runner),
                              runner.course,
                              row.horse_name,
                              PriceKind::Exchange,
                              row.odds,
                              row.odds_text,
                              SourceLine{source_file, row.line}};
            const auto [at, added] = kept.try_emplace(price.key, matching.prices.size());
            if (added)
                matching.prices.push_back(std::move(price));
            else
                matching.prices[at->second] = std::move(price);
        },
        unmatched, progress, total_bytes);
    // A refusal voids the whole file, so prices already matched are dropped too; the unmatched
    // count and lines already sent stay.
    if (matching.reading.refusal) {
        matching.prices.clear();
        matching.matched = 0;
    }
    return matching;
}

} // namespace gallopex
