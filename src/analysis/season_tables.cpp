/*
 * Turns SeasonFigures into titled tables and labelled summary lines, then writes them out as
 * terminal text or as CSV. season_tables and season_summary fix the titles, row order and labels.
 * season_text and season_csv both build on them, and tally_cells, percent_text and interval_text
 * write each rate, so every output shows the same rows. Rates are left blank or shown as "-" for a
 * tally with no races, since its interval then spans 0..1 and says nothing.
 */
#include "analysis/season_tables.h"

#include "model/csv_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace gallopex {

namespace {

std::string races_text(int count) {
    // One race is singular: 1 gives "1 race", 2 gives "2 races".
    return std::to_string(count) + (count == 1 ? " race" : " races");
}

// "Ascot 2:30, 5 Jan, 2003"
std::string race_place_text(const RacePlace& place) {
    // An empty time or date is left out along with its separator, so a course alone gives just the
    // course name.
    std::string text = place.course;
    if (!place.racetime.empty())
        text += " " + place.racetime;
    if (!place.date.empty())
        text += ", " + place.date;
    return text;
}

std::string losing_run_text(const SeasonFigures& figures) {
    const LosingRun& run = figures.longest_losing_run;
    // With no counted race this gives "-", even though the run length is also 0. A length of 0
    // means the top-rated runner won every race only when some races were counted.
    if (figures.counted == 0)
        return "-";
    if (run.length == 0)
        return "none: the top rated won every race";
    std::string text = races_text(run.length) + ", " + race_place_text(run.first);
    // A run of one race names only its first place.
    if (run.length > 1)
        text += " to " + race_place_text(run.last);
    return text;
}

std::string padded(const std::string& text, size_t width) {
    // Text as wide as the width or wider is returned whole, never cut, so a long cell pushes the
    // rest of its line to the right.
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

std::string right(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void table_text(const SeasonTable& table, std::string& out) {
    // The label column is as wide as the widest of its heading and its labels.
    size_t label_width = table.label_heading.size();
    for (const TallyRow& row : table.rows)
        label_width = std::max(label_width, row.label.size());
    // Races, won, strike rate, interval.
    static constexpr std::array<size_t, 4> widths = {7, 7, 13, 14};
    out += "\n" + table.title + "\n";
    std::string heading = "  " + padded(table.label_heading, label_width);
    // Heading c and cell c share widths[c]; tally_cells gives its cells in the order of
    // TALLY_HEADINGS.
    for (size_t c = 0; c < TALLY_HEADINGS.size(); ++c)
        heading += right(TALLY_HEADINGS[c], widths[c]);
    out += heading + "\n";
    for (const TallyRow& row : table.rows) {
        std::string line = "  " + padded(row.label, label_width);
        const std::vector<std::string> cells = tally_cells(row.tally);
        for (size_t c = 0; c < cells.size(); ++c)
            line += right(cells[c], widths[c]);
        out += line + "\n";
    }
    // A table without rows still prints its title and heading, then "No race.".
    if (table.rows.empty())
        out += "  No race.\n";
}

} // namespace

const std::vector<std::string> TALLY_HEADINGS = {"Races", "Won", "Strike rate", "95% interval"};

std::vector<SeasonTable> season_tables(const SeasonFigures& figures) {
    SeasonTable by_rank{"Winners by rank", "Rank", {}};
    // Element 0 of by_rank is skipped, and all six rows are listed even when a rank had no race.
    for (int k = 1; k <= RANK_ROWS; ++k)
        by_rank.rows.push_back(
            TallyRow{k < RANK_ROWS ? std::to_string(k) : "6 or worse", figures.by_rank[k]});
    return {
        by_rank,
        {"Top rated by field size", "Runners", figures.by_field_size},
        {"Top rated by lead over the second", "Lead (points)", figures.by_lead},
        {"Top rated by position in the betting", "Betting", figures.by_betting},
        {"Top rated by course", "Course", figures.by_course},
        {"Top rated by month", "Month", figures.by_month},
    };
}

std::vector<SummaryLine> season_summary(const SeasonFigures& figures) {
    return {
        {"Databases read", std::to_string(figures.databases)},
        {"Races", std::to_string(figures.races)},
        {"Counted (winner entered, a runner rated)", std::to_string(figures.counted)},
        {"No winner entered", std::to_string(figures.without_winner)},
        {"Winner entered, no runner rated", std::to_string(figures.without_rating)},
        {"Won by a runner without a rating", std::to_string(figures.winner_not_rated)},
        {"Suggested bets: points on winners", std::to_string(figures.points_on_winners)},
        {"Suggested bets: points on losers", std::to_string(figures.points_on_losers)},
        {"Longest losing run of the top rated", losing_run_text(figures)},
    };
}

std::string percent_text(double fraction) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", fraction * 100);
    return text;
}

namespace {

// "25.1-37.9%"; "-" for a tally of no race.
std::string interval_text(const Tally& tally) {
    // A tally of no race gives "-" rather than the uninformative 0.0-100.0%. For example, 0 wins
    // of 10 races gives "0.0-27.8%".
    if (tally.races == 0)
        return "-";
    const Interval interval = tally.interval();
    char text[48];
    std::snprintf(text, sizeof text, "%.1f-%.1f%%", interval.low * 100, interval.high * 100);
    return text;
}

} // namespace

std::vector<std::string> tally_cells(const Tally& tally) {
    // Four cells, in the order of TALLY_HEADINGS; both rate cells are "-" when races is 0.
    return {std::to_string(tally.races), std::to_string(tally.wins),
            tally.races > 0 ? percent_text(tally.strike_rate()) : "-", interval_text(tally)};
}

std::string season_csv(const SeasonFigures& figures) {
    // Unlike percent_text, this uses two decimals and no "%" sign, so a spreadsheet reads the cell
    // as a number: 0.3125 gives "31.25".
    const auto percent = [](double fraction) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", fraction * 100);
        return std::string(text);
    };
    std::string out = "table,label,races,won,strike_rate_percent,interval_low_percent,"
                      "interval_high_percent,value\r\n";
    for (const SeasonTable& table : season_tables(figures)) {
        for (const TallyRow& row : table.rows) {
            const Tally& tally = row.tally;
            const Interval interval = tally.interval();
            const bool any = tally.races > 0;
            // The value column stays empty on table rows. The rate columns are empty when the row
            // has no race, since its interval would be 0..1.
            out += csv_text(table.title) + "," + csv_text(row.label) + "," +
                   std::to_string(tally.races) + "," + std::to_string(tally.wins) + "," +
                   (any ? percent(tally.strike_rate()) : "") + "," +
                   (any ? percent(interval.low) : "") + "," + (any ? percent(interval.high) : "") +
                   ",\r\n";
        }
    }
    for (const SummaryLine& line : season_summary(figures))
        out += "Summary," + csv_text(line.label) + ",,,,,," + csv_text(line.value) + "\r\n";
    return out;
}

std::string season_text(const SeasonFigures& figures) {
    std::string out = "Gallopex season figures\n\n";
    const std::vector<SummaryLine> summary = season_summary(figures);
    size_t width = 0;
    for (const SummaryLine& line : summary)
        width = std::max(width, line.label.size());
    for (const SummaryLine& line : summary)
        out += padded(line.label + ":", width + 2) + line.value + "\n";
    for (const SeasonTable& table : season_tables(figures))
        table_text(table, out);
    return out;
}

} // namespace gallopex
