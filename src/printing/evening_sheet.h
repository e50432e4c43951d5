// The evening sheet: one printout of an evening's races in running order across its
// meetings, to take to the races or the betting shop. Each race under its meeting, time and
// details, its runners in rank order (the unrated after them) with name, form, age, weight,
// position in the betting, rating ("no form" for a runner without one, never 0) and
// forecast price, runners that are value at their forecast price marked; then the
// suggested bet in words with the horses' names, and a warning when the forecast favourite
// is not rated. The key under the title says what the marks mean.
#pragma once

#include "platform/page_output.h"
#include "platform/platform.h"

#include <string>
#include <vector>

namespace gallopex {

struct SheetRunner {
    int rank = 0; // 0 for a runner without a rating
    int horseno = 0;
    std::string name;
    std::string form;     // "1 3 2 0 4 1"
    std::string age;      // "5", or "" when not entered
    std::string weight;   // "9st 4lb", "130lb", "59.1kg"
    std::string betting;  // the position in the betting: "1", or ""
    std::string rating;   // "262", or "no form"
    std::string forecast; // the card's forecast price as given: "11/4", or ""
    bool value = false;   // value at the forecast price, by the chance model
};

struct SheetRace {
    std::string date;    // the meeting's: "16 Dec, 2026"
    std::string meeting; // "Kempton"
    std::string time;    // "4:10"
    std::string details; // "8 runners, top weight 10st 0lb"
    std::vector<SheetRunner> runners;
    std::string suggested_bet; // "4 points win on Desert Orchid (1)"
    // "The forecast favourite, See More Business (4), is not rated." or empty.
    std::string warning;
};

// A line of the sheet's key: a mark and what it means.
struct SheetKeyLine {
    std::string mark;
    std::string words;
};

struct EveningSheet {
    std::vector<SheetRace> races; // in running order
    std::vector<SheetKeyLine> key;
};

// The mark before a race whose forecast favourite is not rated.
inline constexpr const char* UNRATED_FAVOURITE_MARK = "!";
// The mark after the forecast price of a runner that is value at it.
inline constexpr const char* VALUE_MARK = "V";

// Draws every page and ends the document. Printer failures escape as PrinterError.
void print_evening_sheet_page(PageOutput& page, const EveningSheet& sheet);

// Asks for a printer and prints. Cancel prints and shows nothing; a failing dialog or
// printer shows the "Print Error" message.
void print_evening_sheet(Platform& platform, const EveningSheet& sheet);

// Prints into the PDF file at `path`; a failure shows the "Print Error" message. True when
// the file was written.
bool save_evening_sheet_pdf(Platform& platform, const std::string& path, const EveningSheet& sheet);

} // namespace gallopex
