/*
 * Turns the season and money figures into the bytes that gallopex-cli season writes: indented JSON
 * or UTF-8 text. Private helpers build one JSON object per race place, tally row, rank and line of
 * bets. money_json gathers the tables from money_tables and appends four top-rated tables, and
 * season_json wraps the summary, the season tables, the losing run and the skipped files, adding
 * money only when it is given. Single-byte texts pass through to_qt and paths through path_to_qt
 * before encoding.
 */
#include "season_output.h"

#include "analysis/money_tables.h"
#include "analysis/season_tables.h"
#include "qt_text/latin1.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace gallopex::cli {

namespace {

// One race at an end of a losing run: the database's path, then course, race time and date as the
// database holds them.
QJsonObject place_json(const RacePlace& place) {
    return QJsonObject{
        {"file", path_to_qt(place.source)},
        {"course", to_qt(place.course)},
        {"racetime", to_qt(place.racetime)},
        {"date", to_qt(place.date)},
    };
}

// A row with no races gets null for both strike rate and interval; the interval is computed
// regardless and dropped.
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

// An empty optional becomes JSON null; it is used for ratios that need stakes or expected winners.
QJsonValue optional_json(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

// A line of bets as the issue of the book names its fields.
QJsonObject rank_json(int rank, const MoneyTally& t) {
    // Fewer fields than money_row_json: no strike rate, interval, exchange stakes, exchange ROI,
    // runs or drawdown.
    return QJsonObject{
        {"rank", rank},
        {"selections", t.selections},
        {"wins", t.wins},
        {"stakes", t.stakes},
        {"pl_sp", t.pl_sp},
        {"roi_sp", optional_json(t.roi_sp())},
        {"exchange_selections", t.exchange_selections},
        {"pl_exchange", t.pl_exchange},
        {"ae", optional_json(t.actual_to_expected())},
        {"unpriced", t.unpriced},
    };
}

// Used for the suggested bets and the favourites: counts, stakes and profit at SP and at the
// exchange, with no ratios.
QJsonObject bets_json(const MoneyTally& t) {
    return QJsonObject{
        {"selections", t.selections},
        {"wins", t.wins},
        {"stakes", t.stakes},
        {"pl_sp", t.pl_sp},
        {"exchange_stakes", t.exchange_stakes},
        {"pl_exchange", t.pl_exchange},
    };
}

QJsonObject money_json(const MoneyFigures& money, const std::vector<RefusedEntry>* not_used) {
    QJsonArray by_rank;
    // by_rank is read from index 1 up to MONEY_RANKS, so array position 0 in the JSON holds rank
    // 1.
    for (int rank = 1; rank <= MONEY_RANKS; ++rank)
        by_rank.append(rank_json(rank, money.by_rank[rank]));
    // The money's own tables come first; the four top-rated tables follow in this order.
    std::vector<MoneyTable> tables = money_tables(money);
    tables.push_back({"Top rated by field size", "Runners", money.by_field_size});
    tables.push_back({"Top rated by lead over the second", "Lead (points)", money.by_lead});
    tables.push_back({"Top rated by course", "Course", money.by_course});
    tables.push_back({"Top rated by month", "Month", money.by_month});
    QJsonArray tables_json;
    for (const MoneyTable& table : tables) {
        QJsonArray rows;
        for (const MoneyRow& row : table.rows)
            rows.append(money_row_json(row));
        tables_json.append(QJsonObject{{"title", to_qt(table.title)},
                                       {"label_heading", to_qt(table.label_heading)},
                                       {"rows", rows}});
    }
    // A null not_used leaves the array empty, so "not_used" is present in every money object.
    QJsonArray refused;
    if (not_used)
        for (const RefusedEntry& entry : *not_used)
            refused.append(to_qt(refused_text(entry)));
    return QJsonObject{
        {"commission", money.commission},
        {"races", money.races},
        {"by_rank", by_rank},
        {"suggested_bets", bets_json(money.suggested_bets)},
        {"favourites", bets_json(money.favourites)},
        {"tables", tables_json},
        {"not_used", refused},
    };
}

} // namespace

// Zero selections gives null strike rate and interval, as row_json does for zero races; the ratios
// are null through optional_json.
QJsonObject money_row_json(const MoneyRow& row) {
    const MoneyTally& t = row.tally;
    const bool any = t.selections > 0;
    const Interval interval = t.interval();
    return QJsonObject{
        {"label", to_qt(row.label)},
        {"selections", t.selections},
        {"wins", t.wins},
        {"strike_rate", any ? QJsonValue(t.strike_rate()) : QJsonValue()},
        {"interval", any ? QJsonValue(QJsonArray{interval.low, interval.high}) : QJsonValue()},
        {"stakes", t.stakes},
        {"pl_sp", t.pl_sp},
        {"roi_sp", optional_json(t.roi_sp())},
        {"exchange_selections", t.exchange_selections},
        {"exchange_stakes", t.exchange_stakes},
        {"pl_exchange", t.pl_exchange},
        {"roi_exchange", optional_json(t.roi_exchange())},
        {"expected_wins", t.expected_wins},
        {"ae", optional_json(t.actual_to_expected())},
        {"unpriced", t.unpriced},
        {"void", t.void_selections},
        {"longest_losing_run", t.longest_losing_run},
        {"expected_losing_run", optional_json(t.expected_losing_run())},
        {"largest_drawdown", t.largest_drawdown},
        {"few_winners_expected", t.few_winners_expected()},
    };
}

QJsonArray skipped_json(const std::vector<SkippedFile>& skipped) {
    QJsonArray files;
    for (const SkippedFile& file : skipped)
        files.append(QJsonObject{{"file", path_to_qt(file.path)}, {"reason", to_qt(file.reason)}});
    return files;
}

// With money, the money version of the text replaces the plain one. The skipped files follow under
// their heading only when there are any, one line each as "  path: reason".
QByteArray season_text_bytes(const SeasonFigures& figures, const std::vector<SkippedFile>& skipped,
                             const MoneyFigures* money) {
    QString text = to_qt(money ? season_money_text(figures, *money) : season_text(figures));
    if (!skipped.empty()) {
        text += QStringLiteral("\nFiles skipped\n");
        for (const SkippedFile& file : skipped)
            text += QStringLiteral("  %1: %2\n").arg(path_to_qt(file.path), to_qt(file.reason));
    }
    return text.toUtf8();
}

// Each season table becomes title, label heading and rows; the losing run and the skipped files
// are added beside the summary.
QByteArray season_json(const SeasonFigures& figures, const std::vector<SkippedFile>& skipped,
                       const MoneyFigures* money, const std::vector<RefusedEntry>* not_used) {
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
    const LosingRun& run = figures.longest_losing_run;
    // A run of length 0 gives {"length": 0} without "first" and "last", since no race bounds it.
    QJsonObject losing_run{{"length", run.length}};
    if (run.length > 0) {
        losing_run.insert("first", place_json(run.first));
        losing_run.insert("last", place_json(run.last));
    }
    QJsonObject season{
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
        {"skipped", skipped_json(skipped)},
    };
    // not_used is read only inside money, so it is ignored when money is null.
    if (money)
        season.insert("money", money_json(*money, not_used));
    return QJsonDocument(season).toJson(QJsonDocument::Indented);
}

} // namespace gallopex::cli
