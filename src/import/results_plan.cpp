#include "import/results_plan.h"

#include "analysis/places.h"
#include "import/card_columns.h"
#include "import/card_values.h"
#include "import/import_text.h"
#include "model/entry_checks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace gallopex {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string place_label(int16_t place) {
    return PLACE_LABELS[static_cast<std::size_t>(place)];
}

class ResultsPlanner {
public:
    ResultsPlanner(const CsvTable& table, const Model& model, ResultsPlan& plan)
        : table_(table), model_(model), plan_(plan), columns_(find_columns(table.header)) {}

    void run() {
        if (table_.refusal) {
            plan_.refusal = *table_.refusal;
            return;
        }
        plan_.ignored_columns = columns_.ignored;
        plan_.ignored_more = columns_.ignored_more;
        const std::vector<std::string> missing = missing_columns(columns_, SheetKind::Results);
        if (!missing.empty()) {
            plan_.refusal = joined_lines(missing);
            return;
        }
        plan_.rows.resize(table_.rows.size());
        for (std::size_t i = 0; i < table_.rows.size(); ++i)
            match(table_.rows[i], plan_.rows[i]);
        for (auto& [position, rows] : by_race_)
            plan_race(position, rows);
        std::stable_sort(
            plan_.problems.begin(), plan_.problems.end(),
            [](const ImportProblem& a, const ImportProblem& b) { return a.line < b.line; });
    }

private:
    std::string text(const CsvRow& row, CardField field) const {
        return std::string(value_at(row, columns_[field]).text);
    }

    void leave_out(ResultRow& row, const std::string& message) {
        row.outcome = RowOutcome::LeftOut;
        row.problem = one_line(message);
        plan_.problems.push_back({row.line, ProblemKind::LeftOut, row.problem});
    }

    // The race the row names, and whether its place is one that is stored.
    void match(const CsvRow& csv, ResultRow& row) {
        row.line = csv.line;
        row.number = text(csv, CardField::Number);
        row.place_text = text(csv, CardField::Place);
        row.racetime = card_race_time(text(csv, CardField::RaceTime));
        if (const std::string problem = row_problem(csv, columns_); !problem.empty())
            return leave_out(row, problem);
        std::string problem;
        const std::optional<std::string> meeting =
            card_meeting_name(text(csv, CardField::Meeting), problem);
        if (!meeting)
            return leave_out(row, problem);
        row.meeting = *meeting;
        if (const std::string& date = text(csv, CardField::Date); !date.empty()) {
            const std::optional<std::string> datecreate = card_datecreate(date, problem);
            if (!datecreate)
                return leave_out(row, problem);
            row.datecreate = *datecreate;
        }
        const double place = value_of(row.place_text);
        if (place < 1 || place > PLACES || place != std::floor(place)) {
            // A finisher after the first four, or a faller: nothing to store.
            row.outcome = RowOutcome::Unused;
            return;
        }
        row.place = static_cast<int16_t>(place);

        std::vector<int16_t> races;
        for (int16_t p = 1; p < model_.state.next_free && p <= MAX_ENTRIES; ++p) {
            const Position& position = at(model_, p);
            if (position.entry.kind == EntryKind::Race &&
                position.details.racetime == row.racetime &&
                same_name(position.details.meetname, row.meeting) &&
                (row.datecreate.empty() || position.entry.datecreate == row.datecreate))
                races.push_back(p);
        }
        const std::string race = row.meeting + " " + row.racetime +
                                 (row.datecreate.empty() ? "" : " (" + row.datecreate + ")");
        if (races.empty())
            return leave_out(row, "The database has no race " + race + ".");
        if (races.size() > 1)
            return leave_out(row, "The database has " + std::to_string(races.size()) + " races " +
                                      race + "; give the date to tell them apart.");
        row.position = races.front();
        const RaceDetails& details = at(model_, row.position).details;
        if (const EntryCheck check = check_horse_number(row.number, details.tot_runners);
            !check.accepted())
            return leave_out(row, *check.message);
        row.horse = to_int16(value_of(row.number)).value_or(0);
        row.horse_name = at(model_, row.position).runners[row.horse].name;
        const int16_t open = places_open(details.tot_runners);
        if (row.place > open)
            return leave_out(row, "The place " + place_label(row.place) +
                                      " is not stored: a race of " +
                                      std::to_string(details.tot_runners) +
                                      " runners takes places up to " + place_label(open) + ".");
        row.outcome = RowOutcome::Imported;
        by_race_[row.position].push_back(&row);
    }

    // One race's rows: no place given twice, no horse in two places, what they replace.
    void plan_race(int16_t position, const std::vector<ResultRow*>& rows) {
        const ActualResults& entered = at(model_, position).actuals;
        std::map<int16_t, const ResultRow*> given;  // place -> the first row giving it
        std::map<int16_t, const ResultRow*> placed; // horse -> the first row placing it
        std::vector<ResultRow*> kept;
        for (ResultRow* row : rows) {
            if (const auto first = given.find(row->place); first != given.end()) {
                leave_out(*row, "The place " + place_label(row->place) +
                                    " is given twice for this race (first on line " +
                                    std::to_string(first->second->line) + ").");
                continue;
            }
            if (const auto first = placed.find(row->horse); first != placed.end()) {
                leave_out(*row, duplicate_place_text(first->second->place));
                continue;
            }
            given[row->place] = row;
            placed[row->horse] = row;
            kept.push_back(row);
        }
        for (ResultRow* row : kept) {
            // A place the sheet leaves as entered must not hold the same horse.
            for (int16_t k = 1; k <= PLACES; ++k) {
                if (k != row->place && !given.count(k) && entered.place[k] == row->horse) {
                    leave_out(*row, duplicate_place_text(k));
                    break;
                }
            }
            if (row->outcome != RowOutcome::Imported)
                continue;
            const int16_t before = entered.place[row->place];
            if (before == row->horse)
                continue;
            if (before != 0) {
                const std::string note = "Replaces horse " + std::to_string(before) + " as " +
                                         place_label(row->place) + ".";
                row->problem = note;
                plan_.problems.push_back({row->line, ProblemKind::Note, note});
            }
            plan_.changes.push_back({position, row->place, row->horse, before});
        }
    }

    const CsvTable& table_;
    const Model& model_;
    ResultsPlan& plan_;
    CardColumns columns_;
    std::map<int16_t, std::vector<ResultRow*>> by_race_;
};

} // namespace

int ResultsPlan::races() const {
    std::set<int16_t> positions;
    for (const ResultChange& change : changes)
        positions.insert(change.position);
    return static_cast<int>(positions.size());
}

int ResultsPlan::rows_left_out() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ResultRow& row) {
        return row.outcome == RowOutcome::LeftOut;
    }));
}

ResultsPlan plan_results(const CsvTable& table, const Model& model) {
    ResultsPlan plan;
    ResultsPlanner(table, model, plan).run();
    return plan;
}

void import_results(Model& model, const ResultsPlan& plan) {
    if (!plan.can_import())
        return;
    for (const ResultChange& change : plan.changes)
        at(model, change.position).actuals.place[change.place] = change.horse;
}

std::string results_totals(const ResultsPlan& plan) {
    return counted(plan.races(), "race", "races") + ", " +
           counted(static_cast<int>(plan.changes.size()), "place", "places") + ", " +
           counted(plan.rows_left_out(), "row left out", "rows left out");
}

} // namespace gallopex
