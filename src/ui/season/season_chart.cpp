/*
 * Turns the season's first table of figures, the ranks, into the chart's bars: one bar per row,
 * with its label in HTML and its strike rate and interval scaled into percent.
 */
#include "ui/season/season_chart.h"

#include "analysis/season_tables.h"
#include "qt_text/latin1.h"

namespace gallopex::ui {

namespace {

// "1", "17.9%", "1004 races" on three lines under the bar.
QString category_label(const TallyRow& row) {
    // A rank without races shows "-" for its rate and, below, gets no whisker.
    const QString rate =
        row.tally.races > 0 ? to_qt(percent_text(row.tally.strike_rate())) : QStringLiteral("-");
    return QStringLiteral("<div align=\"center\">%1<br>%2<br>%3 %4</div>")
        .arg(to_qt(row.label).toHtmlEscaped(), rate)
        .arg(row.tally.races)
        .arg(row.tally.races == 1 ? QStringLiteral("race") : QStringLiteral("races"));
}

} // namespace

SeasonChartData season_chart_data(const SeasonFigures& figures, bool titled) {
    SeasonChartData data;
    if (titled)
        data.title = QString::fromLatin1(SEASON_CHART_TITLE);
    // front() needs season_tables to give at least one table.
    const std::vector<TallyRow> rows = season_tables(figures).front().rows;
    for (const TallyRow& row : rows) {
        SeasonChartBar bar;
        bar.label = category_label(row);
        // Scaled by 100 for the percent axis, so a strike rate of 0.179 becomes a bar of 17.9.
        bar.won = row.tally.strike_rate() * 100;
        bar.has_interval = row.tally.races > 0;
        if (bar.has_interval) {
            bar.low = row.tally.interval().low * 100;
            bar.high = row.tally.interval().high * 100;
        }
        data.bars.append(bar);
    }
    return data;
}

} // namespace gallopex::ui
