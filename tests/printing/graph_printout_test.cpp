/*
 * Checks the one-page graph printout and the command that prints it, using a recording page that
 * keeps every drawing call with its position, font and colour. The first tests draw the page
 * straight into that recorder, then check its order as a readable script and the twip positions of
 * headings, graph panel and key. The command tests drive print_graph through a fake platform whose
 * printer dialog outcome, timers and messages the tests set and read. The content provider is
 * asked for the graph only when the delayed timer fires, so closing the window in between must
 * leave the page blank.
 */
#include "printing/graph_printout.h"

#include "fake_platform.h"
#include "kept_page.h"
#include "page_script.h"
#include "recording_page_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

using Script = std::vector<std::string>;
using Kind = RecordingPageOutput::Kind;

// Gives a 618 by 263 panel with every pixel set to the same value, so the tests depend only on its
// size and the meeting name, never on the picture.
GraphPrintContent content() {
    GraphPrintContent shown;
    shown.meetname = "Ascot";
    shown.graph.width = 618;
    shown.graph.height = 263;
    shown.graph.pixels.assign(618 * 263, 0xffffffffu);
    return shown;
}

// Counts down through the operations of one kind, so n is zero-based: nth(page, Kind::Box, 1) is
// the second box drawn. It throws when the page has fewer, which fails the test rather than
// reading past the end.
const RecordingPageOutput::Operation& nth(const RecordingPageOutput& page, Kind kind, int n) {
    for (const auto& op : page.operations) {
        if (op.kind == kind && n-- == 0)
            return op;
    }
    throw std::out_of_range("no such operation");
}

// Returns the first text operation whose whole string matches, so a text drawn twice is only ever
// found at its first position.
const RecordingPageOutput::Operation& text(const RecordingPageOutput& page,
                                           const std::string& wanted) {
    for (const auto& op : page.operations) {
        if (op.kind == Kind::Text && op.text == wanted)
            return op;
    }
    throw std::out_of_range("no text " + wanted);
}

} // namespace

TEST(GraphPage, PartsInOrder) {
    RecordingPageOutput page;
    print_graph_page(page, content());
    EXPECT_EQ(page_script(page), (Script{
                                     "Gallopex",
                                     "Graph Analysis",
                                     "",
                                     "<rule>",
                                     "",
                                     "Meeting:\tAscot",
                                     "",
                                     "<rule>",
                                     "",
                                     "<image 618x263>",
                                     "",
                                     "<box 255,157,111 filled>",
                                     "<box 0,0,0 outline>",
                                     "Key:Top Rated Horse",
                                     "<box 255,255,0 filled>",
                                     "<box 0,0,0 outline>",
                                     "2nd Top Rated Horse",
                                     "<box 225,225,225 filled>",
                                     "<box 0,0,0 outline>",
                                     "Insufficient Data to Graph",
                                     "<box 150,150,150 filled>",
                                     "<box 0,0,0 outline>",
                                     "Empty Cell",
                                     "",
                                     "<rule>",
                                     "",
                                     "<end>",
                                 }));
    EXPECT_TRUE(page.ended);
}

TEST(GraphPage, HeadingsGraphAndKeyPositions) {
    RecordingPageOutput page;
    print_graph_page(page, content());
    const double centre = page.width / 2;

    // Headings centred; 24 and 14 points, 10 twips a point a character on this page.
    EXPECT_EQ(text(page, "Gallopex").x, centre - 960);
    EXPECT_TRUE(text(page, "Gallopex").bold);
    // "Graph Analysis" has 14 characters, and 14 × 14 × 10 = 1960 twips, half of it 980;
    // "Gallopex" gives 8 × 24 × 10 / 2 = 960 the same way.
    EXPECT_EQ(text(page, "Graph Analysis").x, centre - 980);
    EXPECT_FALSE(text(page, "Graph Analysis").bold);
    // The bold label and the meeting name are separate texts on one line; only the label's x is
    // fixed, at the 150-twip margin.
    EXPECT_EQ(text(page, "Meeting:\t").x, 150);
    EXPECT_TRUE(text(page, "Meeting:\t").bold);
    EXPECT_FALSE(text(page, "Ascot").bold);

    // The graph centred at the panel's own size, on the line after the second rule.
    const auto& image = nth(page, Kind::Image, 0);
    const auto& second_rule = nth(page, Kind::Line, 1);
    // One 14-point line is 14 × 23 = 322 twips deep, the step both from the second rule to the
    // graph and from the graph's bottom to the key.
    const double line = 14 * 23;
    // For an image, x2 and y2 hold the drawn size, not a corner: 9270 is 618 × 15 and 3945 is 263
    // × 15, and half of 9270 gives the 4635 offset from centre.
    EXPECT_EQ(image.x, centre - 4635);
    EXPECT_EQ(image.y, second_rule.y + line);
    EXPECT_EQ(image.x2, 9270);
    EXPECT_EQ(image.y2, 3945);

    // The key under it: "Key:" at the graph's left, 12 points bold; the swatches 1000
    // twips after it, two rows 280 apart, two columns 4500 apart.
    const auto& key = text(page, "Key:");
    // The key sits one 14-point line below the panel's bottom edge, which is image.y plus its
    // 3945-twip height.
    const double key_y = image.y + 3945 + line;
    EXPECT_EQ(key.x, centre - 4635);
    EXPECT_EQ(key.y, key_y);
    EXPECT_EQ(key.font_size, 12);
    EXPECT_TRUE(key.bold);
    // "Key:" is 4 characters at 12 points, 4 × 120 = 480 twips, and the first swatch column starts
    // 1000 twips after its end.
    const double x0 = key.x + 4 * 120 + 1000;
    struct Entry {
        const char* text;
        double x;
        double y;
    };
    const std::vector<Entry> entries = {{"Top Rated Horse", x0, key_y},
                                        {"2nd Top Rated Horse", x0, key_y + 280},
                                        {"Insufficient Data to Graph", x0 + 4500, key_y},
                                        {"Empty Cell", x0 + 4500, key_y + 280}};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].text);
        // Each entry draws a filled box and then its black outline on the same square, so entry i
        // owns boxes 2i and 2i+1 in drawing order.
        const auto& filled = nth(page, Kind::Box, static_cast<int>(2 * i));
        const auto& outline = nth(page, Kind::Box, static_cast<int>(2 * i + 1));
        EXPECT_TRUE(filled.filled);
        EXPECT_FALSE(outline.filled);
        for (const auto* box : {&filled, &outline}) {
            EXPECT_EQ(box->x, entries[i].x);
            EXPECT_EQ(box->y, entries[i].y);
            // Swatches are 250 twips square, and each label starts 500 twips from its swatch's
            // left edge, 250 past its right.
            EXPECT_EQ(box->x2, entries[i].x + 250);
            EXPECT_EQ(box->y2, entries[i].y + 250);
        }
        const auto& label = text(page, entries[i].text);
        EXPECT_EQ(label.x, entries[i].x + 500);
        EXPECT_EQ(label.y, entries[i].y);
        EXPECT_EQ(label.font_size, 12);
        EXPECT_FALSE(label.bold);
    }

    // The closing rule on the empty line under the key's second row.
    const auto& last_rule = nth(page, Kind::Line, 2);
    // 2 × 12 × 23 = 552 twips, two 12-point lines of 276 each.
    EXPECT_EQ(last_rule.y, key_y + 280 + 2 * 12 * 23);
}

TEST(GraphPage, KeyStartsOnWholeTwips) {
    RecordingPageOutput page;
    // An odd width puts the centre on a half twip, so without rounding the key would start between
    // twips.
    page.width = 10801; // centre at 5400.5
    print_graph_page(page, content());
    const auto& first = nth(page, Kind::Box, 0);
    EXPECT_EQ(first.x, 2246); // 765.5 + 480 + 1000 rounded, halves to even
}

// --- The command -------------------------------------------------------------------------

class PrintGraph : public ::testing::Test {
protected:
    FakePlatform platform;
    RecordingPageOutput printed;
    // Counts calls to the content provider, to show the graph is read only when the timer fires.
    int asked = 0;
    // Set to false between run() and fire_timers() to make the provider report the window gone by
    // returning nullopt.
    bool window_open = true;

    void SetUp() override {
        // Every page the fake opens writes into printed through a KeptPage, so a test can read
        // what the command drew after the command returns.
        platform.make_page = [this] { return std::make_unique<KeptPage>(printed); };
    }
    void run() {
        // The provider is passed rather than the content itself, so print_graph takes the graph at
        // timer time instead of at the dialog.
        print_graph(platform, [this]() -> std::optional<GraphPrintContent> {
            ++asked;
            if (!window_open)
                return std::nullopt;
            return content();
        });
    }
};

TEST_F(PrintGraph, PrintsHalfASecondAfterTheDialog) {
    platform.printer_outcomes = {DialogOutcome::Accepted};
    run();
    EXPECT_EQ(platform.printer_dialogs, 1);
    ASSERT_EQ(platform.timers.size(), 1u);
    // The first member of a timer entry is its delay, 500 for half a second.
    EXPECT_EQ(platform.timers[0].first, 500);
    // Nothing is drawn, nor the graph taken, until the timer fires.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(printed.operations.empty());

    platform.fire_timers();
    EXPECT_EQ(asked, 1);
    RecordingPageOutput whole;
    // The delayed print must draw exactly what print_graph_page draws directly for the same
    // content.
    print_graph_page(whole, content());
    EXPECT_EQ(page_script(printed), page_script(whole));
    EXPECT_TRUE(printed.ended);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PrintGraph, CancelPrintsAndShowsNothing) {
    platform.printer_outcomes = {DialogOutcome::Cancelled};
    run();
    // A cancelled dialog arms no timer, so nothing is left for a later fire_timers() to print.
    EXPECT_TRUE(platform.timers.empty());
    EXPECT_TRUE(printed.operations.empty());
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PrintGraph, FailingDialogShowsThePrintError) {
    platform.printer_outcomes = {DialogOutcome::Failed};
    run();
    EXPECT_TRUE(platform.timers.empty());
    EXPECT_EQ(platform.messages,
              std::vector<Message>{expected_printer_error("The printer is not responding.")});
}

TEST_F(PrintGraph, PrinterFailureStopsThePageAndShowsThePrintError) {
    RecordingPageOutput whole;
    print_graph_page(whole, content());
    // Finds the panel's index in a full reference page, so that one failure lands exactly on the
    // image drawing call.
    const int image_at = [&] {
        for (size_t i = 0; i < whole.operations.size(); ++i)
            if (whole.operations[i].kind == Kind::Image)
                return static_cast<int>(i);
        return -1;
    }();
    // Fails at the first operation, at the image, and at the last one, which ends the document; in
    // each case the operations before it are kept and the page is never ended.
    for (int fail_at : {0, image_at, static_cast<int>(whole.operations.size()) - 1}) {
        SCOPED_TRACE(fail_at);
        platform.messages.clear();
        // Recorder and messages are reset each round, so results from one failure point can't leak
        // into the next.
        printed = RecordingPageOutput{};
        printed.fail_at = fail_at;
        platform.printer_outcomes = {DialogOutcome::Accepted};
        run();
        platform.fire_timers();
        EXPECT_EQ(platform.messages,
                  std::vector<Message>{expected_printer_error("The printer is out of paper.")});
        // fail_at doubles as the count of operations that succeeded before the failing one.
        EXPECT_EQ(printed.operations.size(), static_cast<size_t>(fail_at));
        EXPECT_FALSE(printed.ended);
    }
}

TEST_F(PrintGraph, WindowClosedBeforeTheTimerPrintsNothing) {
    platform.printer_outcomes = {DialogOutcome::Accepted};
    run();
    window_open = false;
    platform.fire_timers();
    // A window closed before the timer fires is silent: no page and no message.
    EXPECT_TRUE(printed.operations.empty());
    EXPECT_TRUE(platform.messages.empty());
}
