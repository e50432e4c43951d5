/*
 * Turns the money tallies into terminal text and CSV. money_cells and money_csv_cells render one
 * MoneyTally; money_tables lays out the money-only tables; money_beside_season_tables pairs each
 * row of season_tables with the matching money tally, if any. season_money_text and
 * season_money_csv both join the season output to those pairings by position. They therefore rely
 * on the pairing's table and row order matching season_tables and, once flattened, the lines of
 * season_csv after its header.
 */
#include "analysis/money_tables.h"

#include "analysis/season_bands.h"
#include "model/csv_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gallopex {

// The column order here must match money_cells, which returns 17 cells for these 17 headings.
const std::vector<std::string> MONEY_HEADINGS = {
    "Bets",      "Won",        "Strike rate",  "95% interval", "Stakes", "P/L at SP",
    "ROI at SP", "Exch. bets", "P/L at exch.", "ROI at exch.", "A/E",    "Unpriced",
    "Void",      "Losing run", "Expected run", "Drawdown",     "Note"};

namespace {

// snprintf cuts any text longer than 47 characters, so a result can never overrun the buffer.
std::string formatted(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A missing ratio prints "-"; otherwise 0.123 becomes "+12.3%".
std::string signed_percent(const std::optional<double>& fraction) {
    return fraction ? formatted("%+.1f%%", *fraction * 100) : "-";
}

// A number for a spreadsheet: as many digits as it needs.
std::string plain_number(double value) {
    // Up to ten significant digits with trailing zeros dropped, so 12.5 prints "12.5", and very
    // large or small values switch to exponent form.
    return formatted("%.10g", value);
}

std::string optional_plain(const std::optional<double>& value) {
    return value ? plain_number(*value) : "";
}

// Two decimals with no percent sign, for a CSV column whose name says percent: 0.1234 becomes
// "12.34".
std::string percent_2(double fraction) {
    return formatted("%.2f", fraction * 100);
}

} // namespace

// %+.2f would print -0.004 as "-0.00" and 0.004 as "+0.00", so anything under half a hundredth
// shows as a bare "0.00"; 1.5 prints "+1.50".
std::string points_text(double points) {
    // A loss rounded to nothing is no loss: "0.00", never "-0.00".
    if (std::abs(points) < 0.005)
        return "0.00";
    return formatted("%+.2f", points);
}

// With no selections the counts still print but rates, stakes and drawdown show "-". Exchange P/L
// needs at least one exchange selection, and the note needs both selections and few expected
// winners.
std::vector<std::string> money_cells(const MoneyTally& t) {
    const bool any = t.selections > 0;
    const Interval interval = t.interval();
    const std::optional<double> expected_run = t.expected_losing_run();
    return {
        std::to_string(t.selections),
        std::to_string(t.wins),
        any ? percent_text(t.strike_rate()) : "-",
        any ? formatted("%.1f", interval.low * 100) + "-" + formatted("%.1f%%", interval.high * 100)
            : "-",
        any ? formatted("%.2f", t.stakes) : "-",
        any ? points_text(t.pl_sp) : "-",
        signed_percent(t.roi_sp()),
        std::to_string(t.exchange_selections),
        t.exchange_selections > 0 ? points_text(t.pl_exchange) : "-",
        signed_percent(t.roi_exchange()),
        t.actual_to_expected() ? formatted("%.2f", *t.actual_to_expected()) : "-",
        std::to_string(t.unpriced),
        std::to_string(t.void_selections),
        std::to_string(t.longest_losing_run),
        expected_run ? formatted("%.1f", *expected_run) : "-",
        any ? formatted("%.2f", t.largest_drawdown) : "-",
        any && t.few_winners_expected() ? FEW_WINNERS_MARK : "",
    };
}

// The rank table always carries all five rank rows, even empty ones. The comparison table sets
// rank 1 against the favourites, which are counted only in races where the top-rated was settled.
std::vector<MoneyTable> money_tables(const MoneyFigures& money) {
    MoneyTable by_rank{"Money by rank", "Rank", {}};
    for (int rank = 1; rank <= MONEY_RANKS; ++rank)
        by_rank.rows.push_back(MoneyRow{std::to_string(rank), money.by_rank[rank]});
    return {
        by_rank,
        {"Suggested bets", "Bets", {MoneyRow{"Suggested bets", money.suggested_bets}}},
        {"Top rated beside the SP favourite in the same races",
         "Selection",
         {MoneyRow{"Top rated", money.by_rank[1]}, MoneyRow{"SP favourite", money.favourites}}},
        {"Top rated by SP", "SP", money.by_sp_band},
    };
}

// Gives one list per season table and one optional per row, in their order. Rows of tables without
// a money breakdown stay empty.
std::vector<std::vector<std::optional<MoneyTally>>>
money_beside_season_tables(const SeasonFigures& figures, const MoneyFigures& money) {
    std::vector<std::vector<std::optional<MoneyTally>>> beside;
    // By course the rows are grouped with case ignored, whatever spelling names them.
    const auto by_key = [](const std::vector<MoneyRow>& rows, const std::string& label,
                           bool course) -> std::optional<MoneyTally> {
        for (const MoneyRow& row : rows) {
            if (course ? course_group_key(row.label) == course_group_key(label)
                       : row.label == label)
                return row.tally;
        }
        return std::nullopt;
    };
    for (const SeasonTable& table : season_tables(figures)) {
        std::vector<std::optional<MoneyTally>>& rows = beside.emplace_back();
        for (std::size_t i = 0; i < table.rows.size(); ++i) {
            const std::string& label = table.rows[i].label;
            std::optional<MoneyTally> tally;
            // Rank rows match by position, not label: row i takes rank i + 1, and rows past
            // MONEY_RANKS get nothing.
            if (table.title == "Winners by rank") {
                if (i < static_cast<std::size_t>(MONEY_RANKS))
                    tally = money.by_rank[i + 1];
            } else if (table.title == "Top rated by field size") {
                tally = by_key(money.by_field_size, label, false);
            } else if (table.title == "Top rated by lead over the second") {
                tally = by_key(money.by_lead, label, false);
            } else if (table.title == "Top rated by course") {
                tally = by_key(money.by_course, label, true);
            } else if (table.title == "Top rated by month") {
                tally = by_key(money.by_month, label, false);
            }
            rows.push_back(tally);
        }
    }
    return beside;
}

namespace {

// A table for a terminal: the label left, every other column right, two blanks between.
class TextTable {
public:
    explicit TextTable(std::vector<std::string> headings) { lines_.push_back(std::move(headings)); }
    void add(std::vector<std::string> cells) { lines_.push_back(std::move(cells)); }

    // Widths come from every line, headings included. Lines may differ in length, so widths grows
    // to the longest line.
    void write(const std::string& title, std::string& out) const {
        std::vector<std::size_t> widths;
        for (const auto& line : lines_) {
            widths.resize(std::max(widths.size(), line.size()));
            for (std::size_t c = 0; c < line.size(); ++c)
                widths[c] = std::max(widths[c], line[c].size());
        }
        out += "\n" + title + "\n";
        for (const auto& line : lines_) {
            std::string text = " ";
            for (std::size_t c = 0; c < line.size(); ++c) {
                const std::string padding(widths[c] - line[c].size(), ' ');
                // Each cell gets a leading blank, and the label an extra one after its padding.
                // The label is left-aligned and the rest right-aligned, with two blanks between
                // columns.
                text += " " + (c == 0 ? line[c] + padding : padding + line[c]);
                if (c == 0)
                    text += " ";
            }
            // Trailing blanks, such as those left by empty trailing cells, are stripped.
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            out += text + "\n";
        }
        // Only the heading line means no row was added.
        if (lines_.size() == 1)
            out += "  No race.\n";
    }

private:
    std::vector<std::vector<std::string>> lines_;
};

// `a` is taken by value, so the caller's vector is untouched and the joined copy is returned.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

std::string season_money_text(const SeasonFigures& figures, const MoneyFigures& money) {
    std::string out = "Gallopex season figures\n\n";
    std::vector<SummaryLine> summary = season_summary(figures);
    summary.push_back({"Exchange commission", formatted("%.1f%%", money.commission * 100)});
    std::size_t width = 0;
    for (const SummaryLine& line : summary)
        width = std::max(width, line.label.size());
    // Values line up one column past the longest label's colon. With width 20, a 10-character
    // label gets 11 spaces, so every value starts at column 22.
    for (const SummaryLine& line : summary)
        out += line.label + ":" + std::string(width + 2 - line.label.size() - 1, ' ') + line.value +
               "\n";

    const std::vector<SeasonTable> tables = season_tables(figures);
    const auto beside = money_beside_season_tables(figures, money);
    const std::vector<std::string> blank(MONEY_HEADINGS.size(), "");
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const SeasonTable& table = tables[t];
        // Money columns are added only when some row has a tally. Rows without one then get blank
        // cells so their columns stay aligned.
        const bool has_money = std::any_of(beside[t].begin(), beside[t].end(),
                                           [](const auto& tally) { return tally.has_value(); });
        std::vector<std::string> headings = joined({table.label_heading}, TALLY_HEADINGS);
        TextTable text(has_money ? joined(headings, MONEY_HEADINGS) : headings);
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            std::vector<std::string> cells =
                joined({table.rows[r].label}, tally_cells(table.rows[r].tally));
            if (has_money)
                cells = joined(cells, beside[t][r] ? money_cells(*beside[t][r]) : blank);
            text.add(cells);
        }
        text.write(table.title, out);
    }
    for (const MoneyTable& table : money_tables(money))
        out += money_table_text(table);
    // The note explaining FEW_WINNERS_MARK follows every table, season and money alike.
    out += "\n" + std::string(FEW_WINNERS_NOTE) + "\n";
    return out;
}

std::string money_table_text(const MoneyTable& table) {
    TextTable text(joined({table.label_heading}, MONEY_HEADINGS));
    for (const MoneyRow& row : table.rows)
        text.add(joined({row.label}, money_cells(row.tally)));
    std::string out;
    text.write(table.title, out);
    return out;
}

const char* const MONEY_CSV_HEADER =
    "bets,bets_won,bets_strike_rate_percent,bets_interval_low_percent,"
    "bets_interval_high_percent,stakes,pl_sp,roi_sp_percent,exchange_bets,exchange_stakes,"
    "pl_exchange,roi_exchange_percent,ae,unpriced,void,longest_losing_run,expected_losing_run,"
    "largest_drawdown,few_winners_expected";

// With no tally the row gets 18 commas, standing for the 19 empty fields that MONEY_CSV_HEADER
// names.
std::string money_csv_cells(const std::optional<MoneyTally>& tally) {
    if (!tally)
        return std::string(18, ',');
    const MoneyTally& t = *tally;
    const bool any = t.selections > 0;
    const Interval interval = t.interval();
    // The same 19 fields in header order. Percent fields carry no sign, and missing ratios are
    // empty strings rather than "-".
    return std::to_string(t.selections) + "," + std::to_string(t.wins) + "," +
           (any ? percent_2(t.strike_rate()) : "") + "," + (any ? percent_2(interval.low) : "") +
           "," + (any ? percent_2(interval.high) : "") + "," + plain_number(t.stakes) + "," +
           plain_number(t.pl_sp) + "," + (t.roi_sp() ? percent_2(*t.roi_sp()) : "") + "," +
           std::to_string(t.exchange_selections) + "," + plain_number(t.exchange_stakes) + "," +
           plain_number(t.pl_exchange) + "," +
           (t.roi_exchange() ? percent_2(*t.roi_exchange()) : "") + "," +
           optional_plain(t.actual_to_expected()) + "," + std::to_string(t.unpriced) + "," +
           std::to_string(t.void_selections) + "," + std::to_string(t.longest_losing_run) + "," +
           optional_plain(t.expected_losing_run()) + "," + plain_number(t.largest_drawdown) + "," +
           (t.few_winners_expected() ? "yes" : "no");
}

std::string season_money_csv(const SeasonFigures& figures, const MoneyFigures& money) {
    // The season's table, each row with its money after it.
    const std::string season = season_csv(figures);
    // The season CSV's first line is its header, which the money column names are appended to;
    // lines are split on CRLF.
    const std::size_t header_end = season.find("\r\n");
    std::string out = season.substr(0, header_end) + "," + MONEY_CSV_HEADER + "\r\n";
    std::vector<std::optional<MoneyTally>> beside;
    for (const auto& table : money_beside_season_tables(figures, money))
        beside.insert(beside.end(), table.begin(), table.end());
    std::size_t row = 0;
    // The 2 skips the CRLF that ends each line.
    std::size_t at = header_end + 2;
    while (at < season.size()) {
        const std::size_t end = season.find("\r\n", at);
        const std::string line = season.substr(at, end - at);
        // The summary's lines come after every table's rows, and have no money.
        const std::optional<MoneyTally> tally =
            row < beside.size() ? beside[row] : std::optional<MoneyTally>();
        out += line + "," + money_csv_cells(tally) + "\r\n";
        ++row;
        at = end + 2;
    }
    for (const MoneyTable& table : money_tables(money))
        for (const MoneyRow& money_row : table.rows)
            out += csv_text(table.title) + "," + csv_text(money_row.label) + ",,,,,,," +
                   money_csv_cells(money_row.tally) + "\r\n";
    // The commission goes as a percent with two decimals (0.05 gives "5.00%"), followed by 19
    // empty money fields.
    out += "Summary,Exchange commission,,,,,," + percent_2(money.commission) + "%" +
           std::string(19, ',') + "\r\n";
    return out;
}

} // namespace gallopex
