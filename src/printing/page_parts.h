// Pieces shared by the program's printed pages: centred headings, the horizontal rules
// between sections, the message shown when the printer fails, and the choice of printer.
#pragma once

#include "platform/page_output.h"
#include "platform/platform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

inline constexpr Rgb BLACK{0, 0, 0};

// A black line from 100 twips to 100 twips short of the right edge at the cursor's y.
void print_rule(PageOutput& page);
// An empty line, a rule, and on to the next line: between the parts of a page.
void print_section_break(PageOutput& page);

// A line of its own: the end of the current line, a rule, and the start of the next.
void print_section_break(PageOutput& page);

enum class Centring { Exact, HalfWidthRounded };
// `text` centred on the page, then the end of the line. The graph's page rounds half the
// text's width to whole twips (halves to even) before it places it.
void print_centred(PageOutput& page, const std::string& text, Centring centring = Centring::Exact);

// A new page when fewer than `needed` twips are left on this one; `after_break` prints
// what the new page repeats (a table's title and headings).
void keep_room(PageOutput& page, double needed, const std::function<void()>& after_break = {});

// `text` shortened with "..." until it is at most `room` wide.
std::string fitted(PageOutput& page, std::string text, double room);

// The words of `text` in lines of at most `room` twips (a longer word has a line of its
// own).
std::vector<std::string> wrapped(PageOutput& page, const std::string& text, double room);

// Refuses a PDF file name that is no regular file (a pipe or a device would take the
// file's bytes, or hang) with the "Print Error" message; true when refused.
bool refuse_special_pdf_path(Platform& platform, const std::string& path);

// "Gallopex incurred a Printer Error." with the platform's description, error icon.
Message printer_error_message(const std::string& description);

// Asks for a printer and draws the document with `draw`. Cancel prints and shows nothing;
// a failing dialog or printer (a PrinterError from `draw`) shows the "Print Error" message.
void print_on_chosen_printer(Platform& platform, const std::function<void(PageOutput&)>& draw);

// Draws the document with `draw` into the PDF file at `path`; a special file, a page that
// cannot be made or a failing page shows the "Print Error" message. True when written.
bool print_to_pdf_file(Platform& platform, const std::string& path,
                       const std::function<void(PageOutput&)>& draw);

// Asks for a printer. A fresh page on it, or nothing when the user cancelled or the
// printer failed (the failure already told).
std::unique_ptr<PageOutput> choose_printer_page(Platform& platform);

} // namespace gallopex
