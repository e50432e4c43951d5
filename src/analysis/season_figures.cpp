/*
 * Builds the season's track record in two stages. add_database walks one database's race entries
 * and tallies each counted race into the rank rows and the top-rated runner's breakdowns. For each
 * database it also keeps the counted races, each with where it was run and whether the top-rated
 * runner won. figures() then turns the fixed arrays and maps into labelled rows and walks the kept
 * races in season order to find the longest losing run. It reads only what has been collected so
 * far, so every database is to be added before it is called.
 */
#include "analysis/season_figures.h"

#include "analysis/outcome.h"
#include "analysis/prediction.h"
#include "analysis/season_bands.h"
#include "model/text.h"

#include <algorithm>
#include <cmath>

namespace gallopex {

namespace {

// The normal quantile of 97.5 %: 95 % of the distribution lies within this many standard
// deviations of the mean.
constexpr double Z_95 = 1.959963984540054;

// The slot of by_betting_ after positions 1..20, for a position outside them.
constexpr int OTHER_BETTING = 21;

// Rank 6 and lower share a row.
int rank_row(int16_t rank) {
    // Rank 0 (an unrated winner) stays 0, so it never counts as a win of the last row.
    return std::min<int>(rank, RANK_ROWS);
}

} // namespace

// For example, 0 wins of 10 races gives a centre of 0.139 and a half-width of 0.139, so the
// interval runs from 0 to about 0.278. At the low end the two nearly cancel, which is why that end
// is pinned below.
Interval wilson_interval(int wins, int races) {
    if (races <= 0)
        return Interval{0, 1};
    const double n = races;
    const double p = static_cast<double>(wins) / n;
    const double z2 = Z_95 * Z_95;
    const double denominator = 1 + z2 / n;
    const double centre = (p + z2 / (2 * n)) / denominator;
    const double half = Z_95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / denominator;
    // At a rate of 0 or 1 one end is exactly the rate; rounding must not move it.
    const double low = wins <= 0 ? 0 : std::max(0.0, centre - half);
    const double high = wins >= races ? 1 : std::min(1.0, centre + half);
    return Interval{low, high};
}

double Tally::strike_rate() const {
    return races > 0 ? static_cast<double>(wins) / races : 0;
}

void SeasonTally::add_database(const Model& model, const std::string& source) {
    ++totals_.databases;
    Database database;
    database.source = source;
    OutcomeTotals points;

    for (int16_t p = 1; p <= MAX_ENTRIES; ++p) {
        const Position& race = model.list[p];
        if (race.entry.kind != EntryKind::Race)
            continue;
        ++totals_.races;
        const std::optional<Date> date = race_date(model, p);
        if (date) {
            // A yyyymmdd integer orders like the date: 5 Jan 2003 is 20030105. Every race entry's
            // date counts here, whether the race is counted or not.
            const int day = date->year * 10000 + date->month * 100 + date->day;
            database.first_day = std::min(database.first_day.value_or(day), day);
        }

        const RaceOutcome outcome = race_outcome(model, p);
        // Races without a winner or without a rated runner still count in totals_.races and
        // first_day. They count in none of the tallies below, nor in the losing run.
        if (outcome.winner == 0) {
            ++totals_.without_winner;
            continue;
        }
        if (!outcome.counted) {
            ++totals_.without_rating;
            continue;
        }
        ++totals_.counted;
        points.add(outcome);

        // How each rank did. Rank k exists when item k of the ranking holds a rated runner.
        const int16_t winner_rank = rank_of(outcome.ranking, outcome.winner);
        bool lower_ranks = false;
        // Each present rank k below RANK_ROWS gets its own trial. All ranks from RANK_ROWS on give
        // a single trial for the race, won when the winner ranks RANK_ROWS or lower. With 8 rated
        // runners and the winner ranked 7, rows 1 to 5 each add a loss and row 6 adds one win.
        for (int16_t k = 1; k <= MAX_RUNNERS; ++k) {
            if (outcome.ranking[k].rating == 0)
                continue;
            if (k < RANK_ROWS)
                totals_.by_rank[k].add(winner_rank == k);
            else
                lower_ranks = true;
        }
        if (lower_ranks)
            totals_.by_rank[RANK_ROWS].add(rank_row(winner_rank) == RANK_ROWS);
        if (winner_rank == 0)
            ++totals_.winner_not_rated;

        // The top-rated runner, broken down.
        const bool won = outcome.top_rated_won;
        const int16_t top = outcome.ranking[1].horseno;
        by_field_size_[field_size_band(race.details.tot_runners)].add(won);
        by_lead_[lead_band(rating_lead(outcome.ranking))].add(won);
        // The top-rated runner's betting position is read only for a runner number in
        // 1..MAX_RUNNERS. Any other runner number or betting position goes to OTHER_BETTING.
        const int16_t betting = top >= 1 && top <= MAX_RUNNERS ? race.runners[top].betting_pos : 0;
        by_betting_[betting >= 1 && betting <= MAX_RUNNERS ? betting : OTHER_BETTING].add(won);

        const std::string course = season_course(model, p);
        // Keyed in lower case, so "ASCOT" and "Ascot" share one tally, while each spelling is
        // still counted for naming the row.
        NamedTally& named = by_course_[course_group_key(course)];
        named.spellings.add(course);
        named.tally.add(won);
        if (date)
            by_month_[date->year * 12 + date->month - 1].add(won);
        else
            unknown_month_.add(won);

        database.races.push_back(
            RunRace{won, RacePlace{source, course, race.details.racetime, race.entry.datecreate}});
    }
    // Points are summed for the database in a local total and added to the season totals once, at
    // the end.
    totals_.points_on_winners += points.points_on_winners;
    totals_.points_on_losers += points.points_on_losers;
    databases_.push_back(std::move(database));
}

SeasonFigures SeasonTally::figures() const {
    SeasonFigures figures = totals_;
    for (size_t band = 0; band < by_field_size_.size(); ++band) {
        // The four fixed bands always appear, even when empty; "Other" appears only when some race
        // fell in it.
        if (band < 4 || by_field_size_[band].races > 0)
            figures.by_field_size.push_back(
                TallyRow{FIELD_SIZE_LABELS[band], by_field_size_[band]});
    }
    for (size_t band = 0; band < by_lead_.size(); ++band)
        figures.by_lead.push_back(TallyRow{LEAD_LABELS[band], by_lead_[band]});
    for (int position = 1; position <= OTHER_BETTING; ++position) {
        if (by_betting_[position].races > 0)
            figures.by_betting.push_back(
                TallyRow{position == OTHER_BETTING ? "Other" : std::to_string(position),
                         by_betting_[position]});
    }
    // by_course_ is ordered by the lower-case key, so the rows come out alphabetical with case
    // ignored.
    for (const auto& [key, named] : by_course_)
        figures.by_course.push_back(TallyRow{named.spellings.most_used(), named.tally});
    for (const auto& [month, tally] : by_month_)
        figures.by_month.push_back(TallyRow{month_label(month / 12, month % 12 + 1), tally});
    if (unknown_month_.races > 0)
        figures.by_month.push_back(TallyRow{"Unknown", unknown_month_});

    // The season in order: dated databases by their first day, then the others.
    std::vector<const Database*> order;
    for (const Database& database : databases_)
        order.push_back(&database);
    // Dated databases sort before undated ones, then by first day. Undated ones compare equal, so
    // the stable sort keeps them in the order they were added.
    std::stable_sort(order.begin(), order.end(), [](const Database* a, const Database* b) {
        if (a->first_day.has_value() != b->first_day.has_value())
            return a->first_day.has_value();
        return a->first_day.value_or(0) < b->first_day.value_or(0);
    });
    LosingRun& longest = figures.longest_losing_run;
    int length = 0;
    const RacePlace* first = nullptr;
    // The run is not reset between databases, so a losing run can span several of them. first
    // points into databases_, which this const call leaves untouched.
    for (const Database* database : order) {
        for (const RunRace& race : database->races) {
            if (race.top_won) {
                length = 0;
                continue;
            }
            if (length++ == 0)
                first = &race.place;
            // Only a strictly longer run replaces the record, so of runs of equal length the
            // earliest in season order is kept.
            if (length > longest.length) {
                longest.length = length;
                longest.first = *first;
                longest.last = race.place;
            }
        }
    }
    return figures;
}

} // namespace gallopex
