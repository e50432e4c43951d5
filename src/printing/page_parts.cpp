#include "printing/page_parts.h"

namespace gallopex {

void print_rule(PageOutput& page) {
    const double y = page.y();
    page.line(100, y, page.printable_width() - 100, y, BLACK);
}

Message printer_error_message(const std::string& description) {
    return Message{MessageIcon::Error, "Print Error",
                   "Gallopex incurred a Printer Error.\n\n" + description, MessageButtons::Ok};
}

} // namespace gallopex
