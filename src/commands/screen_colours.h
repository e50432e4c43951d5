// The colours in which the windows show the figures of analysis/, and gallopex-cli reports
// them: the accuracy graph's cells and the ranking's rows.
#pragma once

#include "analysis/accuracy.h"
#include "analysis/prediction.h"
#include "platform/page_output.h"

namespace gallopex {

inline constexpr Rgb INSUFFICIENT_DATA{224, 224, 224};
inline constexpr Rgb TOP_RATED{255, 192, 128};
inline constexpr Rgb SECOND_TOP_RATED{255, 255, 128};
inline constexpr Rgb EMPTY_CELL{192, 192, 192};

inline constexpr Rgb LIGHT_YELLOW{255, 255, 192};
inline constexpr Rgb LIGHT_GREEN{192, 255, 192};

constexpr Rgb graph_colour(GraphMark mark) {
    switch (mark) {
    case GraphMark::TopRated:
        return TOP_RATED;
    case GraphMark::SecondTopRated:
        return SECOND_TOP_RATED;
    case GraphMark::EmptyCell:
        return EMPTY_CELL;
    case GraphMark::InsufficientData:
        break;
    }
    return INSUFFICIENT_DATA;
}

constexpr Rgb row_colour(RowShade shade) {
    return shade == RowShade::SuggestedBet ? LIGHT_GREEN : LIGHT_YELLOW;
}

} // namespace gallopex
