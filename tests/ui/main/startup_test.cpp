// Start-up: a fresh model, the options, the course list, then the first-run tutorial or
// the database named on the command line.
#include "main_window_harness.h"
#include "race_entries.h"
#include "storage/database_file.h"
#include "storage/options_file.h"
#include "window_test_main.h"

#include <QTemporaryDir>

#include <fstream>
#include <sys/stat.h>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// A scratch folder with the files a start-up reads.
struct StartHarness : ScratchHarness {
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // An options file as the options window writes it.
    void write_options(const std::string& metric, const std::string& meetdata,
                       const std::string& course_file) const {
        // Line order: header, metric setting, a 0, meetdata, course file path, a final 0.
        write("glpx.ini", "GLPX_7592631v11\r\n" + metric + "\r\n0\r\n" + meetdata + "\r\n" +
                              course_file + "\r\n0\r\n");
    }
    // A database of one meeting with two races, saved under `name`.
    std::string write_database(const std::string& name) const {
        // A separate model builds the database, so the window under test and its model stay
        // untouched until start_up.
        auto source = std::make_unique<Model>();
        menu_additem(*source, no_entries_view(), EntryKind::Meeting, "Ascot", "5 Jan, 2003");
        for (const char* time : {"2:30", "3:05"})
            add_race_entry(*source, no_entries_view(), "Ascot", time, 12, 140, "5 Jan, 2003");
        const std::string file = path(name);
        // A true result from write_database_file is treated as a failure.
        if (write_database_file(file, *source))
            qFatal("could not write the test database");
        return file;
    }
};

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT

private slots:
    void firstRunWelcomesAndIgnoresTheCommandLine();
    void commandLineOpensTheDatabase_data();
    void commandLineOpensTheDatabase();
    void commandLineNamingAMissingFile();
    void startUpClearsWhatWasThere();
    void courseListFromTheOptions_data();
    void courseListFromTheOptions();
    void aDamagedOptionsFileIsReported();
    void pipesInsteadOfFilesDoNotHoldUpTheStart();
    void tutorialLeadsFromStartToNewHorse();
};

void StartUpTest::firstRunWelcomesAndIgnoresTheCommandLine() {
    StartHarness h;
    const std::string file = h.write_database("races.gxd");
    // The path is quoted, as a command line would pass it.
    h.main->start_up("\"" + file + "\"");

    QCOMPARE(h.main->welcomes, 1);
    QVERIFY(h.main->starthere_during_welcome);
    QVERIFY(h.main->pointer_shown(Pointer::StartHere));
    QVERIFY(!h.main->pointer_shown(Pointer::NameField));
    QCOMPARE(h.model->state.tutorial_mode, 1);
    QCOMPARE(h.next_free(), 1); // the command line waits for a later start
    // An empty caption in row 1 shows that nothing from the database was loaded.
    QCOMPARE(h.caption(1)->text(), QString());
    QVERIFY(h.platform.messages.empty());
    // A first start writes an options file with every setting 0 and no course file path.
    QCOMPARE(read_file(h.path("glpx.ini")),
             std::string("GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n"));
    // Choice 1 is left chosen, and Edit stays disabled while the list is empty.
    QCOMPARE(h.main->choice_state(1), ChoiceState::Chosen);
    QVERIFY(!h.edit()->isEnabled());
}

void StartUpTest::commandLineOpensTheDatabase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("command_line"); // %1 is the full path
    // "%1" in the command_line column is replaced with the full path of the written database.
    QTest::newRow("plain path") << "races.gxd"
                                << "%1";
    QTest::newRow("quoted path with blanks") << "Saturday races.gxd"
                                             << "\"%1\"";
    QTest::newRow("blanks around it") << "races.gxd"
                                      << "   %1  ";
}

void StartUpTest::commandLineOpensTheDatabase() {
    QFETCH(QString, name);
    QFETCH(QString, command_line);
    StartHarness h;
    h.write_options("0", "0", "");
    const std::string file = h.write_database(name.toStdString());
    h.main->start_up(command_line.arg(QString::fromStdString(file)).toStdString());

    QCOMPARE(h.main->welcomes, 0);
    QVERIFY(!h.main->pointer_shown(Pointer::StartHere));
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(h.model->state.db_file_name, file);
    // One meeting and two races take rows 1 to 3, so the next free row is 4.
    QCOMPARE(h.next_free(), 4);
    QCOMPARE(h.caption(1)->text(), QStringLiteral("Ascot"));
    // The two race rows carry different icons: "divider2" for row 2 and "divider" for row 3, the
    // last race.
    QCOMPARE(h.icon(2), QStringLiteral("divider2"));
    QCOMPARE(h.icon(3), QStringLiteral("divider"));
    // With only three entries, the scroll bar stays disabled.
    QVERIFY(!h.scroller()->isEnabled());
}

void StartUpTest::commandLineNamingAMissingFile() {
    StartHarness h;
    h.write_options("0", "0", "");
    const std::string file = h.path("gone.gxd");
    // An unquoted path to a file that was never written.
    h.main->start_up(file);
    QCOMPARE(h.platform.messages.size(), size_t(1));
    // rfind(..., 0) can only match at position 0, so this is a starts-with test: only the text up
    // to the blank line is fixed.
    QCOMPARE(h.platform.messages[0].text.rfind("Gallopex incurred a File Error (53)\n"
                                               "while opening the file \"" +
                                                   file + "\".\n\n",
                                               0),
             size_t(0));
    QCOMPARE(h.next_free(), 1);
    QCOMPARE(h.model->state.db_file_name, std::string());
}

void StartUpTest::startUpClearsWhatWasThere() {
    StartHarness h;
    h.write_options("1", "0", "");
    // Twelve entries, a raised window level and a database name, all set so the test can show that
    // start_up resets them.
    h.add_entries(12);
    h.model->state.window_level = 1;
    h.model->state.db_file_name = "/old.gxd";
    h.main->start_up("");
    QCOMPARE(h.next_free(), 1);
    QCOMPARE(h.model->list[1].entry.kind, EntryKind::Empty);
    QCOMPARE(h.model->state.window_level, 0);
    QCOMPARE(h.model->state.db_file_name, std::string());
    // Settings are not reset: metricset 1 is read back from the options file.
    QCOMPARE(h.model->settings.metricset, 1); // from the options file
    // An options file exists, so this is not a first start and no tutorial begins.
    QCOMPARE(h.model->state.tutorial_mode, 0);
}

void StartUpTest::courseListFromTheOptions_data() {
    QTest::addColumn<QString>("meetdata");
    QTest::addColumn<QByteArray>("course_file"); // empty: no such file
    QTest::addColumn<QString>("offered");        // "built-in", "none" or "file"
    QTest::addColumn<QStringList>("names");      // for "file"
    QTest::addColumn<bool>("message");

    QTest::newRow("built-in") << "0" << QByteArray() << "built-in" << QStringList() << false;
    // The duplicate Ascot is kept, and "newbury" sorts after "Les Landes" because case is ignored.
    QTest::newRow("the user's file, sorted without regard to case")
        << "1" << QByteArray("# my courses\r\nnewbury\r\nAscot\r\nLes Landes\r\nAscot\r\n")
        << "file" << QStringList{"Ascot", "Ascot", "Les Landes", "newbury"} << false;
    QTest::newRow("comments only: built-in")
        << "1" << QByteArray("# nothing\r\n") << "built-in" << QStringList() << false;
    // An empty file column means no course file is written, so the named path is missing.
    QTest::newRow("missing file: message, then built-in")
        << "1" << QByteArray() << "built-in" << QStringList() << true;
    // A meetdata value of 2 selects neither the built-in list nor the file, so the field is left
    // empty.
    QTest::newRow("unknown source: nothing offered")
        << "2" << QByteArray() << "none" << QStringList() << false;
}

void StartUpTest::courseListFromTheOptions() {
    QFETCH(QString, meetdata);
    QFETCH(QByteArray, course_file);
    QFETCH(QString, offered);
    QFETCH(QStringList, names);
    QFETCH(bool, message);
    StartHarness h;
    const std::string courses = h.path("Courses.txt");
    if (!course_file.isEmpty())
        h.write("Courses.txt", course_file.toStdString());
    // The options name the course path even when that file was not written.
    h.write_options("0", meetdata.toStdString(), courses);
    h.main->start_up("");

    QCOMPARE(h.platform.messages.size(), size_t(message ? 1 : 0));
    if (message) {
        QCOMPARE(h.platform.messages[0].title, std::string("Options Error"));
        QCOMPARE(h.platform.messages[0].icon, MessageIcon::Exclamation);
        // The description names the file that could not be read.
        QCOMPARE(h.platform.messages[0].text,
                 "Gallopex encountered an error while reading the course name database.\n\n"
                 "File not found: \"" +
                     courses + "\"");
    }
    QStringList items;
    for (int i = 0; i < h.field()->count(); ++i)
        items << h.field()->itemText(i);
    if (offered == "built-in") {
        QCOMPARE(items.size(), 77);
        QCOMPARE(items.first(), QStringLiteral("Aintree"));
        QCOMPARE(items.last(), QStringLiteral("York"));
        // "The Curragh" is sorted by its full name, so it falls between Taunton and Thirsk.
        const int curragh = items.indexOf(QStringLiteral("The Curragh"));
        QCOMPARE(items[curragh - 1], QStringLiteral("Taunton"));
        QCOMPARE(items[curragh + 1], QStringLiteral("Thirsk"));
    } else if (offered == "none") {
        QVERIFY(items.isEmpty());
    } else {
        QCOMPARE(items, names);
    }
}

void StartUpTest::aDamagedOptionsFileIsReported() {
    StartHarness h;
    // The header line differs from the one write_options writes; although every value here is 1,
    // the asserts below show none of them is taken.
    h.write("glpx.ini", "GLPX_7592631v12\r\n1\r\n1\r\n1\r\n\r\n1\r\n");
    const std::string file = h.write_database("races.gxd");
    h.main->start_up(file);
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0].text,
             std::string("Gallopex encountered an error while reading the options file.\n\n"
                         "Corrupt or Out of Date File"));
    // A damaged options file does not count as a first start, so the database named on the command
    // line is opened.
    QCOMPARE(h.model->state.tutorial_mode, 0); // no tutorial: the database opens
    QCOMPARE(h.model->settings.meetdata, 0);
    QCOMPARE(h.next_free(), 4);
    // meetdata stays 0, so the 77 built-in courses are offered.
    QCOMPARE(h.field()->count(), 77);
}

// A pipe where the course file and the database should be: each is refused with its
// message, the built-in courses are offered, and the window comes up.
void StartUpTest::pipesInsteadOfFilesDoNotHoldUpTheStart() {
    StartHarness h;
    for (const char* name : {"Courses.txt", "races.gxd"})
        QVERIFY(::mkfifo(h.path(name).c_str(), 0600) == 0);
    // meetdata 1 makes start_up read the course list from the pipe.
    h.write_options("0", "1", h.path("Courses.txt"));
    h.main->start_up(h.path("races.gxd"));
    const std::string pipe = "Path/File access error (a named pipe, not a file)";
    // The course file is reported first, during the options stage, and the database second.
    QCOMPARE(h.platform.messages.size(), size_t(2));
    QCOMPARE(h.platform.messages[0].title, std::string("Options Error"));
    QVERIFY(h.platform.messages[0].text.find(pipe) != std::string::npos);
    QCOMPARE(h.platform.messages[1].text, "Gallopex incurred a File Error (75)\n"
                                          "while opening the file \"" +
                                              h.path("races.gxd") + "\".\n\n" + pipe);
    QCOMPARE(h.field()->count(), 77);
    // Nothing was loaded from the database pipe, so the list stays empty.
    QCOMPARE(h.next_free(), 1);
}

void StartUpTest::tutorialLeadsFromStartToNewHorse() {
    StartHarness h;
    // There is no options file, so the tutorial starts.
    h.main->start_up("");
    QCOMPARE(h.model->state.tutorial_mode, 1);
    // Returns the names of the visible pointers in a fixed order, separated by spaces; trimmed()
    // drops the trailing blank, and the result is empty when none is shown.
    auto shown = [&h] {
        QString list;
        for (auto [pointer, name] :
             {std::pair{Pointer::StartHere, "starthere"},
              std::pair{Pointer::NameField, "starthere2"},
              std::pair{Pointer::NewRace, "starthere3"}, std::pair{Pointer::Go, "starthere4"},
              std::pair{Pointer::NewHorse, "starthere5"}}) {
            if (h.main->pointer_shown(pointer))
                list += QString::fromLatin1(name) + " ";
        }
        return list.trimmed();
    };
    QCOMPARE(shown(), QStringLiteral("starthere"));

    h.click_go();
    QCOMPARE(shown(), QStringLiteral("starthere2"));
    // Typing a course name and pressing Return moves the tutorial on to the New Race pointer.
    QTest::keyClicks(h.field(), QStringLiteral("Ascot"));
    QTest::keyClick(h.field(), Qt::Key_Return);
    QCOMPARE(shown(), QStringLiteral("starthere3"));
    // The bubble's two pieces meet edge to edge and continue each other's drawing.
    auto* upper = h.find<QLabel>("starthere3");
    auto* lower = h.find<QLabel>("starthere33");
    QVERIFY(!lower->isHidden());
    const QRect top_piece(upper->mapTo(h.main.get(), QPoint()), upper->size());
    const QRect bottom_piece(lower->mapTo(h.main.get(), QPoint()), lower->size());
    // QRect::bottom() is top + height - 1, so bottom + 1 means the pieces touch with no gap and no
    // overlap.
    QCOMPARE(bottom_piece.top(), top_piece.bottom() + 1);
    QCOMPARE(bottom_piece.left(), top_piece.left());
    const QImage above = upper->pixmap().toImage();
    const QImage below = lower->pixmap().toImage();
    // Drawn when first shown, at the label's size.
    QCOMPARE(above.size(), upper->size());
    QCOMPARE(below.size(), lower->size());
    // In every column, the opaque or clear state of the lower piece's first row (alpha over 128)
    // matches that of the upper piece's last row.
    for (int x = 0; x < above.width(); ++x)
        QCOMPARE(qAlpha(below.pixel(x, 0)) > 128, qAlpha(above.pixel(x, above.height() - 1)) > 128);
    // The upper piece ends at the Create panel's lower edge.
    auto* frame = h.find<QFrame>("top_frame");
    QCOMPARE(top_piece.bottom(), frame->mapTo(h.main.get(), QPoint(0, frame->height() - 1)).y());

    // Choosing item 2 moves the pointer to Go and hides the lower piece of the bubble.
    h.choose(2);
    QCOMPARE(shown(), QStringLiteral("starthere4"));
    QVERIFY(h.find<QLabel>("starthere33")->isHidden());
    h.click_go();
    QCOMPARE(shown(), QString());
    // The only record is the add-race wizard opened by Go.
    QCOMPARE(h.main->opened.size(), size_t(1));

    // The wizard's Finish.
    menu_insertitem(*h.model, *h.main, 1, EntryKind::Race, "Ascot", "16 Dec, 2026", "2:30", 8, 130);
    // These calls, with the insert above, stand in for the wizard finishing and closing its
    // window.
    h.main->make_new_horse_available();
    h.main->child_window_closed();
    QCOMPARE(shown(), QStringLiteral("starthere5"));
    // The tutorial is still on while the New Horse pointer is shown.
    QCOMPARE(h.model->state.tutorial_mode, 1);

    // Choosing item 3 ends the tutorial, but the Go pointer is still shown for this one last step.
    h.choose(3);
    QCOMPARE(shown(), QStringLiteral("starthere4"));
    QCOMPARE(h.model->state.tutorial_mode, 0);
    h.click_go();
    QCOMPARE(shown(), QString());
    // With the tutorial over, Go opens the race editor.
    QCOMPARE(h.main->opened.back().window, std::string("editrace"));
}

WINDOW_TEST_MAIN(StartUpTest)
#include "startup_test.moc"
