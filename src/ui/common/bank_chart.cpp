/*
 * Builds the bank chart's figures. bank_races collects every line's races into one sorted list
 * with no repeats. bank_chart_data then gives each point the place its race holds on that shared
 * axis.
 */
#include "ui/common/bank_chart.h"

#include <algorithm>

namespace gallopex::ui {

std::vector<RaceTime> bank_races(const std::vector<BankLine>& lines) {
    std::vector<RaceTime> races;
    for (const BankLine& line : lines)
        for (const BankPoint& point : line.points)
            races.push_back(point.race);
    std::sort(races.begin(), races.end(), runs_before);
    // std::unique only merges neighbouring equal races, so the sort has to come first; races equal
    // under == then count once.
    races.erase(std::unique(races.begin(), races.end()), races.end());
    return races;
}

BankChartData bank_chart_data(const std::vector<BankLine>& lines, const QString& title) {
    const std::vector<RaceTime> races = bank_races(lines);
    BankChartData data;
    data.title = title;
    data.races = static_cast<int>(races.size());
    for (const BankLine& line : lines) {
        BankChartLine chart_line{line.name, line.colour, {}};
        for (const BankPoint& point : line.points) {
            const auto found =
                std::lower_bound(races.begin(), races.end(), point.race, runs_before);
            // Axis places count from 1, which leaves x = 0 for the start at nothing: with races
            // [a, b, c], a point in b goes to x = 2. lower_bound always finds the point's race,
            // since bank_races took it from these lines.
            chart_line.points.append({static_cast<qreal>(found - races.begin() + 1), point.bank});
        }
        data.lines.append(chart_line);
    }
    return data;
}

} // namespace gallopex::ui
