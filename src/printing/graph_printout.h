// The printed accuracy graph of a meeting: headings, the meeting's name, the picture of the
// graph panel centred at its own size, and a key of the cell colours.
#pragma once

#include "platform/page_output.h"
#include "platform/platform.h"

#include <functional>
#include <optional>
#include <string>

namespace gallopex {

// The graph panel's size on paper: 618 x 263 pixels at 15 twips a pixel.
inline constexpr double GRAPH_WIDTH_TWIPS = 9270;
inline constexpr double GRAPH_HEIGHT_TWIPS = 3945;

// The key's colours on paper. They are stronger than the cells on screen, which the
// picture of the graph keeps, so that the key still reads on a pale printer.
inline constexpr Rgb PRINTED_TOP_RATED{255, 157, 111};
inline constexpr Rgb PRINTED_SECOND_TOP_RATED{255, 255, 0};
inline constexpr Rgb PRINTED_INSUFFICIENT_DATA{225, 225, 225};
inline constexpr Rgb PRINTED_EMPTY_CELL{150, 150, 150};

// What the page shows of the graph window.
struct GraphPrintContent {
    std::string meetname;
    Image graph; // the graph panel, 618 x 263 pixels
};

// Draws the whole page and ends the document. Printer failures escape as PrinterError.
void print_graph_page(PageOutput& page, const GraphPrintContent& content);

// How long the job waits after the printer dialog, so the dialog is gone from the screen.
inline constexpr int PRINT_DELAY_MS = 500;

// The "&Print Graph" command: the printer dialog, then the page PRINT_DELAY_MS later with
// what `content` gives at that moment (nothing, when the window has closed meanwhile:
// then nothing is printed). Cancel prints and shows nothing; a failing dialog or printer
// shows the "Print Error" message.
void print_graph(Platform& platform, std::function<std::optional<GraphPrintContent>()> content);

} // namespace gallopex
