// The season's figures as gallopex-cli season prints them: text for people, JSON for
// scripts. Course names are single-byte text like the database, paths the file system's
// bytes; both leave as UTF-8.
#pragma once

#include "analysis/money_figures.h"
#include "analysis/season_figures.h"
#include "commands/season_reading.h"
#include "import/runner_prices.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace gallopex::cli {

// Every figure of a row of money: {"label", "selections", "wins", "strike_rate",
// "interval", "stakes", "pl_sp", "roi_sp", "exchange_selections", "exchange_stakes",
// "pl_exchange", "roi_exchange", "expected_wins", "ae", "unpriced", "void",
// "longest_losing_run", "expected_losing_run", "largest_drawdown", "few_winners_expected"}.
QJsonObject money_row_json(const MoneyRow& row);

// [{"file", "reason"}]: the files a command skipped.
QJsonArray skipped_json(const std::vector<SkippedFile>& skipped);

// The summary, the tables (with `money`, its columns and tables too) and, when any, the
// files skipped with the reason.
QByteArray season_text_bytes(const SeasonFigures& figures, const std::vector<SkippedFile>& skipped,
                             const MoneyFigures* money = nullptr);

// {"summary": {"databases", "races", "counted", "without_winner", "without_rating",
//  "winner_not_rated", "points_on_winners", "points_on_losers"},
//  "longest_losing_run": {"length", "first", "last"} (each {"file", "course", "racetime",
//  "date"}), "tables": [{"title", "label_heading", "rows": [{"label", "races", "wins",
//  "strike_rate", "interval": [low, high]}]}], "skipped": [{"file", "reason"}]}
// Rates are fractions (0.25), not percentages; a row of no race has null for both.
//
// With `money` also {"money": {"commission", "races",
//  "by_rank": [{"rank", "selections", "wins", "stakes", "pl_sp", "roi_sp",
//               "exchange_selections", "pl_exchange", "ae", "unpriced"}],
//  "suggested_bets" and "favourites": {"selections", "wins", "stakes", "pl_sp",
//               "exchange_stakes", "pl_exchange"},
//  "tables": [{"title", "label_heading", "rows": [{"label", every figure of the row}]}] for
//  the money's own tables and the top rated by field size, lead, course and month,
//  "not_used": [the book's entries whose name is not the runner's]}}.
// Numbers unrounded; a ratio without stakes or expected winners is null.
QByteArray season_json(const SeasonFigures& figures, const std::vector<SkippedFile>& skipped,
                       const MoneyFigures* money = nullptr,
                       const std::vector<RefusedEntry>* not_used = nullptr);

} // namespace gallopex::cli
