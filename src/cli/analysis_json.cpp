/*
 * Turns the analysis results into Qt JSON values for the command line. Each builder maps one
 * result to an array or object, and add_analysis_json chooses by the entry's kind which of them an
 * entry object receives.
 */
#include "analysis_json.h"

#include "commands/screen_colours.h"
#include "model/entry_list.h"
#include "qt_text/latin1.h"

namespace gallopex::cli {

namespace {

// The colour is looked up from the cell's mark and written as a three-number array in red, green,
// blue order.
QJsonObject cell_json(const GraphCell& cell) {
    const Rgb colour = graph_colour(cell.mark);
    return QJsonObject{
        {"colour", QJsonArray{colour.red, colour.green, colour.blue}},
        {"caption", to_qt(cell.caption)},
        {"tooltip", to_qt(cell.tooltip)},
    };
}

} // namespace

QJsonArray ranking_json(const PredictionList& ranking) {
    QJsonArray items;
    // Positions are read from 1 to MAX_RUNNERS, so index 0 of the list is never written out.
    for (int p = 1; p <= MAX_RUNNERS; ++p)
        items.append(QJsonObject{{"horseno", ranking[p].horseno}, {"rating", ranking[p].rating}});
    return items;
}

QJsonObject suggested_bet_json(const SuggestedBet& bet) {
    return QJsonObject{
        {"kind", bet.kind == BetKind::FourPoint ? "four_point" : "two_point"},
        {"first", bet.first},
        {"second", bet.second},
    };
}

QJsonArray accuracy_json(const AccuracyGraph& graph) {
    QJsonArray columns;
    for (int n = 1; n <= GRAPH_COLUMNS; ++n)
        columns.append(QJsonObject{
            {"racetime", to_qt(graph[n].racetime)},
            {"win", cell_json(graph[n].win)},
            {"lose", cell_json(graph[n].lose)},
        });
    return columns;
}

void add_analysis_json(const Model& model, int position, QJsonObject& entry) {
    // ranking_of and update_graph take the position as int16_t.
    const int16_t p = static_cast<int16_t>(position);
    switch (model.list[position].entry.kind) {
    case EntryKind::Race: {
        const PredictionList ranking = ranking_of(model, p);
        entry.insert("ranking", ranking_json(ranking));
        entry.insert("suggested_bet", suggested_bet_json(suggested_bet(ranking)));
        break;
    }
    case EntryKind::Meeting:
        entry.insert("accuracy",
                     accuracy_json(update_graph(model, p, races_of_meeting(model, p), 1)));
        break;
    // Entries of any other kind are left without analysis fields.
    default:
        break;
    }
}

} // namespace gallopex::cli
