// The chart of the season: one bar per rank (1 to 5, then 6 or worse) showing how often a
// runner of that rank won, with its 95 % interval drawn over the bar as a whisker, so a
// short bar from few races is seen to say little.
#pragma once

#include "analysis/season_figures.h"

#include <QImage>
#include <QSize>

class QChart;

namespace gallopex::ui {

// A new chart of `figures` (the caller owns it), under its own title when `titled`.
QChart* make_season_chart(const SeasonFigures& figures, bool titled = true);

// The chart drawn off screen at `size` (in points of the screen), at `ratio` pixels a
// point, without its title (the page prints it): the picture for the printout.
QImage season_chart_picture(const SeasonFigures& figures, QSize size, qreal ratio);

} // namespace gallopex::ui
