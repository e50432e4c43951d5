// The bank chart's figures: lines of bets added up race by race in running order, each
// line's bank after every race it had a bet in. The lines share one axis of races (the races
// of all of them in running order), so that a line that bet in fewer races is still seen
// beside the others at the same point of the season. The chart module draws them.
#pragma once

#include "analysis/bank_series.h"
#include "ui/common/chart_module.h"

#include <QColor>
#include <QString>

#include <vector>

namespace gallopex::ui {

struct BankLine {
    QString name; // "Suggested bets at SP"
    std::vector<BankPoint> points;
    QColor colour;
};

// The chart of `lines` under `title`, each point at its race's place on the shared axis.
BankChartData bank_chart_data(const std::vector<BankLine>& lines, const QString& title);

// The races of all the lines in running order, each once: the chart's axis.
std::vector<RaceTime> bank_races(const std::vector<BankLine>& lines);

} // namespace gallopex::ui
