// The chart of the season: one bar per rank (1 to 5, then 6 or worse) showing how often a
// runner of that rank won, with its 95 % interval drawn over the bar as a whisker, so a
// short bar from few races is seen to say little. The chart module draws it (see
// chart_module.h); this is what it is drawn from.
#pragma once

#include "analysis/season_figures.h"
#include "ui/common/chart_module.h"

namespace gallopex::ui {

// The chart's figures, under its own title when `titled` (the printout prints the title
// itself).
SeasonChartData season_chart_data(const SeasonFigures& figures, bool titled = true);

} // namespace gallopex::ui
