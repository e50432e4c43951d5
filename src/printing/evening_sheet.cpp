/*
 * Lays out the evening sheet on a PageOutput. It prints the title and the key, then takes the
 * races in order. A date line is printed whenever the date changes, then the race heading with the
 * column headings, one row per runner, and the labelled suggested bet and warning. Positions are
 * in twips, and the columns sit at fractions of the printable width, so the table follows the
 * paper's size. keep_room is checked before each block. When a runner's row forces a new page, the
 * race heading is repeated there, marked "(continued)". Font size and boldness are page state, so
 * each part sets what it needs and leaves bold off when it returns.
 */
#include "printing/evening_sheet.h"

#include "printing/page_parts.h"

#include <algorithm>
#include <array>
#include <exception>

namespace gallopex {

// Named apart from the other printouts, which are compiled with this file in one unit.
namespace sheet_layout {

// The left edge of dates, race titles and labels, in twips.
constexpr double LEFT = 150;
constexpr double TABLE_POINTS = 9;
constexpr double RACE_POINTS = 11;
constexpr double DATE_POINTS = 13;
// What a line of the table needs below the cursor (a 9-point line and some).
constexpr double LINE_ROOM = 300;

// The table's columns, as fractions of the printable width: where each starts (left-aligned)
// or ends (right-aligned).
struct Column {
    const char* heading;
    double at;
    bool right;
};
// A right-aligned column ends at its fraction, so numbers line up on their last digit. For
// example, on a 10000-twip width the Rank column ends at 550 twips and Horse starts at 1150.
constexpr std::array<Column, 9> COLUMNS = {{
    {"Rank", 0.055, true},
    {"No", 0.095, true},
    {"Horse", 0.115, false},
    {"Form", 0.42, false},
    {"Age", 0.58, true},
    {"Weight", 0.605, false},
    {"Bet", 0.745, true},
    {"Rating", 0.84, true},
    {"Forecast", 0.97, true},
}};
// The room the horse's name has before the form.
constexpr double NAME_ROOM = COLUMNS[3].at - COLUMNS[2].at - 0.01;
// The value mark, just after the forecast price.
constexpr double VALUE_MARK_AT = 0.978;

// The cells in COLUMNS order. An unrated runner (rank 0) and an empty forecast each show "-"
// instead of a blank.
std::array<std::string, 9> cells_of(const SheetRunner& runner) {
    return {runner.rank > 0 ? std::to_string(runner.rank) : std::string("-"),
            std::to_string(runner.horseno),
            runner.name,
            runner.form,
            runner.age,
            runner.weight,
            runner.betting,
            runner.rating,
            runner.forecast.empty() ? std::string("-") : runner.forecast};
}

// Prints one row and ends the line. Only the horse's name is shortened to fit its room: NAME_ROOM
// is 0.42 − 0.115 − 0.01 = 0.295 of the width, which is 2950 twips on a 10000-twip page.
void print_cells(PageOutput& page, const std::array<std::string, 9>& cells, bool value = false) {
    const double width = page.printable_width();
    for (std::size_t c = 0; c < COLUMNS.size(); ++c) {
        std::string text = cells[c];
        if (c == 2)
            text = fitted(page, text, NAME_ROOM * width);
        const double x = COLUMNS[c].at * width;
        // A right-aligned cell starts its own text width before the column's position.
        page.set_x(COLUMNS[c].right ? x - page.text_width(text) : x);
        page.print(text, false);
    }
    if (value) {
        page.set_bold(true);
        page.set_x(VALUE_MARK_AT * width);
        page.print(VALUE_MARK, false);
        page.set_bold(false);
    }
    page.end_line();
}

// The headings go through print_cells so they take the same alignment as the cells beneath them.
void print_headings(PageOutput& page) {
    page.set_font_size(TABLE_POINTS);
    page.set_bold(true);
    std::array<std::string, 9> headings;
    for (std::size_t c = 0; c < COLUMNS.size(); ++c)
        headings[c] = COLUMNS[c].heading;
    print_cells(page, headings);
    page.set_bold(false);
}

void print_race_heading(PageOutput& page, const SheetRace& race, bool continued) {
    page.set_font_size(RACE_POINTS);
    page.set_bold(true);
    page.set_x(LEFT);
    // A race with a warning gets the "!" mark before its title, which matches the "!" label on the
    // warning line under the race.
    const std::string mark = race.warning.empty() ? "" : std::string(UNRATED_FAVOURITE_MARK) + " ";
    page.print(mark + race.meeting + " " + race.time + (continued ? " (continued)" : ""), false);
    page.set_bold(false);
    // The details end 100 twips short of the printable width, the same right margin that
    // print_rule leaves.
    page.set_x(page.printable_width() - 100 - page.text_width(race.details));
    page.print(race.details, true);
    print_headings(page);
}

// A line of words after a bold label, wrapped under itself; the words start `indent` from
// the left at the least, so that the words of labels of different widths line up.
void print_labelled(PageOutput& page, const std::string& label, const std::string& text,
                    bool bold_text, double indent = 0) {
    page.set_font_size(TABLE_POINTS);
    // Bold is set before measuring because the label is printed in bold, and its width depends on
    // that.
    page.set_bold(true);
    const double text_x = LEFT + std::max(indent, page.text_width(label + " "));
    page.set_bold(bold_text);
    const std::vector<std::string> lines =
        wrapped(page, text, page.printable_width() - 100 - text_x);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each wrapped line checks the room on its own, so a long text can run onto a new page.
        // The label is printed with the first line only.
        keep_room(page, LINE_ROOM);
        if (i == 0) {
            page.set_bold(true);
            page.set_x(LEFT);
            page.print(label, false);
        }
        page.set_bold(bold_text);
        page.set_x(text_x);
        page.print(lines[i], true);
    }
    page.set_bold(false);
}

// Each mark of the sheet with what it means.
void print_key(PageOutput& page, const std::vector<SheetKeyLine>& key) {
    // An empty key prints nothing, not even its heading.
    if (key.empty())
        return;
    page.set_font_size(TABLE_POINTS);
    page.set_bold(true);
    page.set_x(LEFT);
    page.print("Key", true);
    // All marks share one indent: the widest mark plus three spaces, so that every meaning starts
    // in the same column.
    double indent = 0;
    for (const SheetKeyLine& line : key)
        indent = std::max(indent, page.text_width(line.mark + "   "));
    for (const SheetKeyLine& line : key)
        print_labelled(page, line.mark, line.words, false, indent);
    page.end_line();
}

void print_race(PageOutput& page, const SheetRace& race) {
    // The heading, its columns and three runners stay together.
    const double rows = static_cast<double>(std::min<std::size_t>(race.runners.size(), 3));
    keep_room(page, (rows + 4) * LINE_ROOM);
    print_race_heading(page, race, false);
    for (const SheetRunner& runner : race.runners) {
        // If a runner's row does not fit, the new page repeats the race heading marked
        // "(continued)" before the row is printed.
        keep_room(page, LINE_ROOM, [&] { print_race_heading(page, race, true); });
        print_cells(page, cells_of(runner), runner.value);
    }
    if (race.runners.empty()) {
        page.set_x(LEFT);
        page.print("No runner entered.", true);
    }
    // The label is printed even when the suggested bet is empty, because wrapped returns one empty
    // line for empty text.
    print_labelled(page, "Suggested bet:", race.suggested_bet, false);
    if (!race.warning.empty())
        print_labelled(page, std::string(UNRATED_FAVOURITE_MARK), race.warning, true);
    page.end_line();
}

} // namespace sheet_layout

void print_evening_sheet_page(PageOutput& page, const EveningSheet& sheet) {
    page.set_font("Arial", 24, true);
    print_centred(page, "Gallopex");
    page.set_font_size(14);
    page.set_bold(false);
    print_centred(page, "Evening Sheet");
    print_section_break(page);
    sheet_layout::print_key(page, sheet.key);

    // Because this starts empty, a first race with an empty date prints no date line. "Undated"
    // appears only when an empty date follows a dated race.
    std::string date;
    for (const SheetRace& race : sheet.races) {
        if (race.date != date) {
            date = race.date;
            // Asks for 1800 twips (6 × 300) before each new date line.
            keep_room(page, 6 * sheet_layout::LINE_ROOM);
            page.set_font_size(sheet_layout::DATE_POINTS);
            page.set_bold(true);
            page.set_x(sheet_layout::LEFT);
            page.print(date.empty() ? std::string("Undated") : date, true);
            page.set_bold(false);
        }
        sheet_layout::print_race(page, race);
    }
    if (sheet.races.empty()) {
        page.set_font_size(sheet_layout::RACE_POINTS);
        page.set_x(sheet_layout::LEFT);
        page.print("The database holds no race.", true);
    }
    print_section_break(page);
    // The document is ended here, so the callers below pass this function as the whole drawing.
    page.end_document();
}

void print_evening_sheet(Platform& platform, const EveningSheet& sheet) {
    print_on_chosen_printer(platform,
                            [&](PageOutput& page) { print_evening_sheet_page(page, sheet); });
}

// Any failure, such as a special file, no page or a printer error, has already been shown by the
// time false comes back.
bool save_evening_sheet_pdf(Platform& platform, const std::string& path,
                            const EveningSheet& sheet) {
    return print_to_pdf_file(platform, path,
                             [&](PageOutput& page) { print_evening_sheet_page(page, sheet); });
}

} // namespace gallopex
