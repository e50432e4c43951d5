// "&Print Results" in the race editor: the page shows the editor's fields as they stand and
// the race's runners and ranking; Cancel and printer failures behave as everywhere.
#include "kept_page.h"
#include "page_script.h"
#include "race_editor_harness.h"
#include "recording_page_output.h"
#include "window_test_main.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

using Script = std::vector<std::string>;

// The lines of the page from the "Meeting:" line up to the ranking heading's empty line,
// and the ranking lines after it.
Script details_and_runners(const Script& page) {
    // Collects lines from the first one starting with "Meeting:" up to the ranking heading, which
    // is left out, so the "<rule>" lines and blank lines in between are kept. With no "Meeting:"
    // line the result is empty; with no heading it runs to the end of the page.
    Script part;
    bool in = false;
    for (const std::string& line : page) {
        // rfind from position 0 can only match at the start, so this is a prefix test.
        if (line.rfind("Meeting:", 0) == 0)
            in = true;
        if (line == "Ratings Analysis:Suggested Bet:")
            break;
        if (in)
            part.push_back(line);
    }
    return part;
}

// Returns the lines after the ranking heading, up to the next empty line. The heading is skipped,
// and so is the line right after it, whatever that line holds: the ++i below and the loop's own
// ++i both advance. If the heading is the last line, i passes the end and the loop stops with
// nothing collected.
Script ranking(const Script& page) {
    Script part;
    bool in = false;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i] == "Ratings Analysis:Suggested Bet:") {
            in = true;
            ++i; // the empty line under the heading
            continue;
        }
        // The first empty line after the ranked rows ends the ranking. Any later heading is never
        // reached.
        if (in && page[i].empty())
            break;
        if (in)
            part.push_back(page[i]);
    }
    return part;
}

} // namespace

class PrintResultsTest : public QObject {
    Q_OBJECT

private slots:
    void printsTheFieldsAsTheyStand();
    void unacceptedRunnerCountPrintsTheAcceptedOne();
    void poundsOnlyTopWeight();
    void cancelAndFailure();
};

void PrintResultsTest::printsTheFieldsAsTheyStand() {
    EditorHarness h;
    // Seven runners and a top weight of 140 lb, which prints as 10st 0lb (140 / 14 = 10 stones, no
    // pounds left over).
    const int16_t race = h.ascot(7, 140);
    h.enter_runner(race, 1, "Arkle", 150);
    h.enter_runner(race, 2, "Best Mate", 300);
    h.enter_runner(race, 5, "Eider", 0);
    RaceEditor* editor = h.open(race);
    QVERIFY(editor);
    // A new race time, not stored until the editor closes.
    h.type(h.field("racetime"), "3.15");

    RecordingPageOutput page;
    // The platform's page factory returns a KeptPage over the test's RecordingPageOutput, so what
    // was drawn can be read back from `page` after printing.
    h.platform.make_page = [&page] { return std::make_unique<KeptPage>(page); };
    // One queued answer for the printer dialog. The check below confirms that exactly one dialog
    // was shown.
    h.platform.printer_outcomes = {DialogOutcome::Accepted};
    QCOMPARE(h.action("file_print_menu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    h.action("file_print_menu")->trigger();

    QCOMPARE(h.platform.printer_dialogs, 1);
    QVERIFY(h.platform.messages.empty());
    QVERIFY(page.ended);
    const Script script = page_script(page);
    // The typed "3.15" prints as 3:15, so the page reads the editor's field, not the stored race.
    // Runners come two to a line, unentered slots as "<No Name>" with 0. Eider, with 0, is listed
    // here but not ranked.
    QCOMPARE(details_and_runners(script),
             (Script{"Meeting:\tAscot", "Race Time:\t3:15", "Runners:\t7", "Top Weight:\t10st 0lb",
                     "", "<rule>", "", "Horse 1 (Arkle):\t 150 Horse 2 (Best Mate):\t 300 ",
                     "Horse 3 (<No Name>):\t 0 Horse 4 (<No Name>):\t 0 ",
                     "Horse 5 (Eider):\t 0 Horse 6 (<No Name>):\t 0 ", "Horse 7 (<No Name>):\t 0 ",
                     "", "<rule>", ""}));
    // The ranking the editor shows, with its suggested bet (margin 150: four points).
    QCOMPARE(ranking(script),
             (Script{"1\tHorse 2 (Best Mate): 300<- 4 Point Win", "2\tHorse 1 (Arkle): 150"}));
    // Printing neither stores the typed time in the model nor closes the editor.
    QCOMPARE(h.model->list[race].details.racetime, std::string("2:30"));
    QVERIFY(editor->isVisible());
}

void PrintResultsTest::unacceptedRunnerCountPrintsTheAcceptedOne() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.open(race);
    // Typed, but the box still has the focus: the editor has not accepted 25.
    h.type(h.field("tot_runners"), "25");
    QCOMPARE(h.field("tot_runners")->text(), QString("25"));

    RecordingPageOutput page;
    h.platform.make_page = [&page] { return std::make_unique<KeptPage>(page); };
    h.platform.printer_outcomes = {DialogOutcome::Accepted};
    h.action("file_print_menu")->trigger();
    const Script part = details_and_runners(page_script(page));
    // For eight runners the part is: 0 Meeting, 1 Race Time, 2 Runners, 3 Top Weight, 4 blank, 5
    // rule, 6 blank, 7 to 10 four lines of two horses each, then 11 blank. So only eight horses
    // print, not the typed 25.
    QCOMPARE(part[2], std::string("Runners:\t8"));
    QCOMPARE(part[7], std::string("Horse 1 (<No Name>):\t 0 Horse 2 (<No Name>):\t 0 "));
    QCOMPARE(part[10], std::string("Horse 7 (<No Name>):\t 0 Horse 8 (<No Name>):\t 0 "));
    QCOMPARE(part[11], std::string(""));
}

void PrintResultsTest::poundsOnlyTopWeight() {
    EditorHarness h;
    // With poundsonly at 1 the top weight prints as plain pounds instead of stones and pounds.
    h.model->settings.poundsonly = 1;
    const int16_t race = h.ascot(8, 140);
    h.open(race);
    RecordingPageOutput page;
    h.platform.make_page = [&page] { return std::make_unique<KeptPage>(page); };
    h.platform.printer_outcomes = {DialogOutcome::Accepted};
    h.action("file_print_menu")->trigger();
    QCOMPARE(details_and_runners(page_script(page))[3], std::string("Top Weight:\t140lb"));
}

void PrintResultsTest::cancelAndFailure() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 1, "Arkle", 150);
    h.open(race);
    RecordingPageOutput page;
    h.platform.make_page = [&page] { return std::make_unique<KeptPage>(page); };

    // A cancelled printer dialog draws nothing and shows no message.
    h.platform.printer_outcomes = {DialogOutcome::Cancelled};
    h.action("file_print_menu")->trigger();
    QVERIFY(page.operations.empty());
    QVERIFY(h.platform.messages.empty());

    // The same recorder is reused. The cancelled run drew nothing, so the three operations counted
    // below all come from this run, where recording stops at three.
    page.fail_at = 3;
    h.platform.printer_outcomes = {DialogOutcome::Accepted};
    h.action("file_print_menu")->trigger();
    QCOMPARE(page.operations.size(), size_t(3));
    // The error text ends with the printer's own reason after a blank line, and the editor stays
    // open.
    QCOMPARE(
        h.platform.messages,
        (std::vector<Message>{{MessageIcon::Error, "Print Error",
                               "Gallopex incurred a Printer Error.\n\nThe printer is out of paper.",
                               MessageButtons::Ok}}));
    QVERIFY(h.editor()->isVisible());
}

WINDOW_TEST_MAIN(PrintResultsTest)
#include "print_results_test.moc"
