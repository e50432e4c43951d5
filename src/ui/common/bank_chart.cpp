#include "ui/common/bank_chart.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace gallopex::ui {

namespace {

const QColor ZERO_LINE(150, 150, 150);

// The index of `race` in `races` (sorted in running order).
int race_index(const std::vector<RaceTime>& races, const RaceTime& race) {
    const auto found = std::lower_bound(races.begin(), races.end(), race, runs_before);
    return static_cast<int>(found - races.begin());
}

// A round step for an axis that spans `range`: 1, 2 or 5 times a power of ten.
double nice_step(double range, int ticks) {
    const double rough = std::max(range / ticks, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

} // namespace

std::vector<RaceTime> bank_races(const std::vector<BankLine>& lines) {
    std::vector<RaceTime> races;
    for (const BankLine& line : lines)
        for (const BankPoint& point : line.points)
            races.push_back(point.race);
    std::sort(races.begin(), races.end(), runs_before);
    races.erase(std::unique(races.begin(), races.end()), races.end());
    return races;
}

QChart* make_bank_chart(const std::vector<BankLine>& lines, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);

    const std::vector<RaceTime> races = bank_races(lines);
    auto* x_axis = new QValueAxis;
    x_axis->setTitleText(QStringLiteral("Races in running order"));
    x_axis->setLabelFormat(QStringLiteral("%.0f"));
    const double last = std::max<double>(1, static_cast<double>(races.size()));
    x_axis->setRange(0, last);
    x_axis->setTickType(QValueAxis::TicksDynamic);
    x_axis->setTickAnchor(0);
    x_axis->setTickInterval(std::max(1.0, nice_step(last, 8)));
    auto* y_axis = new QValueAxis;
    y_axis->setTitleText(QStringLiteral("Profit in points"));
    chart->addAxis(x_axis, Qt::AlignBottom);
    chart->addAxis(y_axis, Qt::AlignLeft);

    double low = 0;
    double high = 0;
    for (const BankLine& line : lines) {
        if (line.points.empty())
            continue;
        auto* series = new QLineSeries;
        series->setName(line.name);
        series->append(0, 0); // every bank starts at nothing
        for (const BankPoint& point : line.points) {
            series->append(race_index(races, point.race) + 1, point.bank);
            low = std::min(low, point.bank);
            high = std::max(high, point.bank);
        }
        QPen pen(line.colour);
        pen.setWidthF(2);
        series->setPen(pen);
        chart->addSeries(series);
        series->attachAxis(x_axis);
        series->attachAxis(y_axis);
    }

    // Whole, round steps around the bank's lowest and highest points.
    const double step = nice_step(std::max(high - low, 1.0), 6);
    const double bottom = std::floor(low / step) * step;
    const double top = std::max(std::ceil(high / step) * step, bottom + step);
    y_axis->setRange(bottom, top);
    y_axis->setTickType(QValueAxis::TicksDynamic);
    y_axis->setTickAnchor(0);
    y_axis->setTickInterval(step);
    y_axis->setLabelFormat(step < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));

    // The line of no profit, through the whole season.
    auto* zero = new QLineSeries;
    zero->append(0, 0);
    zero->append(last, 0);
    QPen zero_pen(ZERO_LINE);
    zero_pen.setStyle(Qt::DashLine);
    zero->setPen(zero_pen);
    chart->addSeries(zero);
    zero->attachAxis(x_axis);
    zero->attachAxis(y_axis);
    chart->legend()->markers(zero).first()->setVisible(false);
    return chart;
}

} // namespace gallopex::ui
