#include "printing/page_parts.h"

namespace gallopex {

void print_rule(PageOutput& page) {
    const double y = page.y();
    page.line(100, y, page.printable_width() - 100, y, BLACK);
}

void print_section_break(PageOutput& page) {
    page.end_line();
    print_rule(page);
    page.end_line();
}

Message printer_error_message(const std::string& description) {
    return Message{MessageIcon::Error, "Print Error",
                   "Gallopex incurred a Printer Error.\n\n" + description, MessageButtons::Ok};
}

std::unique_ptr<PageOutput> choose_printer_page(Platform& platform) {
    PrinterChoice choice = platform.choose_printer();
    if (choice.outcome == DialogOutcome::Cancelled)
        return nullptr;
    if (choice.outcome == DialogOutcome::Failed) {
        platform.show_message(printer_error_message(choice.error));
        return nullptr;
    }
    if (!choice.page)
        platform.show_message(printer_error_message("No printer is available."));
    return std::move(choice.page);
}

} // namespace gallopex
