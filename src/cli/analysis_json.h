// What the analysis makes of a database, as JSON: a race's ranking and suggested bet, a
// meeting's accuracy graph. Built by the same functions the race editor and the graph
// window show.
#pragma once

#include "analysis/accuracy.h"
#include "analysis/prediction.h"
#include "model/model.h"

#include <QJsonArray>
#include <QJsonObject>

namespace gallopex::cli {

// The 20 items of the race editor's ranking: [{"horseno", "rating"}, ...]
QJsonArray ranking_json(const PredictionList& ranking);

// {"kind": "four_point" | "two_point", "first", "second"}
QJsonObject suggested_bet_json(const SuggestedBet& bet);

// Ten columns [{"racetime", "win": {"colour": [r, g, b], "caption", "tooltip"}, "lose"}]
QJsonArray accuracy_json(const AccuracyGraph& graph);

// Adds "ranking" and "suggested_bet" to a race's entry object, "accuracy" (the second
// top-rated shown) to a meeting's.
void add_analysis_json(const Model& model, int position, QJsonObject& entry);

} // namespace gallopex::cli
