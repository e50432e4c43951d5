// The loaded model as JSON, one builder per level so that further fields can be added
// where they belong. Text is decoded as Latin-1, byte for character.
#pragma once

#include "model/model.h"

#include <QJsonArray>
#include <QJsonObject>

namespace gallopex::cli {

// {"metricset", "next_free", "entries": [one object per used position, in order]}
QJsonObject database_json(const Model& model);

// {"position", "kind", "caption", "datecreate", "meetname", "racetime", "tot_runners",
//  "top_weight", "actual": [4 horse numbers], "runners": [20 runner objects]}, and for a
// race its "ranking" and "suggested_bet", for a meeting its "accuracy" (analysis_json.h).
QJsonObject entry_json(const Model& model, int position);

// {"horseno", "name", "form": [6 numbers], "weight", "betting_pos", "age", "rating"}
QJsonObject runner_json(const Runner& runner);

} // namespace gallopex::cli
