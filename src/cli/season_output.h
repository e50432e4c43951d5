// The season's figures as gallopex-cli season prints them: text for people, JSON for
// scripts. Course names are single-byte text like the database, paths the file system's
// bytes; both leave as UTF-8.
#pragma once

#include "analysis/season_figures.h"
#include "commands/season_reading.h"

#include <QByteArray>

#include <vector>

namespace gallopex::cli {

// The summary, the tables and, when any, the files skipped with the reason.
QByteArray season_text_bytes(const SeasonFigures& figures, const std::vector<SkippedFile>& skipped);

// {"summary": {"databases", "races", "counted", "without_winner", "without_rating",
//  "winner_not_rated", "points_on_winners", "points_on_losers"},
//  "longest_losing_run": {"length", "first", "last"} (each {"file", "course", "racetime",
//  "date"}), "tables": [{"title", "label_heading", "rows": [{"label", "races", "wins",
//  "strike_rate", "interval": [low, high]}]}], "skipped": [{"file", "reason"}]}
// Rates are fractions (0.25), not percentages; a row of no race has null for both.
QByteArray season_json(const SeasonFigures& figures, const std::vector<SkippedFile>& skipped);

} // namespace gallopex::cli
