// The printed season figures: headings, what was read, the summary, the chart of strike
// rate by rank, every table and the files skipped, over as many pages as they need.
// Printed on a printer chosen in the printer dialog, or into a PDF file.
#pragma once

#include "analysis/season_figures.h"
#include "platform/page_output.h"
#include "platform/platform.h"

#include <string>
#include <vector>

namespace gallopex {

// The chart on paper: 6.4 by 3.2 inches.
inline constexpr double SEASON_CHART_WIDTH_TWIPS = 9216;
inline constexpr double SEASON_CHART_HEIGHT_TWIPS = 4608;

struct SeasonPrintContent {
    std::string read_from; // "90 databases: the open database and the folder /x", as shown
    SeasonFigures figures;
    Image chart; // strike rate by rank, drawn at twice the pixels of its size on paper
    std::vector<std::string> skipped; // "notes.gxd: not a Gallopex database"
};

// Draws every page and ends the document. Printer failures escape as PrinterError.
void print_season_page(PageOutput& page, const SeasonPrintContent& content);

// Asks for a printer and prints. Cancel prints and shows nothing; a failing dialog or
// printer shows the "Print Error" message.
void print_season(Platform& platform, const SeasonPrintContent& content);

// Prints into the PDF file at `path`; a failure shows the "Print Error" message. True when
// the file was written.
bool save_season_pdf(Platform& platform, const std::string& path,
                     const SeasonPrintContent& content);

} // namespace gallopex
