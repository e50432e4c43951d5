/*
 * Shared printing helpers of two kinds. The first are layout pieces that work on the PageOutput
 * cursor in twips: rules, centring, page breaks, and shortening or wrapping text. The second are
 * flows that turn dialog outcomes, special files and exceptions into the single "Print Error"
 * message. print_on_chosen_printer and print_to_pdf_file each get a page, run the caller's draw
 * function and catch any std::exception it throws. The draw function ends the document itself.
 */
#include "printing/page_parts.h"

#include "model/text.h"
#include "storage/regular_file.h"

#include <exception>
#include <sstream>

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

void print_centred(PageOutput& page, const std::string& text, Centring centring) {
    double half = page.text_width(text) / 2;
    if (centring == Centring::HalfWidthRounded)
        half = round_half_even(half);
    page.set_x(page.printable_width() / 2 - half);
    page.print(text, true);
}

void keep_room(PageOutput& page, double needed, const std::function<void()>& after_break) {
    // A block fits when y plus needed is at most the printable height. For example, at y 14000 on
    // a 15000-twip page, 900 fits but 1200 makes a new page. after_break runs only after a break.
    if (page.y() + needed <= page.printable_height())
        return;
    page.new_page();
    if (after_break)
        after_break();
}

std::string fitted(PageOutput& page, std::string text, double room) {
    if (page.text_width(text) <= room)
        return text;
    // Characters are dropped from the end until the text plus "..." fits. If nothing fits, the
    // result is "..." alone.
    while (!text.empty() && page.text_width(text + "...") > room)
        text.pop_back();
    return text + "...";
}

std::vector<std::string> wrapped(PageOutput& page, const std::string& text, double room) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // A word is never split: the first word of a line is taken even when it is wider than the
        // room.
        if (!line.empty() && page.text_width(longer) > room) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    // Empty or all-space text gives one empty line, so callers always get at least one line.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

bool refuse_special_pdf_path(Platform& platform, const std::string& path) {
    if (!special_file_error(path))
        return false;
    platform.show_message(printer_error_message("\"" + path + "\" is not a regular file."));
    return true;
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
    // A page that was chosen but is missing is reported. The empty pointer still comes back, so
    // callers see null for every failure.
    if (!choice.page)
        platform.show_message(printer_error_message("No printer is available."));
    return std::move(choice.page);
}

void print_on_chosen_printer(Platform& platform, const std::function<void(PageOutput&)>& draw) {
    const std::unique_ptr<PageOutput> page = choose_printer_page(platform);
    if (!page)
        return;
    try {
        draw(*page);
    } catch (const std::exception& error) {
        platform.show_message(printer_error_message(error.what()));
    }
}

bool print_to_pdf_file(Platform& platform, const std::string& path,
                       const std::function<void(PageOutput&)>& draw) {
    // The special file is refused before a page is made, so nothing writes to a pipe or a device.
    if (refuse_special_pdf_path(platform, path))
        return false;
    const std::unique_ptr<PageOutput> page = platform.pdf_page(path);
    if (!page) {
        platform.show_message(printer_error_message("The PDF file could not be made."));
        return false;
    }
    try {
        draw(*page);
    } catch (const std::exception& error) {
        platform.show_message(printer_error_message(error.what()));
        return false;
    }
    return true;
}

} // namespace gallopex
