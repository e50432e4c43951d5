#include "ui/season/season_chart.h"

#include "analysis/season_tables.h"
#include "qt_text/latin1.h"
#include "storage/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace gallopex::ui {

namespace {

// "1", "17.9%", "1004 races" on three lines under the bar.
QString category_label(const TallyRow& row) {
    const QString rate =
        row.tally.races > 0 ? to_qt(percent_text(row.tally.strike_rate())) : QStringLiteral("-");
    return QStringLiteral("<div align=\"center\">%1<br>%2<br>%3 %4</div>")
        .arg(to_qt(row.label).toHtmlEscaped(), rate)
        .arg(row.tally.races)
        .arg(row.tally.races == 1 ? QStringLiteral("race") : QStringLiteral("races"));
}

const SeasonChartModule* load_season_chart_module() {
    const QDir program(QCoreApplication::applicationDirPath());
    const QString file = QString::fromLatin1(SEASON_CHART_MODULE_FILE);
    for (const QString& candidate :
         {program.filePath(file), QDir::cleanPath(program.filePath(
                                      QStringLiteral("../" GALLOPEX_MODULE_DIR "/") + file))}) {
        if (!is_regular_file(path_from_qt(candidate)))
            continue;
        // Loaded for good: the chart views it makes live until the program ends.
        QLibrary library(candidate);
        const auto entry = reinterpret_cast<GallopexSeasonChartModuleEntry>(
            library.resolve(SEASON_CHART_MODULE_ENTRY));
        if (entry) {
            if (const SeasonChartModule* module = entry())
                return module;
        }
    }
    return nullptr;
}

} // namespace

SeasonChartData season_chart_data(const SeasonFigures& figures, bool titled) {
    SeasonChartData data;
    if (titled)
        data.title = QString::fromLatin1(SEASON_CHART_TITLE);
    const std::vector<TallyRow> rows = season_tables(figures).front().rows;
    for (const TallyRow& row : rows) {
        SeasonChartBar bar;
        bar.label = category_label(row);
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

const SeasonChartModule* season_chart_module() {
    static const SeasonChartModule* const module = load_season_chart_module();
    return module;
}

} // namespace gallopex::ui
