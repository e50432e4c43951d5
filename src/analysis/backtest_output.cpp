/*
 * Turns a back-test result into terminal text and a CSV sheet. Both go through backtest_rows, so
 * they show the three parts in the same order. The text also gives the filters_text lines, the day
 * count with the hold-out's start, the commission and backtest_warnings.
 */
#include "analysis/backtest_output.h"

#include "analysis/money_tables.h"

#include <cstdio>

namespace gallopex {

std::string backtest_day_text(int day) {
    char text[16];
    // 20261216 gives "2026-12-16"; callers here pass only nonzero days.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
    return text;
}

std::string backtest_text(const BacktestResult& result, const BacktestFilters& filters) {
    std::string out = "Gallopex back-test\n\nFilters:\n";
    for (const std::string& line : filters_text(filters))
        out += "  " + line + "\n";
    out +=
        "\nRaces: " + std::to_string(result.races) + " (counted races the filters let through)\n";
    out += "Days: " + std::to_string(result.dates);
    if (result.hold_out_dates > 0)
        out += "; the hold-out is the last " + std::to_string(result.hold_out_dates) +
               (result.hold_out_dates == 1 ? " day" : " days") + ", from " +
               backtest_day_text(result.hold_out_from);
    out += "\n";
    char commission[32];
    // The commission is held as a fraction: 0.05 prints as "5.0%".
    std::snprintf(commission, sizeof commission, "%.1f%%", result.options.commission * 100);
    out += "Exchange commission: " + std::string(commission) + "\n";
    out += money_table_text({"Money", "Bets", backtest_rows(result)});
    const std::vector<std::string> warnings = backtest_warnings(result);
    if (!warnings.empty()) {
        out += "\nWarnings:\n";
        for (const std::string& warning : warnings)
            out += "  " + warning + "\n";
    }
    out += "\n" + std::string(FEW_WINNERS_NOTE) + "\n";
    return out;
}

std::string backtest_csv(const BacktestResult& result) {
    // Without a hold-out the hold_out_from cell is left blank, on each of the three rows alike.
    const std::string from =
        result.hold_out_dates > 0 ? backtest_day_text(result.hold_out_from) : "";
    std::string out = std::string("part,hold_out_from,") + MONEY_CSV_HEADER + "\r\n";
    for (const MoneyRow& row : backtest_rows(result))
        out += row.label + "," + from + "," + money_csv_cells(row.tally) + "\r\n";
    return out;
}

} // namespace gallopex
