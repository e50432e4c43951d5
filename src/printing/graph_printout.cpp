/*
 * Draws a meeting's graph page and prints it shortly after the printer dialog closes. print_graph
 * first asks for a printer, then queues the drawing with single_shot. The content is fetched only
 * when the timer fires, and a failure while drawing is shown as the "Print Error" message. The key
 * is four colour swatches with their labels, placed at offsets from a common origin.
 */
#include "printing/graph_printout.h"

#include "model/text.h"
#include "printing/page_parts.h"

#include <array>
#include <exception>
#include <memory>
#include <utility>

namespace gallopex {

namespace {

// Offsets in twips from the key's origin, the colour of the swatch, and its label.
struct KeyEntry {
    double dx;
    double dy;
    Rgb colour;
    const char* text;
};

// Two rows of two: the marks on the left, the plain cells on the right.
constexpr double KEY_COLUMN = 4500;
constexpr double KEY_ROW = 280;
constexpr double SWATCH = 250;
constexpr double KEY_TEXT = 500;
constexpr std::array<KeyEntry, 4> KEY = {{
    {0, 0, PRINTED_TOP_RATED, "Top Rated Horse"},
    {0, KEY_ROW, PRINTED_SECOND_TOP_RATED, "2nd Top Rated Horse"},
    {KEY_COLUMN, 0, PRINTED_INSUFFICIENT_DATA, "Insufficient Data to Graph"},
    {KEY_COLUMN, KEY_ROW, PRINTED_EMPTY_CELL, "Empty Cell"},
}};

// Rounds half the text's width half to even before centring, the same as the shared
// Centring::HalfWidthRounded.
void print_centred(PageOutput& page, const std::string& text) {
    page.set_x(page.printable_width() / 2 - round_half_even(page.text_width(text) / 2));
    page.print(text, true);
}

void print_key(PageOutput& page, double graph_left) {
    page.set_x(graph_left);
    page.set_font_size(12);
    page.set_bold(true);
    page.print("Key:", false);
    page.set_x(page.x() + 1000);
    // The origin is rounded to whole twips, so that each swatch's fill and its outline share the
    // same corners.
    const double x0 = round_half_even(page.x());
    const double y0 = round_half_even(page.y());
    page.set_bold(false);
    for (const KeyEntry& entry : KEY) {
        const double x = x0 + entry.dx;
        const double y = y0 + entry.dy;
        page.box(x, y, x + SWATCH, y + SWATCH, entry.colour, true);
        // The outline is drawn after the fill, so the black border stays on top of the colour.
        page.box(x, y, x + SWATCH, y + SWATCH, BLACK, false);
        page.set_x(x + KEY_TEXT);
        page.set_y(y);
        page.print(entry.text, true);
    }
}

} // namespace

void print_graph_page(PageOutput& page, const GraphPrintContent& content) {
    const double width = page.printable_width();

    page.set_font("Arial", 24, true);
    print_centred(page, "Gallopex");
    page.set_font_size(14);
    page.set_bold(false);
    print_centred(page, "Graph Analysis");
    print_section_break(page);

    page.set_x(150);
    page.set_bold(true);
    page.print("Meeting:\t", false);
    page.set_bold(false);
    page.print(content.meetname, true);
    print_section_break(page);

    // Centred at the panel's own size.
    const double graph_left = width / 2 - GRAPH_WIDTH_TWIPS / 2;
    // The graph's top sits at the cursor, and the cursor is then moved down by the graph's height
    // before the line ends.
    page.image(content.graph, graph_left, page.y(), GRAPH_WIDTH_TWIPS, GRAPH_HEIGHT_TWIPS);
    page.set_y(page.y() + GRAPH_HEIGHT_TWIPS);
    page.end_line();

    print_key(page, graph_left);
    print_section_break(page);
    page.end_document();
}

void print_graph(Platform& platform, std::function<std::optional<GraphPrintContent>()> content) {
    // The page passed to single_shot must be copyable along with the action, so the unique_ptr
    // from the dialog becomes a shared_ptr.
    std::shared_ptr<PageOutput> page = choose_printer_page(platform);
    if (!page)
        return;
    // The timer's action must be copyable; the page travels in a shared holder.
    platform.single_shot(PRINT_DELAY_MS, [&platform, page, content = std::move(content)] {
        const std::optional<GraphPrintContent> shown = content();
        if (!shown)
            return;
        try {
            print_graph_page(*page, *shown);
        } catch (const std::exception& error) {
            // Errors are reported from inside the timer, because print_graph has already returned
            // by the time the page is drawn.
            platform.show_message(printer_error_message(error.what()));
        }
    });
}

} // namespace gallopex
