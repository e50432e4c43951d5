// Pieces shared by the program's printed pages: centred headings, the horizontal rules
// between sections, the message shown when the printer fails, and the choice of printer.
#pragma once

#include "platform/page_output.h"
#include "platform/platform.h"

#include <memory>
#include <string>
#include <string_view>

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

// "Gallopex incurred a Printer Error." with the platform's description, error icon.
Message printer_error_message(const std::string& description);

// Asks for a printer. A fresh page on it, or nothing when the user cancelled or the
// printer failed (the failure already told).
std::unique_ptr<PageOutput> choose_printer_page(Platform& platform);

} // namespace gallopex
