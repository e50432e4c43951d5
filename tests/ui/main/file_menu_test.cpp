// The File menu of the main window: New, Open, Save and Save As with their dialogs,
// messages and the window's resets.
#include "main_window_harness.h"
#include "window_test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fstream>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// Builds the result of a dialog the user accepted with the given path; the third member stays
// empty.
FileDialogResult chosen(const std::string& path) {
    return {DialogOutcome::Accepted, path, {}};
}

} // namespace

class FileMenuTest : public QObject {
    Q_OBJECT

private slots:
    void saveAsThenOpenGivesTheSameEntries();
    void saveWithoutANameAsksForOne();
    void aLineBreakInANameCannotScrambleTheFile();
    void twoWindowsOnOneFileDoNotOverwriteEachOther();
    void cancelledDialogsChangeNothing();
    void failedSavesReportAndKeepTheName();
    void aDatabaseItsFileCouldNotHoldIsNotSaved();
    void openRefusesAForeignFileAndKeepsTheDatabase_data();
    void openRefusesAForeignFileAndKeepsTheDatabase();
    void openResetsTheWindow_data();
    void openResetsTheWindow();
    void newDatabaseEmptiesTheWindow();
    void aNameBeingTypedDoesNotSurviveANewList();
    void fileCommandsWaitWhileAnotherWindowIsOpen();
    void openIsBlockedDuringTheTutorial();
    void unsavedWorkIsOfferedForSaving_data();
    void unsavedWorkIsOfferedForSaving();
    void noOfferWithoutUnsavedWork();
};

// The list is Ascot at 1, its race at 2, the 3:05 race with 8 runners at 3, and York at 4. Runner
// 3 of position 2 gets a name and weight 150, so runner fields must also travel through the file.
void FileMenuTest::saveAsThenOpenGivesTheSameEntries() {
    ScratchHarness h;
    h.ascot();
    h.add_race("Ascot", "3:05", 8);
    h.add_meeting("York");
    h.model->list[2].runners[3].name = "Red Rum";
    h.model->list[2].runners[3].weight = 150;
    h.click_row(2);

    // One Save As result is queued, so the dialog shown by the action returns this file.
    const std::string file = h.path("Evening.gxd");
    h.platform.save_results.push_back(chosen(file));
    h.action("file_saveas_menu")->trigger();

    QCOMPARE(h.platform.save_requests.size(), size_t(1));
    const FileDialogRequest& request = h.platform.save_requests[0];
    QCOMPARE(request.title, std::string("Save Database..."));
    QCOMPARE(request.filter, std::string("Gallopex Database (*.gxd)|*.gxd"));
    QCOMPARE(request.default_extension, std::string(".gxd"));
    QCOMPARE(request.initial_name, h.path("Races - 16 Dec 2026.gxd"));
    QVERIFY(request.overwrite_prompt);
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(h.model->state.db_file_name, file);
    const std::string saved = read_file(file);
    // rfind with start position 0 can only match at the beginning, so this checks that the file
    // starts with the header line ended by CR LF.
    QVERIFY(saved.rfind("GLPX_7592631v11\r\n", 0) == 0);

    // Save writes to the same file without asking.
    h.model->list[4].runners[1].name = "unchanged in the list";
    h.action("file_save_menu")->trigger();
    // No second dialog is shown, because Save reuses db_file_name.
    QCOMPARE(h.platform.save_requests.size(), size_t(1));
    QVERIFY(read_file(file) != saved);

    // A second harness opens the file the way a fresh window would.
    ScratchHarness other;
    other.platform.open_results.push_back(chosen(file));
    other.action("file_open_database")->trigger();
    QCOMPARE(other.platform.open_requests.size(), size_t(1));
    QCOMPARE(other.platform.open_requests[0].title, std::string("Open Database..."));
    // The open dialog starts on a *.gxd pattern in the harness folder.
    QCOMPARE(other.platform.open_requests[0].initial_name, other.path("*.gxd"));
    QVERIFY(other.platform.messages.empty());
    // next_free 5 means exactly four entries came back.
    QCOMPARE(other.next_free(), 5);
    for (int p = 1; p <= 4; ++p)
        QCOMPARE(other.caption_at(p), h.caption_at(p));
    QCOMPARE(other.model->list[2].runners[3].name, std::string("Red Rum"));
    // The selected flag does not survive the round trip, so no row of the opened list is
    // highlighted.
    QCOMPARE(other.model->list[2].entry.selected, 0); // saved selected, opened plain
    QCOMPARE(other.model->state.db_file_name, file);
    QCOMPARE(other.caption(3)->text(), QStringLiteral("3:05 (Runners: 8 - Top Weight: 10st 0lb)"));
    // Connectors are rebuilt from the opened entries: position 2 is a race followed by another
    // race, and position 4 is a meeting.
    QCOMPARE(other.icon(2), QStringLiteral("divider2"));
    QCOMPARE(other.icon(4), QStringLiteral("meetimage"));
    for (int r = 1; r <= 4; ++r)
        QVERIFY(!other.highlighted(r));
}

// Whatever a window lets through, Save writes no line break inside a text: the file opens
// again whole, with the break as blanks.
void FileMenuTest::aLineBreakInANameCannotScrambleTheFile() {
    ScratchHarness h;
    h.add_meeting("Ascot");
    h.add_race("Ascot", "2:30");
    h.add_meeting("York");
    // This runner name holds a CR and an LF. On reopening it becomes "Ab  Cd", with each break
    // character turned into one blank. The next runner keeps its own name and weight, so no field
    // shifted.
    h.model->list[2].runners[1].name = "Ab\r\nCd";
    h.model->list[2].runners[1].weight = 150;
    h.model->list[2].runners[2].name = "Red Rum";
    h.model->list[2].runners[2].weight = 140;
    const std::string file = h.path("Evening.gxd");
    h.save_as(file);
    QVERIFY(h.platform.messages.empty());

    ScratchHarness other;
    other.open(file);
    // No message at all is shown on opening, so the reader found every field where it expected it.
    QCOMPARE(other.platform.message_texts(), std::vector<std::string>{}); // no "only loaded"
    // next_free 4 means Ascot, its race and York came back, nothing more and nothing less.
    QCOMPARE(other.next_free(), 4);
    QCOMPARE(other.model->list[2].runners[1].name, std::string("Ab  Cd"));
    QCOMPARE(other.model->list[2].runners[1].weight, 150.0);
    QCOMPARE(other.model->list[2].runners[2].name, std::string("Red Rum"));
    QCOMPARE(other.model->list[2].runners[2].weight, 140.0);
    QCOMPARE(other.caption_at(3), std::string("York"));
}

// Two copies of the program on one file: the later Save notices the other's and asks.
// No keeps both the file and this window's work, Exit included; Yes overwrites.
void FileMenuTest::twoWindowsOnOneFileDoNotOverwriteEachOther() {
    // The first window saves Ascot to the file.
    ScratchHarness first;
    first.add_meeting("Ascot");
    const std::string file = first.path("Evening.gxd");
    first.save_as(file);

    ScratchHarness second;
    // The second window opens the same file, adds York and saves without any question, since the
    // file is still as it found it.
    second.open(file);
    second.add_meeting("York");
    second.action("file_save_menu")->trigger();
    QVERIFY(second.platform.messages.empty());
    const std::string seconds = read_file(file);

    first.add_meeting("Newbury");
    // The first window's Save now finds the file changed since its own save. Answering No leaves
    // the second window's bytes in place and keeps Newbury in the first window's list.
    first.platform.message_answers = {MessageAnswer::No};
    first.action("file_save_menu")->trigger();
    QCOMPARE(first.platform.messages.size(), size_t(1));
    const Message& question = first.platform.messages[0];
    QCOMPARE(question.title, std::string("Save Database"));
    QCOMPARE(question.icon, MessageIcon::Exclamation);
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QVERIFY(question.text.rfind("The database \"" + file +
                                    "\" has been changed by another program since you opened "
                                    "or last saved it.",
                                0) == 0);
    QVERIFY(read_file(file) == seconds);
    QCOMPARE(first.caption_at(2), std::string("Newbury"));

    // Exit: "Yes, save", then No to overwriting: the window stays, with its work.
    QSignalSpy closed(first.main.get(), &MainWindow::closed);
    // Close first asks about unsaved work (Yes), then the save asks about overwriting (No). Those
    // are messages 2 and 3, and no closed signal is sent.
    first.platform.message_answers = {MessageAnswer::Yes, MessageAnswer::No};
    first.main->close();
    QCOMPARE(closed.count(), 0);
    QCOMPARE(first.platform.messages.size(), size_t(3));
    QVERIFY(read_file(file) == seconds);

    // Yes to the overwrite question writes the first window's list, which a third window then
    // reads back with Newbury at position 2.
    first.platform.message_answers = {MessageAnswer::Yes};
    first.action("file_save_menu")->trigger();
    QVERIFY(read_file(file) != seconds);
    ScratchHarness third;
    third.open(file);
    QCOMPARE(third.caption_at(2), std::string("Newbury"));
}

// With no db_file_name set, Save shows the Save As dialog once and then takes the chosen name.
void FileMenuTest::saveWithoutANameAsksForOne() {
    ScratchHarness h;
    h.add_meeting("Ascot");
    const std::string file = h.path("first.gxd");
    h.platform.save_results.push_back(chosen(file));
    h.action("file_save_menu")->trigger();
    QCOMPARE(h.platform.save_requests.size(), size_t(1));
    QCOMPARE(h.model->state.db_file_name, file);
    QVERIFY(!read_file(file).empty());
}

void FileMenuTest::cancelledDialogsChangeNothing() {
    ScratchHarness h;
    h.add_meeting("Ascot");
    h.action("file_save_menu")->trigger(); // no name: the Save As dialog, cancelled
    h.action("file_saveas_menu")->trigger();
    // The first open has no queued result. The second gets a Failed outcome carrying a text.
    // Neither changes the name or the list.
    h.action("file_open_database")->trigger();
    h.platform.open_results.push_back({DialogOutcome::Failed, {}, "no dialog"});
    h.action("file_open_database")->trigger();
    // Two save dialogs (from Save and Save As) and two open dialogs were shown.
    QCOMPARE(h.platform.save_requests.size(), size_t(2));
    QCOMPARE(h.platform.open_requests.size(), size_t(2));
    // Nothing but the offers to save the new meeting before opening another database.
    QCOMPARE(h.platform.messages.size(), size_t(2));
    for (const Message& message : h.platform.messages)
        QCOMPARE(message.title, std::string("Unsaved Changes"));
    QCOMPARE(h.model->state.db_file_name, std::string());
    QCOMPARE(h.caption_at(1), std::string("Ascot"));
    QCOMPARE(h.caption(1)->text(), QStringLiteral("Ascot"));
}

void FileMenuTest::failedSavesReportAndKeepTheName() {
    ScratchHarness h;
    h.add_meeting("Ascot");
    // The folder does not exist, so the save fails at the point where the file is opened.
    const std::string nowhere = h.path("no such folder/races.gxd");
    h.platform.save_results.push_back(chosen(nowhere));
    h.action("file_saveas_menu")->trigger();
    QCOMPARE(h.platform.messages.size(), size_t(1));
    const Message& as = h.platform.messages[0];
    QCOMPARE(as.icon, MessageIcon::Error);
    QCOMPARE(as.title, std::string("File Error"));
    QVERIFY(as.text.rfind("Gallopex incurred a File Error (", 0) == 0);
    QVERIFY(as.text.find(")\nwhile opening the file \"" + nowhere + "\".\n\n") !=
            std::string::npos);
    QCOMPARE(h.model->state.db_file_name, nowhere); // taken before writing

    h.action("file_save_menu")->trigger(); // now a plain Save to the same name
    QCOMPARE(h.platform.messages.size(), size_t(2));
    // The second failure is reported as a failure while writing, not while opening, and no dialog
    // is shown again.
    QVERIFY(h.platform.messages[1].text.find("while writing the file \"" + nowhere + "\".") !=
            std::string::npos);
    QCOMPARE(h.platform.save_requests.size(), size_t(1));
    QCOMPARE(h.caption_at(1), std::string("Ascot"));
}

// A text longer than the reader takes would save into a file that never opens again:
// Save refuses with File Error 6 naming the text, and the file stays as it was.
void FileMenuTest::aDatabaseItsFileCouldNotHoldIsNotSaved() {
    ScratchHarness h;
    h.add_meeting("Ascot");
    h.add_race("Ascot", "2:30");
    const std::string file = h.path("Evening.gxd");
    h.save_as(file);
    // The saved bytes and the folder listing are captured before the oversized text is set.
    std::ifstream saved(file, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(saved)), {});
    const QDir folder(QString::fromStdString(h.path("")));
    const QStringList files = folder.entryList(QDir::Files);
    // 70000 characters is more than the 65536 one text may hold in the file.
    h.model->list[2].details.racetime.assign(70000, '1');
    h.action("file_save_menu")->trigger();
    // The message names the field, its entry position and both lengths, and says the file is
    // unchanged.
    QCOMPARE(h.platform.message_texts(),
             std::vector<std::string>{
                 "Gallopex incurred a File Error (6)\nwhile writing the file \"" + file +
                 "\".\n\nOverflow: the race time of entry 2 is 70000 characters long; a "
                 "database file holds at most 65536 in one text. The file has not been changed."});
    std::ifstream after(file, std::ios::binary);
    QCOMPARE(std::string((std::istreambuf_iterator<char>(after)), {}), before);
    QCOMPARE(folder.entryList(QDir::Files), files); // no file left behind
}

// Each row gives a file name in the harness folder, the bytes to write, and the start that the
// refusal message must have.
void FileMenuTest::openRefusesAForeignFileAndKeepsTheDatabase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<QString>("expected");   // the start of the message

    QTest::newRow("not ours") << "notes.txt" << QByteArray("Shopping list\r\neggs\r\n")
                              << "The file you are trying to open is not recognised as a valid\n"
                                 "Gallopex Database, or it is not compatible with this\n"
                                 "version of the software.";
    // This content starts with the same header line a saved database has, but stops after a few
    // short lines.
    QTest::newRow("the options file: ends too soon")
        << "glpx.ini" << QByteArray("GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n")
        << "Gallopex incurred a File Error (62)\nwhile opening the file \"";
    // Empty content means the test writes no file, so the open meets a missing path.
    QTest::newRow("missing") << "gone.gxd" << QByteArray()
                             << "Gallopex incurred a File Error (53)\nwhile opening the file \"";
}

void FileMenuTest::openRefusesAForeignFileAndKeepsTheDatabase() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    ScratchHarness h;
    // Everything set up here (12 entries, a remembered name, top 3, row 2 selected) must still be
    // in place after the refusal.
    h.add_entries(12, 2);
    h.model->state.db_file_name = "/earlier/evening.gxd";
    h.scroller()->setValue(3);
    h.click_row(2);
    const std::string file = h.path(name.toStdString());
    // The content is written only when there is some; the missing case depends on there being no
    // file at that path.
    if (!content.isEmpty())
        std::ofstream(file, std::ios::binary) << content.toStdString();

    h.platform.open_results.push_back(chosen(file));
    h.action("file_open_database")->trigger();

    // First the offer to save the entries (answered No), then the refusal.
    QCOMPARE(h.platform.messages.size(), size_t(2));
    QCOMPARE(h.platform.messages[0].title, std::string("Unsaved Changes"));
    const Message& refusal = h.platform.messages[1];
    QVERIFY(refusal.text.rfind(expected.toStdString(), 0) == 0);
    QCOMPARE(refusal.icon, MessageIcon::Error);
    QCOMPARE(refusal.title, std::string("File Error"));
    // next_free 13 shows the 12 entries were kept and not replaced by a partial read.
    QCOMPARE(h.next_free(), 13);
    QCOMPARE(h.top_row(), 3);
    QCOMPARE(h.model->state.db_file_name, std::string("/earlier/evening.gxd"));
    QCOMPARE(h.caption(1)->text(), QString::fromStdString(h.caption_at(3)));
    QVERIFY(h.highlighted(2));
    QVERIFY(h.edit()->isEnabled());
}

// Nine entries fit the rows, so scrolling is off. Ten already enable the scroller, with a range of
// 1..1. Twenty-five give a maximum of 16, the top at which position 25 sits on row 10.
void FileMenuTest::openResetsTheWindow_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("scroll_enabled");
    QTest::addColumn<int>("maximum");
    QTest::newRow("nine entries: no scrolling") << 9 << false << 1;
    QTest::newRow("ten entries: scroll range 1..1") << 10 << true << 1;
    QTest::newRow("twenty-five entries") << 25 << true << 16;
}

void FileMenuTest::openResetsTheWindow() {
    QFETCH(int, entries);
    QFETCH(bool, scroll_enabled);
    QFETCH(int, maximum);
    // The saver writes a list of the given size through Save As.
    ScratchHarness saver;
    saver.add_entries(entries, 3);
    const std::string file = saver.path("list.gxd");
    saver.platform.save_results.push_back(chosen(file));
    saver.action("file_saveas_menu")->trigger();

    // The window that opens the file starts far from the reset state: 40 entries, top 20, row 4
    // selected and New Horse chosen.
    ScratchHarness h;
    h.add_entries(40, 1);
    h.scroller()->setValue(20);
    h.click_row(4);
    h.choose(3);
    h.platform.open_results.push_back(chosen(file));
    h.action("file_open_database")->trigger();

    QCOMPARE(h.next_free(), entries + 1);
    QCOMPARE(h.top_row(), 1);
    QCOMPARE(h.scroller()->value(), 1);
    QCOMPARE(h.scroller()->isEnabled(), scroll_enabled);
    QCOMPARE(h.scroller()->maximum(), maximum);
    // Rows past the opened entries must be blank, and no row may stay highlighted from the earlier
    // selection.
    for (int r = 1; r <= VISIBLE_ROWS; ++r) {
        const std::string expected = r <= entries ? saver.caption_at(r) : std::string();
        QCOMPARE(h.caption(r)->text(), QString::fromStdString(expected));
        QVERIFY(!h.highlighted(r));
    }
    // With nothing selected, the edit, delete and graph commands are off and only New Meeting is
    // chosen.
    QVERIFY(!h.edit()->isEnabled() && !h.del()->isEnabled());
    QVERIFY(!h.action("graph_actual_menu")->isEnabled());
    QCOMPARE(h.main->choice_state(1), ChoiceState::Chosen);
    QCOMPARE(h.main->choice_state(2), ChoiceState::Unavailable);
    QCOMPARE(h.main->choice_state(3), ChoiceState::Unavailable);
}

void FileMenuTest::newDatabaseEmptiesTheWindow() {
    ScratchHarness h;
    // poundsonly lives in the settings, not in the list, and must come through New unchanged.
    h.model->settings.poundsonly = 1;
    h.add_entries(20, 2);
    h.model->state.db_file_name = "/earlier/evening.gxd";
    h.scroller()->setValue(5);
    h.click_row(2);
    h.action("file_new_menu")->trigger();

    // The only message is the offer to save first (answered No); New asks nothing else.
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0].title, std::string("Unsaved Changes"));
    QCOMPARE(h.next_free(), 1);
    QCOMPARE(h.top_row(), 1);
    QCOMPARE(h.model->state.db_file_name, std::string());
    QCOMPARE(h.model->settings.poundsonly, 1);
    // Every position up to MAX_ENTRIES must be cleared, not just the ones that were in use.
    for (int p = 1; p <= MAX_ENTRIES; ++p)
        QCOMPARE(h.model->list[p].entry.kind, EntryKind::Empty);
    for (int r = 1; r <= VISIBLE_ROWS; ++r) {
        QCOMPARE(h.caption(r)->text(), QString());
        QCOMPARE(h.icon(r), QString());
        QVERIFY(!h.highlighted(r));
    }
    QVERIFY(!h.scroller()->isEnabled());
    QCOMPARE(h.scroller()->value(), 1);
    QVERIFY(!h.edit()->isEnabled());
    QCOMPARE(h.main->choice_state(1), ChoiceState::Chosen);
}

void FileMenuTest::aNameBeingTypedDoesNotSurviveANewList() {
    ScratchHarness saver;
    saver.ascot();
    const std::string file = saver.path("one.gxd");
    saver.platform.save_results.push_back(chosen(file));
    saver.action("file_saveas_menu")->trigger();

    ScratchHarness h;
    h.click_go(); // a new meeting, its name field open
    QVERIFY(h.field()->isVisible());
    h.platform.open_results.push_back(chosen(file));
    h.action("file_open_database")->trigger();
    QVERIFY(!h.field()->isVisible());
    h.main->name_meeting(); // an Enter that reached the field all the same
    // The stray Enter must not name or add a meeting. Position 1 still holds the opened Ascot and
    // position 2 still holds its race.
    QCOMPARE(h.caption_at(1), std::string("Ascot"));
    QCOMPARE(h.model->list[2].entry.kind, EntryKind::Race);

    // New must close the field as well. The stray Enter afterwards leaves the list empty, with
    // next_free 1.
    h.click_go();
    h.action("file_new_menu")->trigger();
    QVERIFY(!h.field()->isVisible());
    h.main->name_meeting();
    QCOMPARE(h.next_free(), 1);
    QCOMPARE(h.model->list[1].entry.kind, EntryKind::Empty);
}

// The four actions stay enabled while window_level is 1, yet triggering them shows no dialog and
// leaves the list and its rows as they were.
void FileMenuTest::fileCommandsWaitWhileAnotherWindowIsOpen() {
    ScratchHarness h;
    h.add_meeting("Ascot");
    h.model->state.window_level = 1;
    for (const char* name :
         {"file_new_menu", "file_open_database", "file_save_menu", "file_saveas_menu"}) {
        QVERIFY(h.action(name)->isEnabled());
        h.action(name)->trigger();
    }
    QVERIFY(h.platform.open_requests.empty());
    QVERIFY(h.platform.save_requests.empty());
    QCOMPARE(h.caption_at(1), std::string("Ascot"));
    QCOMPARE(h.caption(1)->text(), QStringLiteral("Ascot"));
}

// With tutorial_mode at 1, Open stops before its dialog. Back at 0, the same action shows the
// dialog.
void FileMenuTest::openIsBlockedDuringTheTutorial() {
    ScratchHarness h;
    h.model->state.tutorial_mode = 1;
    h.action("file_open_database")->trigger();
    QVERIFY(h.platform.open_requests.empty());
    h.model->state.tutorial_mode = 0;
    h.action("file_open_database")->trigger();
    QCOMPARE(h.platform.open_requests.size(), size_t(1));
}

// --- Unsaved work ---------------------------------------------------------------------------

void FileMenuTest::unsavedWorkIsOfferedForSaving_data() {
    QTest::addColumn<QString>("command");  // "exit", "new" or "open"
    QTest::addColumn<int>("answer");       // MessageAnswer to the question
    QTest::addColumn<bool>("name_chosen"); // the Save As dialog, when it is shown
    QTest::addColumn<bool>("goes_on");
    QTest::addColumn<bool>("written");

    // Answers go through the data table as ints and are cast back to MessageAnswer in the test.
    const int yes = int(MessageAnswer::Yes), no = int(MessageAnswer::No),
              cancel = int(MessageAnswer::Cancel);
    // Three commands times four outcomes make twelve rows. The "yes but no name" row answers Yes
    // but queues no Save As result, so nothing is written and the command stops.
    for (const char* command : {"exit", "new", "open"}) {
        const QString c = QString::fromLatin1(command);
        QTest::addRow("%s, cancel", command) << c << cancel << false << false << false;
        QTest::addRow("%s, no", command) << c << no << false << true << false;
        QTest::addRow("%s, yes and saved", command) << c << yes << true << true << true;
        QTest::addRow("%s, yes but no name", command) << c << yes << false << false << false;
    }
}

void FileMenuTest::unsavedWorkIsOfferedForSaving() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, name_chosen);
    QFETCH(bool, goes_on);
    QFETCH(bool, written);
    ScratchHarness h;
    h.ascot();
    const std::string file = h.path("Evening.gxd");
    // A Save As result is queued only when the row wants a name chosen.
    if (name_chosen)
        h.platform.save_results.push_back(chosen(file));
    h.platform.message_answers.push_back(MessageAnswer(answer));
    QSignalSpy closed(h.main.get(), &MainWindow::closed);

    if (command == "exit")
        h.main->close();
    else if (command == "new")
        h.action("file_new_menu")->trigger();
    else
        h.action("file_open_database")->trigger(); // its own dialog is then cancelled

    // Every row shows exactly one message, so a successful save adds none.
    QCOMPARE(h.platform.messages.size(), size_t(1));
    const Message& question = h.platform.messages[0];
    QCOMPARE(question.title, std::string("Unsaved Changes"));
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(question.buttons, MessageButtons::YesNoCancel);
    const std::string before = command == "exit"  ? "closing Gallopex"
                               : command == "new" ? "starting a new database"
                                                  : "opening another database";
    QCOMPARE(question.text, "The database has changes that have not been saved.\n\n"
                            "Do you want to save them before " +
                                before + "?");

    // The file exists exactly when the Yes path saved it.
    QCOMPARE(QFileInfo::exists(QString::fromStdString(file)), written);
    // Going on means different things per command. For Exit, the closed signal is sent once. For
    // New, the list is empty (next_free 1), while stopping keeps ascot()'s two entries (next_free
    // 3). For Open, its file dialog was shown.
    if (command == "exit")
        QCOMPARE(closed.count(), goes_on ? 1 : 0);
    else if (command == "new")
        QCOMPARE(h.next_free(), goes_on ? 1 : 3);
    else
        QCOMPARE(h.platform.open_requests.size(), size_t(goes_on ? 1 : 0));
    if (!goes_on)
        QCOMPARE(h.caption_at(1), std::string("Ascot"));
}

void FileMenuTest::noOfferWithoutUnsavedWork() {
    ScratchHarness h;
    h.action("file_new_menu")->trigger(); // an empty database has nothing to lose
    h.ascot();
    const std::string file = h.path("Evening.gxd");
    h.platform.save_results.push_back(chosen(file));
    h.action("file_saveas_menu")->trigger();
    h.click_row(2); // choosing another entry is not a change
    h.platform.open_results.push_back(chosen(file));
    h.action("file_open_database")->trigger();
    // Opening the file just saved asks nothing and brings back ascot()'s two entries.
    QCOMPARE(h.next_free(), 3);
    h.model->list[2].actuals.place[1] = 4; // a result entered after the file was opened...
    h.action("file_save_menu")->trigger(); // ...and saved
    QSignalSpy closed(h.main.get(), &MainWindow::closed);
    h.main->close();
    // The save made after the result was entered leaves nothing unsaved. Close therefore goes
    // through at once, and no message was shown in the whole test.
    QCOMPARE(closed.count(), 1);
    QVERIFY(h.platform.messages.empty());
}

WINDOW_TEST_MAIN(FileMenuTest)
#include "file_menu_test.moc"
