/*
 * Builds the readable report and the CSV lines of a database by walking the entry list in slot
 * order. text_report writes a heading at each meeting entry and, for each race, the runners,
 * ranking and result blocks worked out from race_outcome. It adds each race's outcome to a meeting
 * tally and to a whole-database tally. The meeting tally is printed and reset at the next meeting
 * and at the end. csv_header names the columns for a column set, and csv_rows yields one line per
 * entered runner of each race.
 */
#include "text_report.h"

#include "analysis/outcome.h"
#include "analysis/places.h"
#include "analysis/prediction.h"
#include "analysis/rating.h"
#include "model/csv_text.h"
#include "model/entry_list.h"
#include "model/text.h"

#include <string_view>

namespace gallopex::cli {

namespace {

// Pads on the right to at least `width`. A longer text is kept whole rather than cut, so a long
// name pushes the later columns along.
std::string padded(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// Right-aligns by padding on the left: right("7", 2) gives " 7". A text of `width` bytes or more
// comes back unchanged.
std::string right(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// A runner counts as entered only by a positive weight. The report and the CSV rows both skip
// slots that fail this.
bool is_entered(const Runner& runner) {
    return runner.weight > 0;
}

// Only metricset 1 selects kilograms. Every other value shows stones and pounds.
std::string weight_text(const Model& model, double pounds) {
    if (model.settings.metricset == 1)
        return kilograms_text(pounds) + "kg";
    const StonesPounds weight = stones_and_pounds(pounds);
    return num_text(weight.stones) + "st " + num_text(weight.pounds) + "lb";
}

// "Horse 7 (Name)" for a runner slot of the race, "Horse 25" for a number beyond them.
std::string horse_text(const Position& race, int16_t horse) {
    std::string text = "Horse " + std::to_string(horse);
    // Only a number in 1..MAX_RUNNERS indexes the runners array. A number outside that range is
    // printed without a name rather than read past the slots.
    if (horse >= 1 && horse <= MAX_RUNNERS)
        text += " (" + race.runners[horse].name + ")";
    return text;
}

std::string points(int count) {
    // Singular only for exactly one, so zero reads "0 points".
    return std::to_string(count) + (count == 1 ? " point" : " points");
}

std::string of(int part, int whole) {
    std::string text = std::to_string(part) + " of " + std::to_string(whole);
    // Rounds the percentage half up by adding half the whole before the integer division: 2 of 3
    // gives (200 + 1) / 3 = 67%. With a zero whole the percentage is left off, so there is no
    // division by zero.
    if (whole > 0)
        text += " (" + std::to_string((part * 100 + whole / 2) / whole) + "%)";
    return text;
}

void runners_block(const Model& model, const Position& race, std::string& out) {
    bool any = false;
    for (int slot = 1; slot <= MAX_RUNNERS; ++slot) {
        const Runner& runner = race.runners[slot];
        if (!is_entered(runner))
            continue;
        // The column header goes in just before the first entered runner, so a race with none gets
        // only the closing line.
        if (!any)
            out += "  No  Horse                 Form          Age  Weight      Bet  Rating\n";
        any = true;
        out += "  " + right(std::to_string(slot), 2) + "  " + padded(runner.name, 20) + "  " +
               padded(form_figures_text(runner), 12) + "  " + right(std::to_string(runner.age), 3) +
               "  " + padded(weight_text(model, runner.weight), 10) + "  " +
               right(std::to_string(runner.betting_pos), 3) + "  " +
               right(std::to_string(runner.rating), 6) + "\n";
    }
    if (!any)
        out += "  No runner entered.\n";
}

void ranking_block(const Position& race, const RaceOutcome& outcome, std::string& out) {
    bool ranked = false;
    // Any ranking slot holding a horse number makes the race ranked. All slots are scanned, and
    // the printing loop below skips empty ones the same way.
    for (int16_t p = 1; p <= MAX_RUNNERS; ++p)
        ranked = ranked || outcome.ranking[p].horseno != 0;
    if (!ranked) {
        out += "  Ranking: no runner rated.\n";
        return;
    }
    out += "  Ranking:\n";
    for (int16_t p = 1; p <= MAX_RUNNERS; ++p) {
        const PredictionItem& item = outcome.ranking[p];
        if (item.horseno == 0)
            continue;
        std::string line = "    " + right(std::to_string(p), 2) + "  " +
                           padded(horse_text(race, item.horseno), 30) + "  " +
                           right(std::to_string(item.rating), 6);
        // A stake is marked only on ranks 1 and 2, and only where bet_points gives that horse a
        // positive stake.
        if (const int stake = bet_points(outcome.bet, item.horseno); stake > 0 && p <= 2)
            line += "  <- " + std::to_string(stake) + " Point Win";
        out += line + "\n";
    }
    // A zero first horse means no bet was suggested, so no bet line is written.
    if (outcome.bet.first != 0)
        out += "  " + suggested_bet_text(outcome.bet) + "\n";
}

void result_block(const Position& race, const RaceOutcome& outcome, std::string& out) {
    // The number of places listed follows from the declared runner count as places_open works it
    // out. Each place is shown, with "-" where no horse is entered for it.
    const int16_t open = places_open(working_runners(num_text(race.details.tot_runners)));
    std::string result;
    bool any = false;
    for (int16_t k = 1; k <= open; ++k) {
        const int16_t horse = race.actuals.place[k];
        if (k > 1)
            result += ", ";
        result += std::string(PLACE_LABELS[k]) + " " + (horse != 0 ? horse_text(race, horse) : "-");
        any = any || horse != 0;
    }
    // Reads "not entered" unless at least one of those places holds a horse.
    out += "  Result: " + (any ? result : std::string("not entered")) + "\n";

    const PredictionItem& top = outcome.ranking[1];
    const PredictionItem& second = outcome.ranking[2];
    // No verdict when the race has no winner entered or its top-ranked runner is unrated (rating
    // 0). The second runner's part is also left off when that runner's rating is 0.
    if (outcome.winner == 0 || top.rating == 0)
        return;
    std::string verdict = "  Top rated horse " + std::to_string(top.horseno) +
                          (outcome.top_rated_won ? " won" : " lost");
    if (second.rating != 0)
        verdict += "; second top rated horse " + std::to_string(second.horseno) +
                   (outcome.second_rated_won ? " won" : " lost");
    verdict += ". The suggested bet put " + points(outcome.points_on_winner) +
               " on the winner and " + points(outcome.points_on_losers) + " on losers.\n";
    out += verdict;
}

void totals_block(const OutcomeTotals& totals, const std::string& indent, std::string& out) {
    // The race count is always written. The win rates and points follow only for a non-zero count.
    out += indent +
           "Races with a winner entered and a rated runner: " + std::to_string(totals.races) + "\n";
    if (totals.races == 0)
        return;
    out += indent + "Top rated won: " + of(totals.top_rated_won, totals.races) + "\n";
    out += indent + "Second top rated won: " + of(totals.second_rated_won, totals.races) + "\n";
    out += indent + "Suggested bets: " + points(totals.points_on_winners) + " on winners, " +
           points(totals.points_on_losers) + " on losers\n";
}

} // namespace

std::string text_report(const Model& model) {
    std::string out = model.settings.metricset == 1 ? "Weights in kilograms.\n"
                                                    : "Weights in stones and pounds.\n";
    OutcomeTotals database;
    OutcomeTotals meeting;
    bool in_meeting = false;
    bool any_entry = false;
    // Totals are printed only once a meeting heading has been seen, and the tally is reset either
    // way. Races before the first meeting therefore count in the database totals only.
    auto close_meeting = [&] {
        if (in_meeting) {
            out += "\n  Meeting totals\n";
            totals_block(meeting, "    ", out);
        }
        meeting = OutcomeTotals{};
    };

    // Entries are walked from slot 1 to MAX_ENTRIES. Kinds other than Meeting and Race are passed
    // over.
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p) {
        const Position& position = model.list[p];
        if (position.entry.kind == EntryKind::Meeting) {
            close_meeting();
            in_meeting = true;
            any_entry = true;
            std::string heading = position.entry.caption;
            if (!position.entry.datecreate.empty())
                heading += " (created " + position.entry.datecreate + ")";
            // The underline has one '=' per byte of the heading, which matches its width because
            // the text is single-byte.
            out += "\n" + heading + "\n" + std::string(heading.size(), '=') + "\n";
        } else if (position.entry.kind == EntryKind::Race) {
            // This heading is written at most once: only when a race comes before any meeting or
            // other race.
            if (!in_meeting && !any_entry)
                out += "\n(Races without a meeting)\n";
            any_entry = true;
            const RaceOutcome outcome = race_outcome(model, p);
            out += "\nRace " + position.entry.caption + "\n";
            runners_block(model, position, out);
            ranking_block(position, outcome, out);
            result_block(position, outcome, out);
            meeting.add(outcome);
            database.add(outcome);
        }
    }
    close_meeting();
    // When no meeting or race was seen, this line is added and the database totals still follow
    // with a zero count.
    if (!any_entry)
        out += "\nThe database holds no meetings.\n";
    out += "\nWhole database\n";
    totals_block(database, "  ", out);
    return out;
}

std::string csv_header(CsvColumns columns) {
    // The Season set adds the meeting's creation text, race number, declared runners and top
    // weight to the meeting and race time.
    const std::string race_columns = columns == CsvColumns::Season
                                         ? "file,meeting,meeting_created,race_time,race_number,"
                                           "runners_declared,top_weight_lb"
                                         : "meeting,race_time";
    // Only the header carries a CR LF. The lines from csv_rows have no line end.
    return race_columns + ",horse_number,name,form_1,form_2,form_3,form_4,form_5,form_6,age,"
                          "weight_lb,betting_pos,rating,rank,bet_points,place\r\n";
}

std::vector<std::string> csv_rows(const Model& model, CsvColumns columns) {
    std::vector<std::string> rows;
    int16_t meeting = 0;
    int race_number = 0; // among the races since the meeting above
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p) {
        const Position& race = model.list[p];
        if (race.entry.kind == EntryKind::Meeting) {
            // race_number restarts at each meeting, so it counts races within a meeting. Races
            // before any meeting leave `meeting` at 0.
            meeting = p;
            race_number = 0;
        }
        if (race.entry.kind != EntryKind::Race)
            continue;
        ++race_number;
        const RaceOutcome outcome = race_outcome(model, p);
        std::string race_cells = csv_text(meeting_name_of(model, p));
        if (columns == CsvColumns::Season) {
            // With no meeting above, the creation cell is empty.
            const std::string created = meeting != 0 ? model.list[meeting].entry.datecreate : "";
            race_cells += "," + csv_text(created) + "," + csv_text(race.details.racetime) + "," +
                          std::to_string(race_number) + "," +
                          std::to_string(race.details.tot_runners) + "," +
                          num_text(race.details.top_weight);
        } else {
            race_cells += "," + csv_text(race.details.racetime);
        }
        for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot) {
            const Runner& runner = race.runners[slot];
            if (!is_entered(runner))
                continue;
            std::string row = race_cells + "," + std::to_string(slot) + "," + csv_text(runner.name);
            // One cell per form figure, 1 through FORM_FIGURES, each written as a text cell.
            for (int k = 1; k <= FORM_FIGURES; ++k)
                row += "," + csv_text(form_box_text(runner.form[k]));
            // A rank or place of 0 gives an empty cell. An unranked runner gets 0 bet points,
            // since bet_points is asked only for ranked ones.
            const int16_t rank = rank_of(outcome.ranking, slot);
            const int16_t place = place_of(race, slot);
            row += "," + std::to_string(runner.age) + "," + num_text(runner.weight) + "," +
                   std::to_string(runner.betting_pos) + "," + std::to_string(runner.rating) + "," +
                   (rank != 0 ? std::to_string(rank) : "") + "," +
                   std::to_string(rank != 0 ? bet_points(outcome.bet, slot) : 0) + "," +
                   (place != 0 ? std::to_string(place) : "");
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace gallopex::cli
