// The track record of the ratings over a season: every race of any number of databases
// (one a day, as the user keeps them) that has a winner entered and a rated runner, ranked
// as the race editor ranks it. How often each rank won, how the top-rated runner did by
// field size, by its lead over the second, by its position in the betting, by course and
// by month, where the suggested bets put their points, and the top-rated runner's longest
// losing run.
//
// Each strike rate comes with a 95 % interval (Wilson's score interval), so that a reader
// sees how little a handful of races says.
#pragma once

#include "analysis/season_bands.h"
#include "model/model.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gallopex {

struct Interval {
    double low = 0;
    double high = 0;
};

// The 95 % Wilson score interval of a strike rate of `wins` in `races`: unlike the plain
// rate plus or minus two standard errors it stays within 0..1 and is sound for small
// samples and for rates of 0 and 1. Races 0 gives 0..1: nothing is known.
Interval wilson_interval(int wins, int races);

// How often something won: `wins` of `races`.
struct Tally {
    int races = 0;
    int wins = 0;

    void add(bool won) {
        ++races;
        wins += won ? 1 : 0;
    }
    // wins / races; 0 when there were no races.
    double strike_rate() const;
    Interval interval() const { return wilson_interval(wins, races); }

    bool operator==(const Tally&) const = default;
};

struct TallyRow {
    std::string label;
    Tally tally;

    bool operator==(const TallyRow&) const = default;
};

// Where a race of the season was: its database, course, time and creation date.
struct RacePlace {
    std::string source; // the database's file (or the name it was given)
    std::string course;
    std::string racetime;
    std::string date; // the race's creation date as stored

    bool operator==(const RacePlace&) const = default;
};

struct LosingRun {
    int length = 0; // races in a row that the top-rated runner did not win
    RacePlace first;
    RacePlace last;
};

// Rows of the table by rank: ranks 1 to 5, then 6 or worse.
inline constexpr int RANK_ROWS = 6;

struct SeasonFigures {
    int databases = 0;
    int races = 0;          // race entries in the databases
    int counted = 0;        // of them with a winner entered and a rated runner
    int without_winner = 0; // no winner entered
    int without_rating = 0; // a winner entered, but no runner rated
    // Counted races won by a runner that had no rating: no rank won them.
    int winner_not_rated = 0;

    // Element k (1..5) counts the races that had a runner ranked k and how often it won;
    // element 6 those with a runner ranked 6th or lower and how often one of them won.
    // Element 0 is unused.
    std::array<Tally, RANK_ROWS + 1> by_rank{};

    // The top-rated runner, broken down. Rows of no race are left out, except the fixed
    // bands of field size and lead; a field size outside 2..20 or a position in the betting
    // outside 1..20 (from a damaged file) is counted under "Other".
    std::vector<TallyRow> by_field_size; // "2-8", "9-12", "13-16", "17-20"
    std::vector<TallyRow> by_lead;       // "0-25", "26-50", "51-100", "Over 100"
    std::vector<TallyRow> by_betting;    // "1" .. "20"
    // Alphabetical, ignoring case and outer blanks; named as most of its races spell it.
    std::vector<TallyRow> by_course;
    std::vector<TallyRow> by_month; // "Jan 2025", in date order; "Unknown" last

    // The suggested bets of the counted races.
    int points_on_winners = 0;
    int points_on_losers = 0;

    // Races in season order: the databases by their earliest creation date (those without
    // one last, in the order they were added), each database's races in list order.
    LosingRun longest_losing_run;
};

// Collects the figures database by database; ask for them when all are added.
class SeasonTally {
public:
    // Adds every race of the database in `model`. `source` names it in the figures.
    void add_database(const Model& model, const std::string& source);

    SeasonFigures figures() const;

private:
    struct RunRace {
        bool top_won = false;
        RacePlace place;
    };
    struct Database {
        std::string source;
        std::optional<int> first_day; // the earliest creation date, as yyyymmdd
        std::vector<RunRace> races;   // the counted races, in list order
    };
    struct NamedTally {
        Spellings spellings;
        Tally tally;
    };

    SeasonFigures totals_;
    std::array<Tally, 5> by_field_size_{}; // four bands, then "Other"
    std::array<Tally, 4> by_lead_{};
    std::array<Tally, 22> by_betting_{};          // 1..20, 21 "Other"; 0 unused
    std::map<std::string, NamedTally> by_course_; // by the name in lower case
    std::map<int, Tally> by_month_;               // by year * 12 + month - 1
    Tally unknown_month_;
    std::vector<Database> databases_;
};

} // namespace gallopex
