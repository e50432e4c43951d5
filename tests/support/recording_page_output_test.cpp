// The recording page that the printout tests read: its measuring rule, cursor moves,
// line grouping and scripted failures.
#include "recording_page_output.h"

#include <gtest/gtest.h>

namespace gallopex {
namespace {

TEST(RecordingPageOutput, MeasuresAndMovesLikeATextCursor) {
    RecordingPageOutput page;
    page.set_font("Arial", 14, true);
    // 8 characters at 14 points: 8 * 14 * 10 = 1120 twips.
    EXPECT_EQ(page.text_width("Gallopex"), 8 * 14 * 10);
    page.set_x(150);
    page.print("Meeting:\t", false);
    // The tab counts as one of 9 characters, so x moves from 150 by 9 * 140 = 1260.
    EXPECT_EQ(page.x(), 150 + 9 * 140);
    EXPECT_EQ(page.y(), 0);
    page.print("Ascot", true);
    EXPECT_EQ(page.x(), 0);
    // One line height at 14 points is 14 * 23 = 322 twips.
    EXPECT_EQ(page.y(), 14 * 23);
    // A line leaves the cursor at its far end, not back at its start.
    page.line(100, page.y(), page.printable_width() - 100, page.y(), Rgb{});
    EXPECT_EQ(page.x(), page.width - 100);
    EXPECT_EQ(page.y(), 14 * 23);
    page.box(10, 20, 30, 40, Rgb{255, 0, 0}, true);
    EXPECT_EQ(page.x(), 30);
    EXPECT_EQ(page.y(), 40);
}

TEST(RecordingPageOutput, GroupsTextIntoLinesKeepingEmptyOnes) {
    RecordingPageOutput page;
    page.set_font("Arial", 14, false);
    page.print("Horse 1 (Red Rum):\t", false);
    page.set_x(4000);
    page.print(" 120 ", false);
    page.end_line();
    page.end_line();
    page.set_bold(true);
    page.print("tail", false);

    const auto lines = page.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].joined(), "Horse 1 (Red Rum):\t 120 ");
    ASSERT_EQ(lines[0].texts.size(), 2u);
    EXPECT_EQ(lines[0].texts[1].x, 4000);
    EXPECT_FALSE(lines[0].texts[0].bold);
    EXPECT_TRUE(lines[1].texts.empty());
    // The empty line keeps the y at which its end was recorded, one line below the first.
    EXPECT_EQ(lines[1].y, 14 * 23);
    EXPECT_EQ(lines[2].joined(), "tail");
    EXPECT_TRUE(lines[2].texts[0].bold);
    EXPECT_EQ(page.texts(), (std::vector<std::string>{"Horse 1 (Red Rum):\t", " 120 ", "tail"}));
}

TEST(RecordingPageOutput, FailsAtTheScriptedOperation) {
    RecordingPageOutput page;
    // print with end_line makes two counted calls, 0 and 1, so the next print is call 2 and throws
    // without being recorded; end_document is then call 3 and goes through.
    page.fail_at = 2;
    page.print("one", true); // operations 0 and 1
    EXPECT_THROW(page.print("two", false), PrinterError);
    EXPECT_EQ(page.texts(), std::vector<std::string>{"one"});
    EXPECT_FALSE(page.ended);
    page.end_document();
    EXPECT_TRUE(page.ended);
}

} // namespace
} // namespace gallopex
