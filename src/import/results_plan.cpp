/*
 * Plans a results-sheet import against the model without changing it. ResultsPlanner first refuses
 * the sheet if the table was refused or required columns are missing. It then matches each row to
 * a race (by meeting, time and an optional date, with the horse settling ties) and a runner (by
 * number, name, or both), and plans each race's rows for duplicates and replacements. With price
 * reading on, it also collects SP, exchange prices and outcome codes for the book, finding runners
 * even for rows with no stored place. import_results later writes only plan.changes, and only when
 * the plan allows.
 */
#include "import/results_plan.h"

#include "analysis/places.h"
#include "import/card_columns.h"
#include "import/card_values.h"
#include "import/import_text.h"
#include "import/price_text.h"
#include "model/entry_checks.h"
#include "model/entry_list.h"
#include "model/horse_names.h"
#include "model/runner_key.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

namespace gallopex {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    // Only ASCII letters fold to lower case; lengths must match, so a longer name never matches a
    // prefix.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string place_label(int16_t place) {
    return PLACE_LABELS[static_cast<std::size_t>(place)];
}

// "16 Dec, 2026 and 17 Dec, 2026"; "3 and 7".
std::string and_listed(const std::vector<std::string>& items) {
    return listed_with(items, " and ");
}

// Holds references to the table, model, options and plan, which must outlive run(); it fills the
// plan in place.
class ResultsPlanner {
public:
    ResultsPlanner(const CsvTable& table, const Model& model, const ResultsOptions& options,
                   ResultsPlan& plan)
        : table_(table), model_(model), options_(options), plan_(plan),
          columns_(find_columns(table.header, SheetKind::Results, options.prices)) {}

    void run() {
        // A table the CSV reader refused gives the refusal alone, with no rows, columns or
        // problems.
        if (table_.refusal) {
            plan_.refusal = utf8_text(*table_.refusal);
            return;
        }
        // Ignored columns are recorded before the missing-column check, so a refused sheet still
        // reports them.
        plan_.ignored_columns = columns_.ignored;
        plan_.ignored_more = columns_.ignored_more;
        const std::vector<std::string> missing = missing_columns(columns_, SheetKind::Results);
        if (!missing.empty()) {
            plan_.refusal = utf8_text(joined_lines(missing));
            return;
        }
        for (const CardField field :
             {CardField::StartingPrice, CardField::DecimalSp, CardField::ExchangePrice})
            if (columns_.has(field))
                plan_.price_columns.emplace_back(table_.header[columns_[field]].text);
        // rows is sized once before matching: by_race_ keeps pointers into it, which a later
        // reallocation would leave dangling.
        plan_.rows.resize(table_.rows.size());
        for (std::size_t i = 0; i < table_.rows.size(); ++i) {
            match(table_.rows[i], plan_.rows[i]);
            // Book reading follows the match for each row, as it reuses the race and horse the
            // match found.
            if (options_.prices)
                keep_for_book(table_.rows[i], plan_.rows[i]);
        }
        // by_race_ is ordered by position, so races are planned in list order, each with its rows
        // in sheet order.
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

    // Messages are put together from the sheet's and the database's Latin-1 texts; the
    // plan keeps them as text for people, in UTF-8.
    void leave_out(ResultRow& row, const std::string& message) {
        // Messages may span lines and are built from Latin-1 text, so they are flattened and then
        // converted to UTF-8.
        leave_out_shown(row, utf8_text(one_line(message)));
    }
    void leave_out_shown(ResultRow& row, const std::string& shown_message) {
        row.outcome = RowOutcome::LeftOut;
        row.problem = shown_message;
        plan_.problems.push_back({row.line, ProblemKind::LeftOut, row.problem});
    }
    void note(ResultRow& row, const std::string& message) {
        // A note records a problem without changing the row's outcome; it overwrites the row's
        // shown problem, which ends up as the last message given.
        row.problem = utf8_text(one_line(message));
        plan_.problems.push_back({row.line, ProblemKind::Note, row.problem});
    }

    // The runners of the race at `position` (slots 1 to its runners declared) that the
    // name names.
    std::vector<int16_t> runners_named(int16_t position, const std::string& name) const {
        const Position& race = at(model_, position);
        std::vector<int16_t> slots;
        // Slots run from 1 and stop at the declared runner count or MAX_RUNNERS, whichever comes
        // first.
        for (int16_t slot = 1; slot <= race.details.tot_runners && slot <= MAX_RUNNERS; ++slot) {
            if (names_the_runner(name, race.runners[slot].name))
                slots.push_back(slot);
        }
        return slots;
    }

    // Whether the race at `position` has the horse the row names (by its name, and its
    // number too when the row gives one).
    bool runs_in(int16_t position, const ResultRow& row) const {
        const std::vector<int16_t> slots = runners_named(position, row.name);
        if (row.number.empty())
            return !slots.empty();
        // The row's number must name one of the slots the name matched, so a name that matches
        // another horse number in that race does not count.
        const double number = value_of(row.number);
        return std::any_of(slots.begin(), slots.end(),
                           [&](int16_t slot) { return slot == number; });
    }

    // The meeting a race belongs to: the nearest meeting above it in the list.
    int16_t meeting_of(int16_t position) const {
        // Walks back from the race itself to the nearest meeting entry; 0 when none lies above it.
        for (int16_t p = position; p >= 1; --p) {
            if (at(model_, p).entry.kind == EntryKind::Meeting)
                return p;
        }
        return 0;
    }

    // Why the row cannot tell which of several races it means, and what would.
    std::string ambiguity(const ResultRow& row, const std::vector<int16_t>& races,
                          std::size_t named_in) const {
        std::vector<std::string> dates;
        std::set<int16_t> meetings;
        for (const int16_t p : races) {
            const std::string& date = at(model_, p).entry.datecreate;
            // Dates are kept distinct and in the order the races were found, for listing in the
            // message.
            if (std::find(dates.begin(), dates.end(), date) == dates.end())
                dates.push_back(date);
            meetings.insert(meeting_of(p));
        }
        const std::string count = std::to_string(races.size());
        // With no date given and races on different days, asking for the date is enough to tell
        // them apart.
        if (row.datecreate.empty() && dates.size() > 1)
            return "The database has " + count + " races " + row.meeting + " " + row.racetime +
                   ", on " + and_listed(dates) + "; give the date to tell them apart.";
        // One day: the date, meeting and time cannot tell them apart.
        const bool one_meeting = meetings.size() == 1;
        const std::string which = one_meeting
                                      ? "The meeting " + row.meeting + " of " + dates.front() +
                                            " has " + count + " races at " + row.racetime
                                      : "The database has " + std::to_string(meetings.size()) +
                                            " meetings named " + row.meeting + " on " +
                                            dates.front() + ", each with a race at " + row.racetime;
        const std::string change = one_meeting
                                       ? "change the time of one of them in the race editor"
                                       : "rename one of the meetings (in the database and on "
                                         "the sheet)";
        // Which message is given depends on the horse: none named, named in none of the races, or
        // named in several.
        if (row.name.empty())
            return which + ": give the horse's name, or " + change + ", to tell them apart.";
        if (named_in == 0)
            return which + ", and none of them has a runner named " + quoted_value(row.name) + ".";
        return which + ", and " + quoted_value(row.name) +
               " runs in more than one of them: " + change + " to tell them apart.";
    }

    // The race the row names: by meeting, time and the date when given, and when those
    // match several races, by the horse the row names. 0, and why, when there is none or
    // no telling which.
    struct RaceFound {
        int16_t position = 0;
        std::string problem;
    };
    RaceFound find_race(const ResultRow& row) const {
        std::vector<int16_t> races;
        // Every used position is scanned, with meetings compared ignoring case, while time and
        // date must match exactly. The date is skipped when the row gives none.
        for (int16_t p = 1; p < model_.state.next_free && p <= MAX_ENTRIES; ++p) {
            const Position& position = at(model_, p);
            if (position.entry.kind == EntryKind::Race &&
                position.details.racetime == row.racetime &&
                same_name(position.details.meetname, row.meeting) &&
                (row.datecreate.empty() || position.entry.datecreate == row.datecreate))
                races.push_back(p);
        }
        if (races.empty())
            return {0, "The database has no race " + row.meeting + " " + row.racetime +
                           (row.datecreate.empty() ? "" : " (" + row.datecreate + ")") + "."};
        if (races.size() == 1)
            return {races.front(), ""};
        std::vector<int16_t> named;
        // The horse's name settles the choice only when exactly one of the races has that runner;
        // none or several fall through to the ambiguity message.
        if (!row.name.empty()) {
            std::copy_if(races.begin(), races.end(), std::back_inserter(named),
                         [&](int16_t p) { return runs_in(p, row); });
            if (named.size() == 1)
                return {named.front(), ""};
        }
        return {0, ambiguity(row, races, named.size())};
    }

    // The race the row names; 0, with the row left out, when there is none.
    int16_t race_of(ResultRow& row) {
        const RaceFound found = find_race(row);
        if (found.position == 0)
            leave_out(row, found.problem);
        return found.position;
    }

    // The runner the row names in its race: by number, checked against the name when the
    // row gives both, or by name alone. 0, and why, when there is none.
    struct Found {
        int16_t horse = 0;
        std::string problem;
    };
    Found horse_of(const ResultRow& row) const {
        const Position& race = at(model_, row.position);
        const std::string where = row.meeting + " " + row.racetime;
        // The number path is taken whenever a number is given, and also when there is no name, so
        // that check_horse_number reports the missing number.
        if (!row.number.empty() || row.name.empty()) {
            const EntryCheck check = check_horse_number(row.number, race.details.tot_runners);
            if (!check.accepted())
                return {0, !row.number.empty() || !columns_.has(CardField::Name) ? *check.message
                           : columns_.has(CardField::Number)
                               ? "The row gives neither a horse number nor a horse name."
                               : "The row gives no horse name."};
            const int16_t horse = to_int16(value_of(row.number)).value_or(0);
            const std::string& stored = race.runners[horse].name;
            // A runner entered without a name cannot disagree with one.
            const bool unnamed = horse_name_key(stored).empty() || stored == NO_NAME;
            if (!row.name.empty() && !unnamed && !names_the_runner(row.name, stored))
                return {0, "The sheet names horse " + std::to_string(horse) + " of " + where + " " +
                               quoted_value(row.name) + ", but the database's horse " +
                               std::to_string(horse) + " is " + quoted_value(stored) + "."};
            return {horse, ""};
        }
        const std::vector<int16_t> slots = runners_named(row.position, row.name);
        if (slots.empty())
            return {0,
                    "The race " + where + " has no runner named " + quoted_value(row.name) + "."};
        // Several runners with the same name give no answer; the row must give the number.
        if (slots.size() > 1) {
            std::vector<std::string> numbers;
            for (const int16_t slot : slots)
                numbers.push_back(std::to_string(slot));
            return {0, std::to_string(slots.size()) + " runners of " + where + " are named " +
                           quoted_value(row.name) + " (horses " + and_listed(numbers) +
                           "): give the horse number to tell them apart."};
        }
        return {slots.front(), ""};
    }

    // The race and the runner the row names, and whether its place is one that is stored.
    void match(const CsvRow& csv, ResultRow& row) {
        // The row's fields are read before anything can fail, so even a left-out row shows its
        // number, name, place and time.
        row.line = csv.line;
        row.number = text(csv, CardField::Number);
        row.name = single_line(text(csv, CardField::Name));
        row.place_text = text(csv, CardField::Place);
        row.racetime = card_race_time(text(csv, CardField::RaceTime));
        // row_problem's message is already text for people, so it skips the conversion leave_out
        // makes.
        if (const std::string problem = row_problem(csv, columns_); !problem.empty())
            return leave_out_shown(row, problem);
        std::string problem;
        const std::optional<std::string> meeting =
            card_meeting_name(text(csv, CardField::Meeting), problem);
        if (!meeting)
            return leave_out(row, problem);
        row.meeting = *meeting;
        // The date is optional; when given, it must read as a date or the row is left out.
        if (const std::string& date = text(csv, CardField::Date); !date.empty()) {
            const std::optional<std::string> datecreate = card_datecreate(date, problem);
            if (!datecreate)
                return leave_out(row, problem);
            row.datecreate = *datecreate;
        }
        const double place = value_of(row.place_text);
        // A place that is not a whole number from 1 to PLACES (a later finisher, an outcome code)
        // means nothing to store: the row becomes Unused with no problem and no race lookup.
        if (place < 1 || place > PLACES || place != std::floor(place)) {
            // A finisher after the first four, or a faller: nothing to store.
            row.outcome = RowOutcome::Unused;
            return;
        }
        row.place = static_cast<int16_t>(place);

        row.position = race_of(row);
        if (row.position == 0)
            return;
        const Position& race = at(model_, row.position);
        // The horse is looked up before the place is checked against the race, so an unused row
        // still shows the runner's name.
        const Found found = horse_of(row);
        row.horse = found.horse;
        if (row.horse > 0)
            row.horse_name = race.runners[row.horse].name;
        // The race's size decides which places it takes, and this is checked before the horse, so
        // a row with an untaken place gets a note, not a complaint about the horse.
        if (row.place > places_open(race.details.tot_runners)) {
            // The race's result has no such place: there is nothing to store, and nothing
            // wrong with the sheet.
            row.outcome = RowOutcome::Unused;
            return note(row, untaken_place_note(row.place, race.details.tot_runners));
        }
        if (row.horse == 0)
            return leave_out(row, found.problem);
        row.outcome = RowOutcome::Imported;
        // Only rows imported so far enter their race's list; plan_race may still leave some out.
        by_race_[row.position].push_back(&row);
    }

    // One race's rows: no place given twice, no horse in two places, what they replace.
    void plan_race(int16_t position, const std::vector<ResultRow*>& rows) {
        const ActualResults& entered = at(model_, position).actuals;
        std::map<int16_t, const ResultRow*> given;  // place -> the first row giving it
        std::map<int16_t, const ResultRow*> placed; // horse -> the first row placing it
        std::vector<ResultRow*> kept;
        for (ResultRow* row : rows) {
            // Rows arrive in sheet order, so the first row giving a place keeps it and later ones
            // are left out citing its line.
            if (const auto first = given.find(row->place); first != given.end()) {
                leave_out(*row, "The place " + place_label(row->place) +
                                    " is given twice for this race (first on line " +
                                    std::to_string(first->second->line) + ").");
                continue;
            }
            // A horse may hold one place; a second row placing the same horse is left out.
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
            // leave_out just above changed the outcome; such a row records no change.
            if (row->outcome != RowOutcome::Imported)
                continue;
            const int16_t before = entered.place[row->place];
            // The same horse already in that place is not a change and is neither noted nor
            // counted.
            if (before == row->horse)
                continue;
            if (before != 0)
                note(*row, "Replaces horse " + std::to_string(before) + " as " +
                               place_label(row->place) + ".");
            // Each change records the horse it replaces, 0 when the place was empty.
            plan_.changes.push_back({position, row->place, row->horse, before});
        }
    }

    // --- For the book --------------------------------------------------------------------

    void book_problem(const ResultRow& row, const std::string& shown_message) {
        // Book problems go to their own list and do not change the row's outcome or shown problem.
        plan_.book_problems.push_back({row.line, ProblemKind::LeftOut, shown_message});
    }

    // The price in `field` when the row gives one: its text, or nothing with the problem
    // listed.
    struct PriceRead {
        std::string text;
        std::optional<double> odds;
    };
    std::optional<PriceRead> read_price(const CsvRow& csv, const ResultRow& row, CardField field,
                                        PriceNotation notation, const char* what) {
        const CsvValue value = value_at(csv, columns_[field]);
        // An empty cell, or a column the sheet lacks, gives nothing, letting the caller try
        // another column.
        if (value.text.empty() && value.problem.empty())
            return std::nullopt;
        if (!value.problem.empty()) {
            book_problem(row, "The " + std::string(what) + " " + quoted_written(value.written) +
                                  " " + value.problem + ": it is not kept in the book.");
            // A value with a reading problem returns a read with no odds, which still counts as
            // given, so the decimal SP column is not tried after a bad SP.
            return PriceRead{};
        }
        PriceRead read{std::string(value.text), decimal_odds(value.text, notation)};
        if (!read.odds)
            book_problem(row, utf8_text(price_problem(value.text, notation) + " The " + what +
                                        " is not kept in the book."));
        return read;
    }

    // The runner the book keeps the row's prices under, found as the places are, but
    // without a word for the rows that give no place; 0 when there is none, and why listed
    // with `not_kept` when that is not empty.
    int16_t runner_for_book(ResultRow& row, const std::string& not_kept) {
        const auto problem = [&](const std::string& why) {
            // A reason is listed only when the row had something the book would keep; otherwise
            // the row is passed over in silence.
            if (!not_kept.empty())
                book_problem(row, utf8_text(one_line(why)) + " " + not_kept);
            return int16_t{0};
        };
        // A left-out row with no horse already carries its problem, so nothing more is said.
        if (row.outcome == RowOutcome::LeftOut && row.horse == 0)
            return 0; // the row's problem says why
        // Unused rows skipped the race lookup in match, so their race is found here; a row with a
        // position but no horse goes straight to the horse lookup.
        if (row.horse == 0 && row.position == 0) {
            const RaceFound race = find_race(row);
            if (race.position == 0)
                return problem(race.problem);
            row.position = race.position;
        }
        if (row.horse == 0) {
            const Found found = horse_of(row);
            if (found.horse == 0)
                return problem(found.problem);
            row.horse = found.horse;
            // The horse found is stored on the row, so the preview shows it for an unused row too.
            row.horse_name = at(model_, row.position).runners[row.horse].name;
        }
        return row.horse;
    }

    // The row's prices and outcome for the book.
    void keep_for_book(const CsvRow& csv, ResultRow& row) {
        // An empty meeting means the row was left out before its meeting was read, and its race
        // cannot be found.
        if (row.meeting.empty())
            return; // left out before its race could be read
        std::optional<PriceRead> sp =
            read_price(csv, row, CardField::StartingPrice, PriceNotation::Fractional, "SP");
        // The decimal SP column is read only when the SP column gave nothing at all.
        if (!sp)
            sp = read_price(csv, row, CardField::DecimalSp, PriceNotation::Decimal, "SP");
        const std::optional<PriceRead> exchange = read_price(
            csv, row, CardField::ExchangePrice, PriceNotation::Decimal, "exchange price");
        const std::optional<OutcomeCode> code = outcome_code(row.place_text);
        const double place = value_of(row.place_text);
        // A finisher is a whole place of 1 or more with no outcome code; unlike stored places, it
        // has no upper bound.
        const bool finished = !code && place >= 1 && place == std::floor(place);
        const bool priced = (sp && sp->odds) || (exchange && exchange->odds);
        // A row with no readable price, no outcome and no finish gives the book nothing.
        if (!priced && !code && !finished)
            return;

        std::vector<std::string> kept;
        if (sp && sp->odds)
            kept.push_back("SP");
        if (exchange && exchange->odds)
            kept.push_back("exchange price");
        if (code)
            kept.push_back("outcome " + std::string(outcome_code_text(*code)));
        // For an SP and an exchange price this reads "Its SP and exchange price are not kept in
        // the book."
        const std::string not_kept = kept.empty() ? ""
                                                  : "Its " + listed_with(kept, " and ") +
                                                        (kept.size() > 1 ? " are" : " is") +
                                                        " not kept in the book.";
        const int16_t horse = runner_for_book(row, not_kept);
        if (horse == 0)
            return;
        const std::optional<RaceKey> race = race_key(model_, row.position);
        // race_key gives nothing for a race the book cannot key, and every record from the row is
        // then dropped.
        if (!race) {
            if (!kept.empty())
                book_problem(row, utf8_text("The race " + row.meeting + " " + row.racetime +
                                            " has no date or time that the book can keep it "
                                            "under. " +
                                            not_kept));
            return;
        }
        const RunnerKey key{*race, horse};
        const std::string meeting = meeting_name_of(model_, row.position);
        // The sheet's name is kept when it gives one, otherwise the database's.
        const std::string& name = row.name.empty() ? row.horse_name : row.name;
        const SourceLine source{options_.source_file, row.line};
        if (sp && sp->odds)
            plan_.prices.push_back(
                PriceRecord{key, meeting, name, PriceKind::Sp, *sp->odds, sp->text, source});
        if (exchange && exchange->odds)
            plan_.prices.push_back(PriceRecord{key, meeting, name, PriceKind::Exchange,
                                               *exchange->odds, exchange->text, source});
        if (code)
            plan_.outcomes.push_back(OutcomeRecord{key, meeting, name, *code, source});
        // A finisher is recorded by key alone, apart from any price or outcome.
        if (finished)
            plan_.finished.push_back(key);
    }

    const CsvTable& table_;
    const Model& model_;
    const ResultsOptions& options_;
    ResultsPlan& plan_;
    CardColumns columns_;
    // Race position to the rows that name places in it, as pointers into plan_.rows.
    std::map<int16_t, std::vector<ResultRow*>> by_race_;
};

} // namespace

int ResultsPlan::races() const {
    // Counts distinct races with at least one change, not rows; a race whose rows change nothing
    // does not count.
    std::set<int16_t> positions;
    for (const ResultChange& change : changes)
        positions.insert(change.position);
    return static_cast<int>(positions.size());
}

int ResultsPlan::rows_left_out() const {
    // Only left-out rows count; unused rows are not problems.
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ResultRow& row) {
        return row.outcome == RowOutcome::LeftOut;
    }));
}

ResultsPlan plan_results(const CsvTable& table, const Model& model, const ResultsOptions& options) {
    ResultsPlan plan;
    ResultsPlanner(table, model, options, plan).run();
    return plan;
}

void import_results(Model& model, const ResultsPlan& plan) {
    // Does nothing unless the plan can be imported; otherwise each change writes its horse into
    // the race's place.
    if (!plan.can_import())
        return;
    for (const ResultChange& change : plan.changes)
        at(model, change.position).actuals.place[change.place] = change.horse;
}

std::string results_totals(const ResultsPlan& plan) {
    // Gives, for example, "2 races, 5 places, 1 row left out".
    return counted(plan.races(), "race", "races") + ", " +
           counted(static_cast<int>(plan.changes.size()), "place", "places") + ", " +
           counted(plan.rows_left_out(), "row left out", "rows left out");
}

std::string book_totals(const ResultsPlan& plan) {
    int sp = 0;
    for (const PriceRecord& price : plan.prices)
        sp += price.kind == PriceKind::Sp ? 1 : 0;
    // Exchange prices are the records that are not SPs; this planner records no other kind.
    const int exchange = static_cast<int>(plan.prices.size()) - sp;
    std::set<int> lines;
    // Rows are counted by distinct line, so a row with both an SP and an exchange problem counts
    // once.
    for (const ImportProblem& problem : plan.book_problems)
        lines.insert(problem.line);
    return counted(sp, "SP", "SPs") + ", " +
           counted(exchange, "exchange price", "exchange prices") + ", " +
           counted(static_cast<int>(plan.outcomes.size()), "outcome", "outcomes") + ", " +
           counted(static_cast<int>(lines.size()), "row's prices not kept",
                   "rows' prices not kept");
}

} // namespace gallopex
