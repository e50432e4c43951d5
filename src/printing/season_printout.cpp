/*
 * Lays out the season figures printout in twips, mostly at 10 points: the title block, the wrapped
 * "Read:" line, the summary, the chart, each table from season_tables and the skipped files, then
 * a section break and the end of the document. Before every line that could land at the page's
 * foot the code calls keep_room with the room that line, or a group of lines kept together, needs.
 * Table rows also pass a callback that prints the title with "(continued)" and the headings again.
 * The printer and PDF entry points both draw through print_season_page.
 */
#include "printing/season_printout.h"

#include "analysis/season_tables.h"
#include "printing/page_parts.h"
#include "storage/regular_file.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <sstream>

namespace gallopex {

namespace {

constexpr double TABLE_LEFT = 150;
// Between a summary line's label and its value.
constexpr double SUMMARY_GAP = 240;
// Right edges of the columns after a table's labels: races, won, strike rate, interval.
constexpr std::array<double, 4> COLUMN_RIGHT = {5400, 6600, 8100, 9900};
// Room kept for a label before the races column.
constexpr double LABEL_ROOM = COLUMN_RIGHT[0] - 900 - TABLE_LEFT;
// What a line needs below the cursor to fit on the page (a 12-point line and some).
constexpr double LINE_ROOM = 400;
constexpr double TABLE_POINTS = 10;
constexpr double TITLE_POINTS = 12;

// Each cell is right-aligned on its column's edge: a cell 300 twips wide under the 6600 edge
// starts at 6300. Cells beyond the four columns are not printed, and an empty list prints the
// label alone.
void print_row(PageOutput& page, const std::string& label, const std::vector<std::string>& cells,
               bool bold) {
    page.set_bold(bold);
    page.set_x(TABLE_LEFT);
    page.print(fitted(page, label, LABEL_ROOM), false);
    for (size_t c = 0; c < cells.size() && c < COLUMN_RIGHT.size(); ++c) {
        page.set_x(COLUMN_RIGHT[c] - page.text_width(cells[c]));
        page.print(cells[c], false);
    }
    page.end_line();
}

// Bold is left on; print_row and the callers that follow set their own weight. The size returns to
// 10 points so that the rows after a title print at table size.
void print_title(PageOutput& page, const std::string& title) {
    page.set_font_size(TITLE_POINTS);
    page.set_bold(true);
    page.set_x(TABLE_LEFT);
    page.print(title, true);
    page.set_font_size(TABLE_POINTS);
}

// The 1600 twips kept cover the 12-point title, the headings row and the first row, so that a
// title never ends a page alone.
void print_table(PageOutput& page, const SeasonTable& table) {
    const auto headings = [&](const std::string& title) {
        print_title(page, title);
        print_row(page, table.label_heading, TALLY_HEADINGS, true);
    };
    page.end_line();
    // The title goes with its headings and at least one row.
    keep_room(page, 4 * LINE_ROOM);
    headings(table.title);
    for (const TallyRow& row : table.rows) {
        keep_room(page, LINE_ROOM, [&] { headings(table.title + " (continued)"); });
        print_row(page, row.label, tally_cells(row.tally), false);
    }
    // A table without rows still prints its title and headings with this line under them.
    if (table.rows.empty())
        print_row(page, "No race.", {}, false);
}

// The label column is as wide as the widest bold label plus 240 twips: with a widest label of 2000
// twips every value starts at 150 + 2000 + 240 = 2390. A long value wraps in the room left of
// that; its label prints only beside the first piece.
void print_summary(PageOutput& page, const SeasonFigures& figures) {
    page.set_font_size(TABLE_POINTS);
    const std::vector<SummaryLine> summary = season_summary(figures);
    // The values line up after the widest label.
    page.set_bold(true);
    double value_x = 0;
    for (const SummaryLine& line : summary)
        value_x = std::max(value_x, TABLE_LEFT + page.text_width(line.label + ":") + SUMMARY_GAP);
    for (const SummaryLine& line : summary) {
        const std::vector<std::string> value =
            wrapped(page, line.value, page.printable_width() - 100 - value_x);
        for (size_t i = 0; i < value.size(); ++i) {
            keep_room(page, LINE_ROOM);
            if (i == 0) {
                page.set_x(TABLE_LEFT);
                page.set_bold(true);
                page.print(line.label + ":", false);
            }
            page.set_bold(false);
            page.set_x(value_x);
            page.print(value[i], true);
        }
    }
}

void print_chart(PageOutput& page, const Image& chart) {
    page.end_line();
    // The title, the picture and the line after it are kept together: 4608 + 800 = 5408 twips.
    keep_room(page, SEASON_CHART_HEIGHT_TWIPS + 2 * LINE_ROOM);
    print_title(page, SEASON_CHART_TITLE);
    // Centres the 9216-twip picture: on a 10000-twip printable width it starts at 5000 - 4608 =
    // 392.
    const double left = page.printable_width() / 2 - SEASON_CHART_WIDTH_TWIPS / 2;
    const double top = page.y();
    page.image(chart, left, top, SEASON_CHART_WIDTH_TWIPS, SEASON_CHART_HEIGHT_TWIPS);
    // Moves the cursor below the picture so that the next line does not print over it.
    page.set_y(top + SEASON_CHART_HEIGHT_TWIPS);
    page.end_line();
}

void print_skipped(PageOutput& page, const std::vector<std::string>& skipped) {
    // With no skipped files the heading is not printed either.
    if (skipped.empty())
        return;
    page.end_line();
    keep_room(page, 3 * LINE_ROOM);
    print_title(page, "Files skipped");
    page.set_bold(false);
    for (const std::string& file : skipped) {
        for (const std::string& line :
             wrapped(page, file, page.printable_width() - 100 - TABLE_LEFT)) {
            keep_room(page, LINE_ROOM);
            page.set_x(TABLE_LEFT);
            page.print(line, true);
        }
    }
}

} // namespace

// The title block is drawn at 24 and 14 points before the table size is set for the rest of the
// page.
void print_season_page(PageOutput& page, const SeasonPrintContent& content) {
    page.set_font("Arial", 24, true);
    print_centred(page, "Gallopex");
    page.set_font_size(14);
    page.set_bold(false);
    print_centred(page, "Season Figures");
    print_section_break(page);

    page.set_font_size(TABLE_POINTS);
    for (const std::string& line :
         wrapped(page, "Read: " + content.read_from, page.printable_width() - 100 - TABLE_LEFT)) {
        page.set_x(TABLE_LEFT);
        page.print(line, true);
    }
    page.end_line();
    print_summary(page, content.figures);
    print_chart(page, content.chart);
    for (const SeasonTable& table : season_tables(content.figures))
        print_table(page, table);
    print_skipped(page, content.skipped);
    print_section_break(page);
    page.end_document();
}

void print_season(Platform& platform, const SeasonPrintContent& content) {
    print_on_chosen_printer(platform, [&](PageOutput& page) { print_season_page(page, content); });
}

bool save_season_pdf(Platform& platform, const std::string& path,
                     const SeasonPrintContent& content) {
    return print_to_pdf_file(platform, path,
                             [&](PageOutput& page) { print_season_page(page, content); });
}

} // namespace gallopex
