// The charts (the season's strike rates by rank, and the bank race by race) are drawn by a
// module of its own, loaded when the first window with a chart opens: Qt Charts, and the
// OpenGL libraries it needs, would otherwise be loaded at every start of the program, and
// take more than a megabyte of its memory, for windows most starts never open. The windows
// hand the module plain figures; the module draws them.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

class QChartView;
class QWidget;

namespace gallopex::ui {

// One rank's bar: the label under it (HTML), how often its runners won and the 95% interval
// of that, in percent; a rank without races has no interval.
struct SeasonChartBar {
    QString label;
    qreal won = 0;
    bool has_interval = false;
    qreal low = 0;
    qreal high = 0;
};

struct SeasonChartData {
    QString title; // none when empty
    QList<SeasonChartBar> bars;
};

// One bank: its profit in points after each race it had a bet in, the race counted along
// the chart's axis of races from 1; the line starts at (0, 0) unless said otherwise.
struct BankChartLine {
    QString name; // in the legend
    QColor colour;
    QList<QPointF> points;
    // A bank starts at (0, 0); a part of one drawn over it (a hold-out) starts at its own
    // first point.
    bool from_nothing = true;
};

struct BankChartData {
    QString title;
    int races = 0; // the length of the axis of races
    QList<BankChartLine> lines;
};

struct ChartModule {
    // A new chart view (a QChartView) in `parent`, showing no chart yet.
    QWidget* (*create_view)(QWidget* parent);
    // A view made by create_view, as the QChartView it is.
    QChartView* (*chart_view)(QWidget* view);
    // Shows the season chart of `data` in a view made by create_view, in place of what it
    // showed.
    void (*show_season)(QWidget* view, const SeasonChartData& data);
    // Shows the bank chart of `data` likewise.
    void (*show_bank)(QWidget* view, const BankChartData& data);
    // The season chart of `data` drawn off screen at `size` (in points of the screen), at
    // `ratio` pixels a point.
    QImage (*season_picture)(const SeasonChartData& data, QSize size, qreal ratio);
};

// The module's file name, and the name of its one exported function.
inline constexpr const char* CHART_MODULE_FILE = "libgallopex_charts.so";
inline constexpr const char* CHART_MODULE_ENTRY = "gallopex_chart_module";

// The module, loaded on the first call from beside the program or from where it is
// installed; null when it is in neither place or cannot be loaded.
const ChartModule* chart_module();

// A chart view from the module in `parent`, or, without the module, a line saying that the
// chart cannot be shown. Give it to the functions below.
QWidget* make_chart_view(QWidget* parent);
// `view` as the QChartView it is; null without the module.
QChartView* chart_view_of(QWidget* view);
void show_season_chart(QWidget* view, const SeasonChartData& data);
void show_bank_chart(QWidget* view, const BankChartData& data);

} // namespace gallopex::ui

extern "C" {
using GallopexChartModuleEntry = const gallopex::ui::ChartModule* (*)();
}
