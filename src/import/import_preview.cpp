/*
 * Builds the preview table of a card or results import from its plan, and turns that table into
 * aligned plain text for a terminal. Each plan row becomes a PreviewRow with one cell per heading,
 * in heading order. A cell holds UTF-8 text to show and, for numeric columns, the number the
 * column sorts by. The card's and database's Latin-1 values pass through utf8_text, while problems
 * are already UTF-8. When a beta is given, fair_price_cells prices each race from its imported
 * rows, and a "Fair price" column is spliced into the headings and into every row at the same
 * index.
 */
#include "import/import_preview.h"

#include "analysis/places.h"
#include "analysis/race_fair_prices.h"
#include "analysis/rating.h"
#include "import/import_text.h"
#include "model/entry_checks.h"
#include "model/text.h"

#include <algorithm>

namespace gallopex {

namespace {

// A cell of the card's or the database's Latin-1 text.
PreviewCell text_cell(const std::string& latin1) {
    return {utf8_text(latin1), std::nullopt};
}

// A cell of text that is UTF-8 already (the problems).
PreviewCell shown_cell(std::string utf8) {
    return {std::move(utf8), std::nullopt};
}

PreviewCell number_cell(double number) {
    // Setting both the text and the number makes the column sort numerically rather than by its
    // digits as text.
    return {num_text(number), number};
}

// A number as the card wrote it, sorting by its value when it reads as one.
PreviewCell written_number_cell(const std::string& written) {
    // A blank written number gives a wholly empty cell, with no text and no sort value.
    if (written.empty())
        return {};
    return {utf8_text(written), value_of(written)};
}

PreviewCell place_cell(int16_t place) {
    // Anything outside 1 to PLACES, 0 included, shows as an empty cell, so rows without a stored
    // place stay blank.
    if (place < 1 || place > PLACES)
        return {};
    // The label table is indexed by the place itself, and the place is also the sort value, so 1st
    // sorts before 2nd.
    return {PLACE_LABELS[static_cast<std::size_t>(place)], place};
}

// The six stored figures as they will show: one digit per box, a 0 for a box that reads
// nothing (a letter, a 0); nothing for a form never entered.
std::string form_shown(const Runner& runner) {
    std::string shown;
    // The stored form is read from index 1 up to FORM_FIGURES inclusive, so six figures give six
    // characters.
    for (int k = 1; k <= FORM_FIGURES; ++k)
        shown += form_box_text(runner.form[k]);
    return shown;
}

std::vector<std::string> shown_headings(const std::vector<std::string>& headings) {
    std::vector<std::string> shown;
    shown.reserve(headings.size());
    for (const std::string& heading : headings)
        shown.push_back(utf8_text(heading));
    return shown;
}

// The characters of a UTF-8 text, for lining up columns.
std::size_t characters(std::string_view utf8) {
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), which is one per
    // character: "Café" is 5 bytes but 4 characters.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

const char* outcome_text(RowOutcome outcome) {
    switch (outcome) {
    // An imported row shows nothing in the outcome column, so only rows that did not come in stand
    // out.
    case RowOutcome::Imported:
        return "";
    case RowOutcome::Unrated:
        return "not rated";
    case RowOutcome::LeftOut:
        return "left out";
    case RowOutcome::Unused:
        return "not used";
    }
    // Reached only for a value outside the enumerators listed.
    return "";
}

// The fair price cell of each row of the plan, by the rows of each race that come in rated.
std::vector<PreviewCell> fair_price_cells(const CardPlan& plan, double beta) {
    // One cell per plan row, default empty with no number, so rows that get no price keep a blank
    // cell that sorts as nothing.
    std::vector<PreviewCell> cells(plan.rows.size());
    for (const CardMeeting& meeting : plan.meetings) {
        for (const CardRace& race : meeting.races) {
            std::vector<FairPriceEntry> entries;
            for (const std::size_t row : race.rows) {
                const CardRow& card_row = plan.rows[row];
                // Only imported rows share the race's chances; an unrated, unused or left-out
                // runner neither gets a price nor changes the others'.
                if (card_row.outcome == RowOutcome::Imported)
                    entries.push_back({card_row.runner.horseno, card_row.runner.rating});
            }
            const std::vector<FairRunner> fair = race_fair_prices(beta, entries);
            for (const std::size_t row : race.rows) {
                const CardRow& card_row = plan.rows[row];
                // A row's price is looked up by horse number in its race's list, and only for
                // imported rows.
                const FairRunner* runner = card_row.outcome == RowOutcome::Imported
                                               ? fair_runner(fair, card_row.runner.horseno)
                                               : nullptr;
                // fair_price is optional; a runner the model gives no price keeps its blank cell.
                if (runner && runner->fair_price)
                    cells[row] = {fair_price_text(*runner), *runner->fair_price};
            }
        }
    }
    return cells;
}

} // namespace

std::string weight_shown(const Settings& settings, double pounds) {
    // weight_texts formats the same pound figure for each unit, and the switch picks which parts
    // to join; kilograms comes after the switch as the last case.
    const WeightUnits units = weight_units(settings);
    const WeightTexts texts = weight_texts(units, pounds);
    switch (units) {
    case WeightUnits::StonesPounds:
        return texts.stones + "st " + texts.pounds + "lb";
    case WeightUnits::PoundsOnly:
        return texts.pounds + "lb";
    case WeightUnits::Kilograms:
        break;
    }
    return texts.kilograms + "kg";
}

ImportPreview card_preview(const CardPlan& plan, const Settings& settings,
                           std::optional<double> beta) {
    ImportPreview preview;
    // Indices run 0 Line to 12 Problem; the cell list built below must follow this order exactly.
    preview.headings = {"Line", "Meeting", "Date",    "Time",   "No.",   "Horse",  "Form",
                        "Age",  "Weight",  "Betting", "Rating", "Place", "Problem"};
    preview.problem_column = 12;
    // The fair prices follow the ratings.
    constexpr std::size_t FAIR_PRICE_COLUMN = 11;
    std::vector<PreviewCell> fair_prices;
    if (beta) {
        fair_prices = fair_price_cells(plan, *beta);
        preview.headings.insert(preview.headings.begin() + FAIR_PRICE_COLUMN, "Fair price");
        ++preview.problem_column;
    }
    for (std::size_t r = 0; r < plan.rows.size(); ++r) {
        const CardRow& row = plan.rows[r];
        PreviewRow shown;
        shown.outcome = row.outcome;
        const Runner& runner = row.runner;
        // A left-out row has no runner read from it, so it shows the card's written number and
        // name and leaves the runner's other columns blank. Unrated and unused rows still show
        // what was read.
        const bool in = row.outcome != RowOutcome::LeftOut;
        shown.cells = {
            number_cell(row.line),
            text_cell(row.meeting),
            text_cell(row.datecreate),
            text_cell(row.racetime),
            in ? number_cell(runner.horseno) : written_number_cell(row.number),
            text_cell(in ? runner.name : row.name),
            text_cell(in ? form_shown(runner) : ""),
            in ? number_cell(runner.age) : PreviewCell{},
            in ? text_cell(weight_shown(settings, runner.weight)) : PreviewCell{},
            in && runner.betting_pos > 0 ? number_cell(runner.betting_pos) : PreviewCell{},
            row.outcome == RowOutcome::Imported  ? number_cell(runner.rating)
            : row.outcome == RowOutcome::Unrated ? text_cell("not rated")
                                                 : PreviewCell{},
            place_cell(row.place),
            shown_cell(row.problem),
        };
        // The weight sorts by pounds, whatever the units show.
        if (in)
            shown.cells[8].number = runner.weight;
        // fair_prices has one cell per plan row, so index r matches this row. Inserting at the
        // same index as the heading keeps cells aligned with headings.
        if (beta)
            shown.cells.insert(shown.cells.begin() + FAIR_PRICE_COLUMN, fair_prices[r]);
        preview.rows.push_back(std::move(shown));
    }
    preview.problems = plan.problems;
    preview.ignored_columns = shown_headings(plan.ignored_columns);
    preview.ignored_more = plan.ignored_more;
    preview.totals = card_totals(plan);
    preview.refusal = plan.refusal;
    preview.can_import = plan.can_import();
    return preview;
}

ImportPreview results_preview(const ResultsPlan& plan) {
    ImportPreview preview;
    preview.headings = {"Line", "Meeting", "Date", "Time", "No.", "Horse", "Place", "Problem"};
    // Index 7 is "Problem" in the heading list above.
    preview.problem_column = 7;
    for (const ResultRow& row : plan.rows) {
        PreviewRow shown;
        shown.outcome = row.outcome;
        shown.cells = {
            number_cell(row.line),
            text_cell(row.meeting),
            text_cell(row.datecreate),
            text_cell(row.racetime),
            row.horse > 0 ? number_cell(row.horse) : written_number_cell(row.number),
            text_cell(row.horse_name.empty() ? row.name : row.horse_name),
            row.place > 0 ? place_cell(row.place) : text_cell(row.place_text),
            shown_cell(row.problem),
        };
        preview.rows.push_back(std::move(shown));
    }
    preview.problems = plan.problems;
    preview.ignored_columns = shown_headings(plan.ignored_columns);
    preview.ignored_more = plan.ignored_more;
    preview.totals = results_totals(plan);
    preview.refusal = plan.refusal;
    preview.can_import = plan.can_import();
    return preview;
}

std::string preview_text(const ImportPreview& preview) {
    // Every column but the problems, then what became of the row.
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> heading;
    for (std::size_t c = 0; c < preview.headings.size(); ++c) {
        // The problem column is dropped from the text table; problems are printed separately, each
        // on its own line.
        if (static_cast<int>(c) != preview.problem_column)
            heading.push_back(preview.headings[c]);
    }
    // The last column holds each row's outcome and has no heading text.
    heading.emplace_back("");
    lines.push_back(heading);
    for (const PreviewRow& row : preview.rows) {
        std::vector<std::string> line;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            if (static_cast<int>(c) != preview.problem_column)
                line.push_back(row.cells[c].text);
        }
        line.emplace_back(outcome_text(row.outcome));
        lines.push_back(line);
    }
    std::vector<std::size_t> widths(heading.size(), 0);
    for (const auto& line : lines) {
        for (std::size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], characters(line[c]));
    }
    std::string text;
    for (const auto& line : lines) {
        std::string out;
        for (std::size_t c = 0; c < line.size(); ++c) {
            if (c > 0)
                out += "  ";
            // Each cell is padded with blanks to its column's widest entry, and two blanks
            // separate columns.
            out += line[c] + std::string(widths[c] - characters(line[c]), ' ');
        }
        // Trailing padding goes; an all-blank line has find_last_not_of return npos, npos + 1
        // wraps to 0, and the whole line is erased.
        out.erase(out.find_last_not_of(' ') + 1);
        text += out + "\n";
    }
    // With no rows, even the heading line is dropped, leaving only the refusal or totals line.
    if (preview.rows.empty())
        text.clear();
    // A refusal takes the place of the totals, since nothing would be imported.
    if (preview.refusal)
        text += *preview.refusal + "\n";
    else
        text += preview.totals + "\n";
    return text;
}

std::string grouped_count(std::size_t count) {
    // Commas are inserted from the right every three digits. For 399990, at = 6 puts a comma at 3,
    // giving "399,990", and at = 3 ends the loop. Going leftward means each insertion never moves
    // a position still to be used.
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string ignored_columns_text(const ImportPreview& preview) {
    std::string text;
    for (const std::string& heading : preview.ignored_columns)
        text += (text.empty() ? "\"" : ", \"") + heading + "\"";
    if (preview.ignored_more > 0)
        text += " ... and " + grouped_count(preview.ignored_more) + " more";
    return text;
}

std::string problem_line(const ImportProblem& problem) {
    if (problem.line == 0)
        return problem.message;
    return "line " + std::to_string(problem.line) + ": " + problem.message;
}

} // namespace gallopex
