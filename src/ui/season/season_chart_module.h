// The season chart is drawn by a module of its own, loaded when the first season window
// opens: Qt Charts, and the OpenGL libraries it needs, would otherwise be loaded at every
// start of the program, and take more than a megabyte of its memory, for a window most
// starts never open. The window hands the module plain figures; the module draws them.
#pragma once

#include <QImage>
#include <QList>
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

struct SeasonChartModule {
    // A new chart view (a QChartView) in `parent`, showing no chart yet.
    QWidget* (*create_view)(QWidget* parent);
    // A view made by create_view, as the QChartView it is.
    QChartView* (*chart_view)(QWidget* view);
    // Shows `data` in a view made by create_view, in place of what it showed.
    void (*show)(QWidget* view, const SeasonChartData& data);
    // The chart of `data` drawn off screen at `size` (in points of the screen), at `ratio`
    // pixels a point.
    QImage (*picture)(const SeasonChartData& data, QSize size, qreal ratio);
};

// The module's file name, and the name of its one exported function.
inline constexpr const char* SEASON_CHART_MODULE_FILE = "libgallopex_season_chart.so";
inline constexpr const char* SEASON_CHART_MODULE_ENTRY = "gallopex_season_chart_module";

// The module, loaded on the first call from beside the program or from where it is
// installed; null when it is in neither place or cannot be loaded.
const SeasonChartModule* season_chart_module();

} // namespace gallopex::ui

extern "C" {
using GallopexSeasonChartModuleEntry = const gallopex::ui::SeasonChartModule* (*)();
}
