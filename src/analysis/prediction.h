// The race prediction: the rated runners of the race open in the race editor, ranked from
// the highest rating down in the model's one PredictionList, the eleven ranking rows and
// the scroll bar `scroller1` that the race editor shows, and the suggested bet drawn from
// the top two.
//
// The rows and the scroll bar are kept here as plain data (RankingPanel) that the race
// editor draws after each call; the operations change them exactly as the window's
// controls would change, so what the panel keeps between calls matters (rows 3 to 11
// keep their background, a disabled scroll bar keeps its range and value).
#pragma once

#include "model/model.h"

#include <array>
#include <cstdint>
#include <string>

namespace gallopex {

// Rows of the ranking panel, 1..11.
inline constexpr int16_t RANKING_ROWS = 11;

enum class RowShade { Plain, SuggestedBet };

struct RankingRow {
    std::string rank;  // `hnumber`: the rank shown, "1".."20", or empty
    std::string entry; // `hresult`: "Horse 7 (245)", or empty
    // A row of the suggested bet is shaded (the windows give it its colour,
    // commands/screen_colours.h).
    RowShade shade = RowShade::Plain;
    std::string tooltip; // the suggested bet on a marked row
};

struct ScrollBarState {
    bool enabled = false;
    int16_t minimum = 1;
    int16_t maximum = 1;
    int16_t value = 1;
};

// The race editor's "Predicted Results:" panel: rows 1..11 (element 0 unused) and the
// scroll bar beside them.
struct RankingPanel {
    std::array<RankingRow, RANKING_ROWS + 1> rows{};
    ScrollBarState scroller1;
};

enum class BetKind { FourPoint, TwoPoint };

struct SuggestedBet {
    BetKind kind = BetKind::TwoPoint;
    int16_t first = 0;  // horse number of rank 1
    int16_t second = 0; // horse number of rank 2; the two-point kind backs it too
};

// How far rank 1's rating leads rank 2's; an empty item counts as rating 0.
int rating_lead(const PredictionList& list);

// The lead above which the suggested bet is a four-point win on rank 1.
inline constexpr int FOUR_POINT_LEAD = 100;

// A four-point win on rank 1 when it leads rank 2 by more than 100 points, otherwise a
// two-point win on each. An empty item counts as rating 0.
SuggestedBet suggested_bet(const PredictionList& list);

// The tooltip of the rows that show the suggested bet.
std::string suggested_bet_text(const SuggestedBet& bet);

// Sorts items 1..20 by rating, highest first, by exchanging whole items whenever an
// earlier one is rated strictly lower than a later one. Equal ratings keep an order that
// depends on the exchanges around them, which every ranking of the program shares.
void exchange_sort(PredictionList& list);

// The ranking of the race at `position` as the race editor builds it: every slot with a
// rating other than 0 appended in slot order and the list sorted after each append.
PredictionList ranking_of(const Model& model, int16_t position);

// --- The race editor's ranking operations (state.prediction_next, prediction_top) -------

// Appends (horseno, result) at item prediction_next, adjusts the scroll bar, shows.
void pmenu_additem(Model& model, RankingPanel& panel, int16_t horseno, int16_t result);
// Sorts the list, then shows.
void pmenu_sort(Model& model, RankingPanel& panel);
// Fills the rows from prediction_top and marks the suggested bet.
void pmenu_show(const Model& model, RankingPanel& panel);
// Clears the list and the rows and ranks the rated runners of the race at `insertpos`.
void pmenu_rebuild(Model& model, RankingPanel& panel, int16_t insertpos);
// The user moved `scroller1` (clicked or dragged): the first row shows rank `value`.
void scroll_ranking(Model& model, RankingPanel& panel, int16_t value);

} // namespace gallopex
