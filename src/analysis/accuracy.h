// The accuracy of a meeting's predictions: for each of its first ten races, whether the
// top-rated and the second top-rated runner won. The result is the graph window's ten
// columns, each a race time and two cells (above the axis "won", below it "did not win")
// with a mark (shown as a colour), a caption and a tooltip naming the horse.
#pragma once

#include "model/model.h"

#include <array>
#include <cstdint>
#include <string>

namespace gallopex {

inline constexpr int16_t GRAPH_COLUMNS = 10;

// What a cell shows; the windows and gallopex-cli give each its colour
// (commands/screen_colours.h).
enum class GraphMark { InsufficientData, TopRated, SecondTopRated, EmptyCell };

struct GraphCell {
    GraphMark mark = GraphMark::InsufficientData;
    std::string caption = "-"; // "TR", "2R", "TR/2R", "-" (not marked) or empty
    std::string tooltip;       // "Horse 7 - Name", "... and Horse 3 - Other"
};

struct GraphColumn {
    std::string racetime = "N/A";
    GraphCell win;  // `gwin` / `gwinlab`
    GraphCell lose; // `glose` / `gloselab`
};

// Columns 1..10, element 0 unused.
using AccuracyGraph = std::array<GraphColumn, GRAPH_COLUMNS + 1>;

// A ranking per column, 1..10, each of items 1..20.
using RankingTable = std::array<PredictionList, GRAPH_COLUMNS + 1>;

// Ranks every column by the exchange sort the race editor uses.
void sort_scores(RankingTable& table);

// The graph of the meeting at `insertpos` whose `insertnum` races follow it. The top-rated
// runner of each race is always marked; the second top-rated only when `show_second` is 1.
AccuracyGraph update_graph(const Model& model, int16_t insertpos, int16_t insertnum,
                           int16_t show_second);

} // namespace gallopex
