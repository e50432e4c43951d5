/*
 * Works out, without touching the database, what a parsed card would add. `plan_card` runs one
 * `CardPlanner` over the table: it refuses a refused table or one missing columns, groups storable
 * rows into meetings and races, puts each race through the add-race checks, then each of its rows
 * through the horse-wizard steps, then its places. Per-row state lives in `works_`, sized once, so
 * the `Work*` pointers the races hold stay valid; each `Work` reaches its `CardRow` by index.
 * Problems are gathered as they arise and stably sorted by line at the end.
 */
#include "import/card_plan.h"

#include "analysis/places.h"
#include "analysis/rating.h"
#include "import/card_columns.h"
#include "import/card_values.h"
#include "import/import_text.h"
#include "model/entry_checks.h"
#include "model/text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace gallopex {

namespace {

// The wizards' number boxes hold two characters, and so does the stones box.
constexpr std::size_t NUMBER_BOX_LENGTH = 2;
// The largest stones figure the two-character stones box can show, so the heaviest weight taken is
// 99st 13lb.
constexpr int HEAVIEST_STONES = 99;

// A row on its way through the rules.
struct Work {
    // Points into the table's rows; the table must outlive the planner.
    const CsvRow* csv = nullptr;
    std::size_t index = 0; // into CardPlan::rows
    // Set by `leave_out_shown` or by a race's refusal; later steps skip rows that have it.
    bool left_out = false;
    // Filled by `read_weight_and_price` only for races that pass the runners checks; empty when
    // the text is not read as a weight.
    std::optional<CardWeight> weight;
    // Read from the odds column; `betting_from_odds` compares these across the race.
    std::optional<Price> price;
};

// A race being planned; `rows` are every grouped row of the race in file order, whether or not
// they come in later.
struct RaceWork {
    CardRace race;
    std::vector<Work*> rows;
};

struct MeetingWork {
    CardMeeting meeting;
    std::vector<RaceWork> races;
    // Rows with the same race-time text in one meeting share a race; an empty time is a race of
    // its own.
    std::map<std::string, std::size_t> race_of; // by race time
};

// Used once per plan: it writes straight into the `CardPlan` it is given.
class CardPlanner {
public:
    // The columns are found from the header even for a table that is refused.
    CardPlanner(const CsvTable& table, const CardOptions& options, CardPlan& plan)
        : table_(table), options_(options), plan_(plan),
          columns_(find_columns(table.header, SheetKind::Card)) {}

    void run() {
        // Recorded first so the plan shows it even when refused.
        plan_.entries_free = options_.free_entries;
        if (table_.refusal) {
            plan_.refusal = utf8_text(*table_.refusal);
            return;
        }
        plan_.ignored_columns = columns_.ignored;
        plan_.ignored_more = columns_.ignored_more;
        // A missing column stops planning: no row is read.
        const std::vector<std::string> missing = missing_columns(columns_, SheetKind::Card);
        if (!missing.empty()) {
            plan_.refusal = utf8_text(joined_lines(missing));
            return;
        }
        if (table_.rows.empty()) {
            plan_.refusal = "The card has its header row but no runners.";
            return;
        }
        // The rest of the planning works on the groups `group_rows` builds.
        group_rows();
        for (MeetingWork& meeting : meetings_) {
            for (RaceWork& race : meeting.races) {
                // A race that fails has already marked its rows left out and is dropped.
                if (plan_race(meeting.meeting, race))
                    meeting.meeting.races.push_back(std::move(race.race));
            }
            // A meeting left with no races needs no list position. Otherwise it takes one for
            // itself and one per race: 3 races need 4.
            if (!meeting.meeting.races.empty()) {
                plan_.entries_needed += 1 + static_cast<int>(meeting.meeting.races.size());
                plan_.meetings.push_back(std::move(meeting.meeting));
            }
        }
        // The meetings stay in the plan for the preview, but `can_import` is then false.
        if (plan_.entries_needed > plan_.entries_free) {
            plan_.refusal = "The card needs " + counted(plan_.entries_needed, "entry", "entries") +
                            " in the list, one for each meeting and each race, but the "
                            "database has room for only " +
                            std::to_string(plan_.entries_free) + " more (it holds at most " +
                            std::to_string(MAX_ENTRIES) + ").";
        }
        // Stable, so problems of one line keep the order they were found in.
        std::stable_sort(
            plan_.problems.begin(), plan_.problems.end(),
            [](const ImportProblem& a, const ImportProblem& b) { return a.line < b.line; });
    }

private:
    CsvValue value(const Work& work, CardField field) const {
        return value_at(*work.csv, columns_[field]);
    }
    std::string text(const Work& work, CardField field) const {
        return std::string(value(work, field).text);
    }
    // The plan's record of this row, shared by every step.
    CardRow& row(const Work& work) { return plan_.rows[work.index]; }

    // Messages are put together from the card's Latin-1 texts; the plan keeps them as
    // text for people, in UTF-8.
    static std::string shown(const std::string& message) { return utf8_text(one_line(message)); }

    // Goes to the plan's list only; the row's own `problem` text is left alone.
    void add_problem(int line, ProblemKind kind, const std::string& message) {
        plan_.problems.push_back({line, kind, shown(message)});
    }

    // Leaves the row out with `message` (the first reason is the one given).
    bool leave_out(Work& work, const std::string& message) {
        return leave_out_shown(work, shown(message));
    }
    // Always false, so callers can return its result. It replaces the row's problem text, and each
    // step stops at its first leave-out, so the first reason stands.
    bool leave_out_shown(Work& work, const std::string& shown_message) {
        work.left_out = true;
        CardRow& r = row(work);
        r.outcome = RowOutcome::LeftOut;
        r.problem = shown_message;
        plan_.problems.push_back({r.line, ProblemKind::LeftOut, shown_message});
        return false;
    }

    // Adds to the row's text, space-separated, and lists the problem too.
    void note(Work& work, ProblemKind kind, const std::string& message) {
        CardRow& r = row(work);
        r.problem += (r.problem.empty() ? "" : " ") + shown(message);
        add_problem(r.line, kind, message);
    }

    // --- Meetings and races ------------------------------------------------------------

    // A value the database cannot store stops the row, in any column that is read.
    bool storable(Work& work) {
        // Checks every column that is read, not just the ones this row's steps use.
        const std::string problem = row_problem(*work.csv, columns_);
        return problem.empty() || leave_out_shown(work, problem);
    }

    // Every row gets a `CardRow` with its line, number, name and odds, even one left out here, so
    // the preview lists all rows. A row goes on to a meeting and race only after passing the
    // storable, meeting-name and date checks, in that order.
    void group_rows() {
        works_.resize(table_.rows.size());
        plan_.rows.resize(table_.rows.size());
        std::map<std::pair<std::string, std::string>, std::size_t> meeting_of;
        for (std::size_t i = 0; i < table_.rows.size(); ++i) {
            Work& work = works_[i];
            work.csv = &table_.rows[i];
            work.index = i;
            CardRow& r = plan_.rows[i];
            r.line = work.csv->line;
            r.number = text(work, CardField::Number);
            r.name = single_line(text(work, CardField::Name));
            r.odds = text(work, CardField::Odds);
            if (!storable(work))
                continue;
            const std::optional<std::string> name = meeting_name(work);
            if (!name)
                continue;
            const std::optional<std::string> date = creation_date(work);
            if (!date)
                continue;
            r.meeting = *name;
            r.datecreate = *date;
            r.racetime = card_race_time(text(work, CardField::RaceTime));

            // The new meeting's index is offered as the current size. For rows Ascot, York, Ascot
            // on one date, the third row finds index 0 and adds nothing.
            auto [found, added] =
                meeting_of.try_emplace({r.meeting, r.datecreate}, meetings_.size());
            if (added) {
                meetings_.emplace_back();
                // A meeting's line is that of its first row; so is a race's below.
                meetings_.back().meeting = {r.line, r.meeting, r.datecreate, {}};
            }
            MeetingWork& meeting = meetings_[found->second];
            auto [race, new_race] = meeting.race_of.try_emplace(r.racetime, meeting.races.size());
            if (new_race) {
                meeting.races.emplace_back();
                meeting.races.back().race.line = r.line;
                meeting.races.back().race.racetime = r.racetime;
            }
            meeting.races[race->second].rows.push_back(&work);
        }
    }

    std::optional<std::string> meeting_name(Work& work) {
        std::string problem;
        const std::optional<std::string> name =
            card_meeting_name(text(work, CardField::Meeting), problem);
        if (!name)
            leave_out(work, problem);
        return name;
    }

    std::optional<std::string> creation_date(Work& work) {
        const std::string& written = text(work, CardField::Date);
        // A row without a date takes the options' date, so it joins any meeting whose rows write
        // that same date.
        if (written.empty())
            return datecreate_text(options_.date);
        std::string problem;
        const std::optional<std::string> date = card_datecreate(written, problem);
        if (!date)
            leave_out(work, problem);
        return date;
    }

    // The race and its rows, as the add-race wizard and then the horse wizard take them.
    // False when the race is left out.
    bool plan_race(const CardMeeting& meeting, RaceWork& work) {
        CardRace& race = work.race;
        // The race as messages name it: the meeting name with the shortened time, or "(no time)".
        const std::string name =
            meeting.name + (race.racetime.empty() ? " (no time)" : " " + shortened(race.racetime));
        // One problem is listed for the whole race, on its first row's line; each of its rows is
        // marked left out with the reason in its own text, but no per-row problems are added.
        const auto refuse = [&](const std::string& message) {
            add_problem(race.line, ProblemKind::LeftOut,
                        "The race " + name + " is left out with its " +
                            counted(static_cast<int>(work.rows.size()), "row", "rows") + ": " +
                            message);
            for (Work* w : work.rows) {
                w->left_out = true;
                CardRow& r = row(*w);
                r.outcome = RowOutcome::LeftOut;
                r.problem = shown("The race is left out: " + message);
            }
            return false;
        };

        // Length is checked before `check_race_time`, so an overlong time gets this message rather
        // than the check's.
        if (race.racetime.size() > RACE_TIME_LENGTH)
            return refuse("the race time is " + std::to_string(race.racetime.size()) +
                          " characters long; the race-time box takes " +
                          std::to_string(RACE_TIME_LENGTH) + ".");
        if (const EntryCheck time = check_race_time(race.racetime); !time.accepted())
            return refuse(*time.message);

        // Refuses the race itself when rows disagree.
        const std::optional<std::string> runners = runners_declared(work, refuse);
        if (!runners)
            return false;
        if (const EntryCheck check = check_runners(*runners); !check.accepted())
            return refuse(*check.message);
        // Also checked against the two-character box, as the wizard would have read it.
        if (const auto overflow = box_overflow(*runners, "number of runners"))
            return refuse(*overflow);
        // A value `to_int16` cannot hold becomes 0.
        race.tot_runners = to_int16(value_of(*runners)).value_or(0);

        // Every row's weight and price are read before any runner is planned: the fallback top
        // weight needs all weights, and each derived betting position needs the prices of all the
        // race's rows.
        for (Work* w : work.rows)
            read_weight_and_price(*w);
        const std::optional<double> top = top_weight(work, refuse);
        if (!top)
            return false;
        race.top_weight = *top;

        // Places come after runners, since they read `race.rows` and each runner's `horseno`.
        plan_runners(work, meeting);
        plan_places(work);
        return true;
    }

    // The runners column, agreed by every row that fills it; else the larger of the
    // highest horse number and the number of rows.
    template <typename Refuse>
    std::optional<std::string> runners_declared(RaceWork& work, const Refuse& refuse) {
        std::optional<std::string> given;
        for (Work* w : work.rows) {
            const std::string& t = text(*w, CardField::Runners);
            if (t.empty())
                continue;
            // Texts are compared by value, and the first one given is kept for the messages.
            if (given && value_of(*given) != value_of(t)) {
                refuse("its rows give different numbers of runners declared (" + *given + " and " +
                       t + ").");
                return std::nullopt;
            }
            if (!given)
                given = t;
        }
        if (given)
            return given;
        // Without the column: at least the row count. 6 rows with horse numbers up to 9 give 9; 10
        // rows numbered up to 8 give 10.
        double highest = static_cast<double>(work.rows.size());
        for (Work* w : work.rows)
            highest = std::max(highest, round_half_even(value_of(text(*w, CardField::Number))));
        return num_text(highest);
    }

    void read_weight_and_price(Work& work) {
        // The card's weight column decides how every runner weight is read; anything but kilograms
        // or pounds is read as written.
        const CardField kind = columns_.weight_kind();
        const WeightColumn column = kind == CardField::WeightKg   ? WeightColumn::Kilograms
                                    : kind == CardField::WeightLb ? WeightColumn::Pounds
                                                                  : WeightColumn::Written;
        work.weight = card_weight(text(work, kind), column);
        work.price = card_price(text(work, CardField::Odds));
    }

    // The top-weight column, agreed by every row that fills it and passing the add-race
    // wizard's checks; else the heaviest weight of the race's rows.
    template <typename Refuse>
    std::optional<double> top_weight(RaceWork& work, const Refuse& refuse) {
        std::optional<double> given;
        std::string given_text;
        for (Work* w : work.rows) {
            const std::string& t = text(*w, CardField::TopWeight);
            if (t.empty())
                continue;
            // Each filled cell is read as written, fitted to the boxes, and checked as the
            // add-race wizard's top weight before it is compared with the others.
            const std::optional<CardWeight> weight = card_weight(t, WeightColumn::Written);
            if (!weight) {
                refuse("the top weight " + quoted_value(t) + " is not a weight: " + WEIGHT_FORMS);
                return std::nullopt;
            }
            if (const auto problem = weight_box_problem(*weight, "top weight", t)) {
                refuse(*problem);
                return std::nullopt;
            }
            const WeightEntry entry =
                check_weight(WeightKind::TopWeight, weight->units, weight->texts);
            if (!entry.check.accepted()) {
                refuse(*entry.check.message);
                return std::nullopt;
            }
            // Compared by checked value, so cells written differently but weighing the same agree.
            if (given && *given != entry.check.value) {
                refuse("its rows give different top weights (" + given_text + " and " + t + ").");
                return std::nullopt;
            }
            given = entry.check.value;
            given_text = t;
        }
        if (given)
            return given;
        // Fallback: the heaviest row weight the boxes and the top-weight check accept; rows whose
        // weight fails either are skipped here.
        double heaviest = 0;
        for (Work* w : work.rows) {
            // A weight the boxes would not take leaves its row out at the weight step.
            if (w->left_out || !w->weight ||
                weight_box_problem(*w->weight, "weight", text(*w, columns_.weight_kind())))
                continue;
            const WeightEntry entry =
                check_weight(WeightKind::TopWeight, w->weight->units, w->weight->texts);
            if (entry.check.accepted())
                heaviest = std::max(heaviest, entry.check.value);
        }
        // No row gave a usable weight, including a race whose rows leave weight empty.
        if (heaviest <= 0) {
            refuse("no row gives a weight to take its top weight from.");
            return std::nullopt;
        }
        return heaviest;
    }

    // --- Runners -----------------------------------------------------------------------

    // A number box of the wizards holds two characters: a text that says more than its
    // first two is not what the wizard would have taken ("100" would be 10).
    static std::optional<std::string> box_overflow(const std::string& typed, const char* what) {
        // Fine when the text fits or its first two characters say the same; "100" reads as 10, so
        // it overflows.
        if (typed.size() <= NUMBER_BOX_LENGTH ||
            value_of(typed) == value_of(typed.substr(0, NUMBER_BOX_LENGTH)))
            return std::nullopt;
        return "The " + std::string(what) + " " + quoted_value(typed) +
               " does not fit the wizard's box of two characters.";
    }

    // The weight boxes take what their stones box of two characters can show: a stones
    // text that says more than its first two, or a weight over 99st 13lb in any unit
    // ("999999lb", "4000kg"), is not what the wizards would have taken.
    static std::optional<std::string> weight_box_problem(const CardWeight& weight, const char* what,
                                                         const std::string& written) {
        const std::string& stones = weight.texts.stones;
        // Only for stones-and-pounds weights: a stones text longer than the box whose value its
        // first two characters do not keep.
        if (weight.units == WeightUnits::StonesPounds && stones.size() > NUMBER_BOX_LENGTH &&
            value_of(stones) != value_of(stones.substr(0, NUMBER_BOX_LENGTH)))
            return "The " + std::string(what) + " " + quoted_value(written) +
                   " does not fit the wizard's stones box of two characters.";
        // Every unit is converted to pounds and then to stones: 1400lb is 100st, over the limit.
        const double pounds = weight_in_pounds(weight.units, weight.texts);
        if (stones_and_pounds(pounds).stones <= HEAVIEST_STONES)
            return std::nullopt;
        return "The " + std::string(what) + " " + quoted_value(written) +
               " is heavier than the weight boxes show: at most " +
               std::to_string(HEAVIEST_STONES) + "st 13lb, as the stones box takes two figures.";
    }

    // Refused entries leave the row out; false then.
    bool accepted(Work& work, const EntryCheck& check) {
        // True when accepted; otherwise leaves the row out and returns false.
        return check.accepted() || leave_out(work, *check.message);
    }
    bool fits(Work& work, const std::string& typed, const char* what) {
        const std::optional<std::string> overflow = box_overflow(typed, what);
        return !overflow || leave_out(work, *overflow);
    }

    // What a row's steps through the horse wizard gave.
    struct RunnerSteps {
        std::string number;
        // The horse number as a number, the runner slot it fills.
        int16_t slot = 0;
        std::string name;
        std::string cut_note; // the name was cut to the box
        FormBoxes form;
        bool has_form = false;
        // The form entries `complete_form` gives; 0 when there is no form.
        int16_t entries = 0;
        std::string age;
        double weight = 0;
        std::string betting;
        std::string unrated; // why the runner gets no rating, if it gets none
    };

    // Runs each row not yet left out through the wizard's steps in order: horse, form, age,
    // weight, betting. A failing step stops the row; only rows that finish are added to
    // `race.rows`.
    void plan_runners(RaceWork& work, const CardMeeting& meeting) {
        CardRace& race = work.race;
        // Runners are rated against the race's own top weight, as if the card's weights
        // were typed in the card's own units.
        const std::string shown_top_weight = num_text(race.top_weight);
        // The declared runners as the text the wizard would hold.
        const std::string runners_text = num_text(race.tot_runners);
        // Horse number to the line that first claimed it, within this race.
        std::map<int16_t, int> slot_lines;

        for (Work* w : work.rows) {
            if (w->left_out)
                continue;
            row(*w).meeting = meeting.name;
            RunnerSteps steps;
            if (!horse_step(*w, race, slot_lines, steps))
                continue;
            form_step(*w, steps);
            if (!age_step(*w, steps))
                continue;
            // The top weight goes through its text form, so runners are checked against the value
            // the box would have shown.
            const std::optional<double> weight = weight_carried(*w, value_of(shown_top_weight));
            if (!weight)
                continue;
            steps.weight = *weight;
            if (!betting_step(work, *w, steps))
                continue;
            finish_row(*w, steps, shown_top_weight, runners_text);
            race.rows.push_back(w->index);
        }
    }

    // Step 1: the horse number and name. False when the row is left out.
    bool horse_step(Work& w, const CardRace& race, std::map<int16_t, int>& slot_lines,
                    RunnerSteps& steps) {
        steps.number = text(w, CardField::Number);
        // Checked against the race's declared runners, then against the two-character box.
        if (!accepted(w, check_horse_number(steps.number, race.tot_runners)) ||
            !fits(w, steps.number, "horse number"))
            return false;
        steps.slot = to_int16(value_of(steps.number)).value_or(0);
        // The first row with a number keeps it; later ones are left out, naming that first line.
        if (auto [taken, added] = slot_lines.try_emplace(steps.slot, row(w).line); !added) {
            leave_out(w, "Horse number " + std::to_string(steps.slot) +
                             " is given twice in this race (first on line " +
                             std::to_string(taken->second) + ").");
            return false;
        }
        std::string name = single_line(text(w, CardField::Name));
        if (has_control_character(name)) {
            leave_out(w, "The horse name holds a control character.");
            return false;
        }
        // The cut is only noted: the note is added after the runner is stored, so a row left out
        // later never gets it.
        if (name.size() > HORSE_NAME_LENGTH) {
            steps.cut_note = "The horse name " + quoted_value(name) + " is cut to " +
                             std::to_string(HORSE_NAME_LENGTH) + " characters, as the wizard " +
                             "takes it.";
            name.resize(HORSE_NAME_LENGTH);
        }
        steps.name = name;
        return true;
    }

    // Step 2: the form, one character per box.
    void form_step(const Work& w, RunnerSteps& steps) const {
        const std::string figures = card_form_figures(text(w, CardField::Form));
        // Figures fill the boxes from 1, one character each.
        for (std::size_t k = 0; k < figures.size(); ++k)
            steps.form[k + 1] = std::string(1, figures[k]);
        // Form counts only when its first box passes the wizard's check, and only then is it
        // completed.
        steps.has_form = check_first_form(steps.form[1]).accepted();
        steps.entries = steps.has_form ? complete_form(steps.form) : 0;
    }

    // Step 3: the age. False when the row is left out.
    bool age_step(Work& w, RunnerSteps& steps) {
        steps.age = text(w, CardField::Age);
        // The wizard's age check first, then the box length.
        return accepted(w, check_age(steps.age)) && fits(w, steps.age, "age");
    }

    // Step 5: the position in the betting, else the odds' order, else the reason the
    // runner goes unrated. False when the row is left out.
    bool betting_step(const RaceWork& work, Work& w, RunnerSteps& steps) {
        const int16_t runners = work.race.tot_runners;
        steps.betting = text(w, CardField::Betting);
        if (!steps.betting.empty()) {
            if (!accepted(w, check_betting_position(steps.betting, runners)) ||
                !fits(w, steps.betting, "betting position"))
                return false;
        } else if (w.price) {
            // Derived positions are still checked: a runners column can declare fewer runners than
            // the race has priced rows.
            steps.betting = num_text(betting_from_odds(work, w));
            if (!accepted(w, check_betting_position(steps.betting, runners)))
                return false;
        } else if (const std::string& odds = text(w, CardField::Odds); !odds.empty()) {
            steps.unrated = "the odds " + quoted_value(odds) + " are not a price (write 5/2, " +
                            "5-2, evens, 4 or 3.50)";
        } else {
            steps.unrated = "the card gives no betting position or odds";
        }
        // No form is named first: no form and no odds give "the card gives no form and the card
        // gives no betting position or odds".
        if (!steps.has_form)
            steps.unrated =
                "the card gives no form" + (steps.unrated.empty() ? "" : " and " + steps.unrated);
        return true;
    }

    // The runner stored as the horse wizard stores it.
    void finish_row(Work& w, const RunnerSteps& steps, const std::string& shown_top_weight,
                    const std::string& runners_text) {
        // Builds the runner through `finish_runner` with the same inputs the horse wizard's Finish
        // uses.
        CardRow& r = row(w);
        Runner& runner = r.runner;
        runner.horseno = steps.slot;
        runner.name = horse_name_entered(steps.name);
        HorseFinish finish;
        finish.age = steps.age;
        finish.form = steps.form;
        finish.entries = steps.entries;
        finish.top_weight = shown_top_weight;
        finish.weight = steps.weight;
        finish.betting = steps.betting;
        finish.runners = runners_text;
        finish.horse_number = steps.number;
        finish_runner(runner, finish);
        r.outcome = RowOutcome::Imported;
        // A runner with any unrated reason loses its rating; its form is cleared only when the
        // form itself was missing.
        if (!steps.unrated.empty()) {
            // Only what the card gives is kept; the wizard can complete it later.
            runner.rating = 0;
            if (!steps.has_form)
                runner.form.fill(0);
            r.outcome = RowOutcome::Unrated;
            note(w, ProblemKind::Unrated, "Imported without a rating: " + steps.unrated + ".");
        }
        if (!steps.cut_note.empty())
            note(w, ProblemKind::Note, steps.cut_note);
    }

    // Step 4: the weight carried. Nothing when the row is left out.
    std::optional<double> weight_carried(Work& work, double top_weight) {
        // The weight is read from the same column the race used for its top weight.
        const CardField kind = columns_.weight_kind();
        const std::string& written = text(work, kind);
        CardWeight weight;
        if (!written.empty()) {
            // A filled cell that did not read as a weight leaves the row out; an empty one is left
            // to `check_weight` to judge.
            if (!work.weight) {
                leave_out(work, "The weight " + quoted_value(written) +
                                    " is not a weight: " + WEIGHT_FORMS);
                return std::nullopt;
            }
            weight = *work.weight;
            if (const auto problem = weight_box_problem(weight, "weight", written)) {
                leave_out(work, *problem);
                return std::nullopt;
            }
        } else if (kind == CardField::WeightKg) {
            weight.units = WeightUnits::Kilograms;
        }
        const WeightEntry entry =
            check_weight(WeightKind::WeightCarried, weight.units, weight.texts, top_weight);
        if (!accepted(work, entry.check))
            return std::nullopt;
        return entry.check.value;
    }

    // 1 + the number of the race's rows priced strictly shorter.
    static int betting_from_odds(const RaceWork& race, const Work& work) {
        // Counts every priced row of the race, including rows left out. With prices 2/1, 2/1 and
        // 5/1, both 2/1 runners get 1 and the 5/1 runner gets 3.
        int position = 1;
        for (const Work* other : race.rows) {
            if (other->price && shorter_price(*other->price, *work.price))
                ++position;
        }
        return position;
    }

    // --- Places ------------------------------------------------------------------------

    void plan_places(RaceWork& work) {
        // Only rows that came in can give places; `places_open` limits how many places the
        // declared runners allow.
        CardRace& race = work.race;
        const int16_t open = places_open(race.tot_runners);
        // The line each stored place came from, for the duplicate note.
        std::array<int, PLACES + 1> given_on{};
        for (const std::size_t index : race.rows) {
            Work& w = works_[index];
            const double place = value_of(text(w, CardField::Place));
            // Only whole numbers from 1 to `PLACES` count; anything else is read as no place.
            if (place < 1 || place > PLACES || place != std::floor(place))
                continue;
            const auto k = static_cast<int16_t>(place);
            CardRow& r = row(w);
            // A place the race does not open is noted, not stored.
            if (k > open) {
                note(w, ProblemKind::Note, untaken_place_note(k, race.tot_runners));
                continue;
            }
            // The first row to give a place keeps it; a later one gets a note naming that row's
            // horse and line.
            if (race.actuals.place[k] != 0) {
                note(w, ProblemKind::Note,
                     "The place " + std::string(PLACE_LABELS[k]) + " is not stored: horse " +
                         std::to_string(race.actuals.place[k]) + " (line " +
                         std::to_string(given_on[k]) + ") already came " + PLACE_LABELS[k] + ".");
                continue;
            }
            race.actuals.place[k] = r.runner.horseno;
            given_on[k] = r.line;
            r.place = k;
        }
    }

    const CsvTable& table_;
    const CardOptions& options_;
    CardPlan& plan_;
    CardColumns columns_;
    // Sized once in `group_rows` and never resized, so races' pointers into it stay valid.
    std::vector<Work> works_;
    std::vector<MeetingWork> meetings_;
};

} // namespace

int CardPlan::races() const {
    int count = 0;
    for (const CardMeeting& meeting : meetings)
        count += static_cast<int>(meeting.races.size());
    return count;
}

// Counts only runners that come in, not every row.
int CardPlan::runners() const {
    int count = 0;
    for (const CardMeeting& meeting : meetings) {
        for (const CardRace& race : meeting.races)
            count += static_cast<int>(race.rows.size());
    }
    return count;
}

// Counts rows left out anywhere: at grouping, with their race, or at a runner step.
int CardPlan::rows_left_out() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const CardRow& row) {
        return row.outcome == RowOutcome::LeftOut;
    }));
}

int CardPlan::unrated() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const CardRow& row) {
        return row.outcome == RowOutcome::Unrated;
    }));
}

// The planner writes into `plan`, which is then returned.
CardPlan plan_card(const CsvTable& table, const CardOptions& options) {
    CardPlan plan;
    CardPlanner(table, options, plan).run();
    return plan;
}

int free_entries(const Model& model) {
    // Positions 1 to `next_free - 1` are in use: with `next_free` at 11, ten are used and
    // `MAX_ENTRIES - 10` are free.
    return MAX_ENTRIES - (model.state.next_free - 1);
}

std::string card_totals(const CardPlan& plan) {
    std::string text = counted(static_cast<int>(plan.meetings.size()), "meeting", "meetings") +
                       ", " + counted(plan.races(), "race", "races") + ", " +
                       counted(plan.runners(), "runner", "runners") + ", " +
                       counted(plan.rows_left_out(), "row left out", "rows left out");
    // The unrated count is appended only when there is at least one.
    if (const int unrated = plan.unrated(); unrated > 0)
        text += ", " + std::to_string(unrated) + " not rated";
    return text;
}

} // namespace gallopex
