// The printed season figures over the three days of tests/analysis/season_days.h: the
// parts in order, columns that line up, tables continued on a new page with their
// headings, and the printer and PDF file failing.
#include "printing/season_printout.h"

#include "analysis/season_figures.h"
#include "fake_platform.h"
#include "files.h"
#include "kept_page.h"
#include "page_script.h"
#include "recording_page_output.h"
#include "season_days.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

using Script = std::vector<std::string>;
using Kind = RecordingPageOutput::Kind;

// Builds the content every test prints: the tally of the three fixture days, each under its own
// file name, a 1280 by 640 chart with every pixel set to the same value, and one skipped file
// whose line must appear under "Files skipped".
SeasonPrintContent three_days_content() {
    SeasonTally tally;
    tally.add_database(*first_day(), "first.gxd");
    tally.add_database(*second_day(), "second.gxd");
    tally.add_database(*third_day(), "third.gxd");
    SeasonPrintContent content;
    content.read_from = "3 databases in /season";
    content.figures = tally.figures();
    content.chart.width = 1280;
    content.chart.height = 640;
    content.chart.pixels.assign(1280 * 640, 0xffffffffu);
    content.skipped = {"notes.gxd: not a Gallopex database"};
    return content;
}

// True only when some script line equals `line` exactly; a line that merely starts with it does
// not count.
bool contains(const Script& script, const std::string& line) {
    return std::find(script.begin(), script.end(), line) != script.end();
}

// Where `line` stands in the script; the end when it is not there.
size_t index_of(const Script& script, const std::string& line) {
    return static_cast<size_t>(std::find(script.begin(), script.end(), line) - script.begin());
}

} // namespace

TEST(SeasonPage, PartsInOrder) {
    RecordingPageOutput page;
    print_season_page(page, three_days_content());
    const Script script = page_script(page);
    // The six-line prefix below is sliced only after this guard, so a short script fails here
    // instead of reading past its end.
    ASSERT_GE(script.size(), 6u);
    EXPECT_EQ(
        Script(script.begin(), script.begin() + 6),
        (Script{"Gallopex", "Season Figures", "", "<rule>", "", "Read: 3 databases in /season"}));
    // Summary, chart, the six tables and the files skipped, in this order, then a rule.
    const std::vector<std::string> parts = {
        "Databases read:3",
        "Longest losing run of the top rated:4 races, Ascot 2:00, 5 Jan, 2025 to ascot 1:45, "
        "3 Feb, 2025",
        "Strike rate by rank, with 95% intervals",
        "<image 1280x640>",
        "Winners by rank",
        "RankRacesWonStrike rate95% interval",
        "16233.3%9.7-70.0%", // rank 1: 6 races, 2 won, 33.3%, 9.7-70.0%
        "Top rated by field size",
        "Top rated by lead over the second",
        "Top rated by position in the betting",
        "Top rated by course",
        "Top rated by month",
        "Files skipped",
        "notes.gxd: not a Gallopex database",
    };
    // `at` is the first script line not yet searched, and each part must be found at or after it,
    // so the parts must come in the listed order, with anything allowed between them.
    size_t at = 0;
    for (const std::string& part : parts) {
        const size_t found = index_of(Script(script.begin() + at, script.end()), part);
        ASSERT_LT(at + found, script.size()) << part;
        at += found + 1;
    }
    // After the skipped files the page closes with a rule, a blank line and the end marker.
    EXPECT_EQ(Script(script.end() - 3, script.end()), (Script{"<rule>", "", "<end>"}));
}

TEST(SeasonPage, NumbersEndAtTheirColumnsAndLongNamesAreShortened) {
    SeasonPrintContent content = three_days_content();
    // Only the first course row gets the long label; every other row keeps its tallied name.
    content.figures.by_course[0].label = "Ascot Racecourse Heath and Heath and Heath Downs";
    RecordingPageOutput page;
    print_season_page(page, content);
    // The recording page measures 10 twips per point per character: at 10 points a
    // character is 100 twips, so "33.3%" ends at 8100 when it starts at 7600.
    const auto& rate = std::find_if(page.operations.begin(), page.operations.end(),
                                    [](const auto& op) { return op.text == "33.3%"; });
    ASSERT_NE(rate, page.operations.end());
    // x is where the text starts, so right-aligned "33.3%" (5 characters, 500 twips) ends at the
    // rate column's edge of 8100 only when it starts at 7600.
    EXPECT_EQ(rate->x, 8100 - 500);
    const auto& heading = std::find_if(page.operations.begin(), page.operations.end(),
                                       [](const auto& op) { return op.text == "95% interval"; });
    // "95% interval" is 12 characters, 1200 twips, so a heading that ends at 9900 starts at 8700.
    EXPECT_EQ(heading->x, 9900 - 1200);
    // The course's name (48 characters) stops short of the races column: it may take 4350
    // twips, 43 characters with "...".
    const auto& course =
        std::find_if(page.operations.begin(), page.operations.end(),
                     [](const auto& op) { return op.text.rfind("Ascot R", 0) == 0; });
    ASSERT_NE(course, page.operations.end());
    EXPECT_EQ(course->text, "Ascot Racecourse Heath and Heath and Hea...");
}

TEST(SeasonPage, TablesGoOnOverPagesWithTheirHeadings) {
    SeasonPrintContent content = three_days_content();
    // 77 more rows, each of 3 races with 1 won, make the course table longer than one page can
    // hold.
    for (int n = 0; n < 77; ++n)
        content.figures.by_course.push_back(TallyRow{"Course " + std::to_string(n), Tally{3, 1}});
    RecordingPageOutput page;
    print_season_page(page, content);
    const Script script = page_script(page);
    const auto pages = std::count(script.begin(), script.end(), "<new page>");
    EXPECT_GE(pages, 2);
    // Whatever follows a page break repeats the table's title and headings.
    for (size_t i = 0; i + 2 < script.size(); ++i) {
        if (script[i] != "<new page>" || script[i + 1].rfind("Top rated by course", 0) != 0)
            continue;
        EXPECT_EQ(script[i + 1], "Top rated by course (continued)");
        EXPECT_EQ(script[i + 2], "CourseRacesWonStrike rate95% interval");
    }
    // Proves the loop above found at least one break inside the course table, so the table really
    // did go on to another page.
    EXPECT_TRUE(contains(script, "Top rated by course (continued)"));
    // Nothing is printed below the page's end.
    for (const auto& op : page.operations) {
        if (op.kind == Kind::Text) {
            // A text line's top is at y, so y plus one line height is its bottom, which must not
            // pass the page height.
            EXPECT_LE(op.y + page.line_height(), page.height) << op.text;
        }
    }
}

TEST(SeasonPrint, CancelPrintsNothingAndAFailureIsTold) {
    FakePlatform platform;
    RecordingPageOutput printed;
    platform.make_page = [&] { return std::make_unique<KeptPage>(printed); };
    // The first print meets a cancelled printer dialog.
    platform.printer_outcomes = {DialogOutcome::Cancelled};
    print_season(platform, three_days_content());
    // A cancel is not treated as an error: nothing reaches the page and no message is shown.
    EXPECT_TRUE(printed.operations.empty());
    EXPECT_TRUE(platform.messages.empty());

    platform.printer_outcomes = {DialogOutcome::Accepted};
    // The second print is accepted, but the recording page is set to fail at 40, and the failure's
    // description must come back as the one printer error message.
    printed.fail_at = 40;
    print_season(platform, three_days_content());
    EXPECT_EQ(platform.messages,
              (std::vector<Message>{expected_printer_error("The printer is out of paper.")}));
}

TEST(SeasonPrint, PdfFileOnlyWhereARegularFileMayBe) {
    TempDir dir;
    FakePlatform platform;
    RecordingPageOutput printed;
    platform.make_page = [&] { return std::make_unique<KeptPage>(printed); };
    EXPECT_TRUE(save_season_pdf(platform, dir / "season.pdf", three_days_content()));
    // The first save opens the PDF at exactly the path given, and the page is ended once the
    // figures are drawn.
    EXPECT_EQ(platform.pdf_paths, (std::vector<std::string>{dir / "season.pdf"}));
    EXPECT_TRUE(printed.ended);

    // A named pipe with a .pdf name stands where a regular file would be.
    ASSERT_EQ(::mkfifo((dir / "pipe.pdf").c_str(), 0600), 0);
    EXPECT_FALSE(save_season_pdf(platform, dir / "pipe.pdf", three_days_content()));
    EXPECT_EQ(platform.pdf_paths.size(), 1u); // never opened
    // The refusal is told as a single printer error quoting the path, and it is the first message
    // this platform has received.
    EXPECT_EQ(platform.messages, (std::vector<Message>{expected_printer_error(
                                     "\"" + dir / "pipe.pdf" + "\" is not a regular file.")}));
}
