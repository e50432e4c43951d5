#include "season_output.h"

#include "analysis/season_tables.h"
#include "qt_text/latin1.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace gallopex::cli {

namespace {

QJsonObject place_json(const RacePlace& place) {
    return QJsonObject{
        {"file", path_to_qt(place.source)},
        {"course", to_qt(place.course)},
        {"racetime", to_qt(place.racetime)},
        {"date", to_qt(place.date)},
    };
}

QJsonObject row_json(const TallyRow& row) {
    const bool any = row.tally.races > 0;
    const Interval interval = row.tally.interval();
    return QJsonObject{
        {"label", to_qt(row.label)},
        {"races", row.tally.races},
        {"wins", row.tally.wins},
        {"strike_rate", any ? QJsonValue(row.tally.strike_rate()) : QJsonValue()},
        {"interval", any ? QJsonValue(QJsonArray{interval.low, interval.high}) : QJsonValue()},
    };
}

} // namespace

QByteArray season_text_bytes(const SeasonFigures& figures,
                             const std::vector<SkippedFile>& skipped) {
    QString text = to_qt(season_text(figures));
    if (!skipped.empty()) {
        text += QStringLiteral("\nFiles skipped\n");
        for (const SkippedFile& file : skipped)
            text += QStringLiteral("  %1: %2\n").arg(path_to_qt(file.path), to_qt(file.reason));
    }
    return text.toUtf8();
}

QByteArray season_json(const SeasonFigures& figures, const std::vector<SkippedFile>& skipped) {
    QJsonArray tables;
    for (const SeasonTable& table : season_tables(figures)) {
        QJsonArray rows;
        for (const TallyRow& row : table.rows)
            rows.append(row_json(row));
        tables.append(QJsonObject{
            {"title", to_qt(table.title)},
            {"label_heading", to_qt(table.label_heading)},
            {"rows", rows},
        });
    }
    QJsonArray skipped_json;
    for (const SkippedFile& file : skipped)
        skipped_json.append(
            QJsonObject{{"file", path_to_qt(file.path)}, {"reason", to_qt(file.reason)}});
    const LosingRun& run = figures.longest_losing_run;
    QJsonObject losing_run{{"length", run.length}};
    if (run.length > 0) {
        losing_run.insert("first", place_json(run.first));
        losing_run.insert("last", place_json(run.last));
    }
    const QJsonObject season{
        {"summary",
         QJsonObject{
             {"databases", figures.databases},
             {"races", figures.races},
             {"counted", figures.counted},
             {"without_winner", figures.without_winner},
             {"without_rating", figures.without_rating},
             {"winner_not_rated", figures.winner_not_rated},
             {"points_on_winners", figures.points_on_winners},
             {"points_on_losers", figures.points_on_losers},
         }},
        {"longest_losing_run", losing_run},
        {"tables", tables},
        {"skipped", skipped_json},
    };
    return QJsonDocument(season).toJson(QJsonDocument::Indented);
}

} // namespace gallopex::cli
