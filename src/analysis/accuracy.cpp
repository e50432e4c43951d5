/*
 * Builds the graph window's columns from a meeting's races. Each race's runner numbers and ratings
 * are copied into a ranking per column and sorted. A first pass marks the top-rated runner above
 * the axis if it won and below it if not. A second pass, only when `show_second` is 1, marks the
 * second top-rated the same way, merging with a "TR" below the axis into "TR/2R". A column without
 * a winner or a rating keeps its defaults: "N/A", mark InsufficientData and caption "-".
 */
#include "analysis/accuracy.h"

#include "analysis/prediction.h"
#include "model/text.h"

#include <algorithm>

namespace gallopex {

namespace {

// "Horse 7 - Name"; the name is that of runner slot `horse` of the race.
std::string horse_tooltip(const Position& race, int16_t horse) {
    // A slot outside 1..MAX_RUNNERS, such as the 0 of an empty ranking item, gives an empty name
    // instead of indexing outside `runners`.
    const std::string name =
        horse >= 1 && horse <= MAX_RUNNERS ? race.runners[horse].name : std::string();
    return "Horse" + signed_num_text(horse) + " - " + name;
}

void mark(GraphCell& cell, GraphMark kind, const std::string& caption, const std::string& tooltip) {
    cell.mark = kind;
    cell.caption = caption;
    cell.tooltip = tooltip;
}

// Only the mark and caption are cleared; any tooltip the cell already holds stays.
void empty(GraphCell& cell) {
    cell.mark = GraphMark::EmptyCell;
    cell.caption.clear();
}

} // namespace

void sort_scores(RankingTable& table) {
    for (int n = 1; n <= GRAPH_COLUMNS; ++n)
        exchange_sort(table[n]);
}

AccuracyGraph update_graph(const Model& model, int16_t insertpos, int16_t insertnum,
                           int16_t show_second) {
    AccuracyGraph graph{};
    RankingTable table{};
    // Races after the tenth are not shown, and none lies past the end of the list.
    const int columns = std::clamp<int>(
        std::min<int>(insertnum, MAX_ENTRIES - std::max<int>(insertpos, 0)), 0, GRAPH_COLUMNS);
    // A position before the first entry yields the all-default graph, with every column "N/A" and
    // "-".
    if (insertpos < 1)
        return graph;

    for (int n = 1; n <= columns; ++n) {
        const Position& race = model.list[insertpos + n];
        graph[n].racetime = race.details.racetime;
        for (int j = 1; j <= MAX_RUNNERS; ++j)
            table[n][j] = PredictionItem{race.runners[j].horseno, race.runners[j].rating};
    }
    // From here on, item 1 of each column's ranking is read as the top-rated and item 2 as the
    // second top-rated.
    sort_scores(table);

    for (int n = 1; n <= columns; ++n) {
        const Position& race = model.list[insertpos + n];
        const int16_t winner = race.actuals.place[1];
        const PredictionItem top = table[n][1];
        // No winner entered, or no rating at the top, leaves the column at its defaults.
        if (winner == 0 || top.rating == 0)
            continue;
        GraphColumn& column = graph[n];
        if (top.horseno == winner) {
            mark(column.win, GraphMark::TopRated, "TR", horse_tooltip(race, winner));
            empty(column.lose);
        } else {
            mark(column.lose, GraphMark::TopRated, "TR", horse_tooltip(race, top.horseno));
            empty(column.win);
        }
    }
    if (show_second != 1)
        return graph;

    for (int n = 1; n <= columns; ++n) {
        const Position& race = model.list[insertpos + n];
        const int16_t winner = race.actuals.place[1];
        const PredictionItem second = table[n][2];
        if (winner == 0 || second.rating == 0)
            continue;
        GraphColumn& column = graph[n];
        if (second.horseno == winner) {
            mark(column.win, GraphMark::SecondTopRated, "2R", horse_tooltip(race, winner));
            // A second-rated winner means the top-rated lost, so the "TR" the first pass put below
            // the axis is kept rather than blanked.
            if (column.lose.caption != "TR")
                empty(column.lose);
        } else {
            if (column.lose.caption != "TR") {
                mark(column.lose, GraphMark::SecondTopRated, "2R",
                     horse_tooltip(race, second.horseno));
            } else {
                // Both top two lost: they share the lower cell, which keeps the TopRated mark and
                // gets both captions and both horses in the tooltip.
                column.lose.caption = "TR/2R";
                column.lose.tooltip += " and " + horse_tooltip(race, second.horseno);
            }
            if (column.win.caption != "TR")
                empty(column.win);
        }
    }
    return graph;
}

} // namespace gallopex
