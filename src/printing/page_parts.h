// Pieces shared by the program's printed pages: centred headings, the horizontal rules
// between sections, and the message shown when the printer fails.
#pragma once

#include "platform/page_output.h"
#include "platform/platform.h"

#include <string>
#include <string_view>

namespace gallopex {

inline constexpr Rgb BLACK{0, 0, 0};

// A black line from 100 twips to 100 twips short of the right edge at the cursor's y.
void print_rule(PageOutput& page);

// "Gallopex incurred a Printer Error." with the platform's description, error icon.
Message printer_error_message(const std::string& description);

} // namespace gallopex
