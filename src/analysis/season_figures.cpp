#include "analysis/season_figures.h"

#include "analysis/outcome.h"
#include "analysis/prediction.h"
#include "model/entry_list.h"
#include "model/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace gallopex {

namespace {

// The normal quantile of 97.5 %: 95 % of the distribution lies within this many standard
// deviations of the mean.
constexpr double Z_95 = 1.959963984540054;

const std::array<const char*, 5> FIELD_SIZE_LABELS = {"2-8", "9-12", "13-16", "17-20", "Other"};
const std::array<const char*, 4> LEAD_LABELS = {"0-25", "26-50", "51-100", "Over 100"};
constexpr int OTHER_BETTING = 21;

int field_size_band(int16_t runners) {
    if (runners >= 2 && runners <= 8)
        return 0;
    if (runners >= 9 && runners <= 12)
        return 1;
    if (runners >= 13 && runners <= 16)
        return 2;
    if (runners >= 17 && runners <= MAX_RUNNERS)
        return 3;
    return 4;
}

// The top-rated runner never trails the second, so a lead is never below 0.
int lead_band(int lead) {
    if (lead <= 25)
        return 0;
    if (lead <= 50)
        return 1;
    if (lead <= FOUR_POINT_LEAD)
        return 2;
    return 3;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string lower_case(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The race's creation date, or its meeting's when the race has none that reads as a date.
std::optional<Date> race_date(const Model& model, int16_t race) {
    if (auto date = parse_datecreate(model.list[race].entry.datecreate))
        return date;
    const int16_t meeting = meeting_above(model, race);
    if (meeting == 0)
        return std::nullopt;
    return parse_datecreate(model.list[meeting].entry.datecreate);
}

// Rank 6 and lower share a row.
int rank_row(int16_t rank) {
    return std::min<int>(rank, RANK_ROWS);
}

} // namespace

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
            const int day = date->year * 10000 + date->month * 100 + date->day;
            database.first_day = std::min(database.first_day.value_or(day), day);
        }

        const RaceOutcome outcome = race_outcome(model, p);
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
        const int16_t betting = top >= 1 && top <= MAX_RUNNERS ? race.runners[top].betting_pos : 0;
        by_betting_[betting >= 1 && betting <= MAX_RUNNERS ? betting : OTHER_BETTING].add(won);

        std::string course = trimmed(meeting_name_of(model, p));
        if (course.empty())
            course = NO_NAME;
        NamedTally& named = by_course_[lower_case(course)];
        auto spelling = std::find_if(named.spellings.begin(), named.spellings.end(),
                                     [&](const auto& known) { return known.first == course; });
        if (spelling == named.spellings.end())
            named.spellings.emplace_back(course, 1);
        else
            ++spelling->second;
        named.tally.add(won);
        if (date)
            by_month_[date->year * 12 + date->month - 1].add(won);
        else
            unknown_month_.add(won);

        database.races.push_back(
            RunRace{won, RacePlace{source, course, race.details.racetime, race.entry.datecreate}});
    }
    totals_.points_on_winners += points.points_on_winners;
    totals_.points_on_losers += points.points_on_losers;
    databases_.push_back(std::move(database));
}

SeasonFigures SeasonTally::figures() const {
    SeasonFigures figures = totals_;
    for (size_t band = 0; band < by_field_size_.size(); ++band) {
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
    for (const auto& [key, named] : by_course_) {
        // The first of the most used spellings.
        auto most = named.spellings.begin();
        for (auto spelling = most; spelling != named.spellings.end(); ++spelling)
            if (spelling->second > most->second)
                most = spelling;
        figures.by_course.push_back(TallyRow{most->first, named.tally});
    }
    for (const auto& [month, tally] : by_month_)
        figures.by_month.push_back(TallyRow{std::string(month_abbreviation(month % 12 + 1)) + " " +
                                                std::to_string(month / 12),
                                            tally});
    if (unknown_month_.races > 0)
        figures.by_month.push_back(TallyRow{"Unknown", unknown_month_});

    // The season in order: dated databases by their first day, then the others.
    std::vector<const Database*> order;
    for (const Database& database : databases_)
        order.push_back(&database);
    std::stable_sort(order.begin(), order.end(), [](const Database* a, const Database* b) {
        if (a->first_day.has_value() != b->first_day.has_value())
            return a->first_day.has_value();
        return a->first_day.value_or(0) < b->first_day.value_or(0);
    });
    LosingRun& longest = figures.longest_losing_run;
    int length = 0;
    const RacePlace* first = nullptr;
    for (const Database* database : order) {
        for (const RunRace& race : database->races) {
            if (race.top_won) {
                length = 0;
                continue;
            }
            if (length++ == 0)
                first = &race.place;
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
