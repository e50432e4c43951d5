// The modal windows the main window opens: the welcome window at the first start, the
// options window with Save and Cancel, and the about window.
#include "main_window_harness.h"
#include "storage/options_file.h"
#include "window_test_main.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <functional>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// Runs `act` on the modal window as soon as it is up; `seen` tells whether it came.
void when_modal(const char* name, std::function<void(QDialog*)> act, bool& seen) {
    // Cleared first, so a true left over from an earlier call cannot pass the caller's check after
    // the window has come and gone.
    seen = false;
    // A zero-delay timer fires only once control is back in an event loop; while the modal window
    // is up, that loop is the window's own, so the lambda finds it as the active modal widget.
    QTimer::singleShot(0, [name, act = std::move(act), &seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Any other modal window is rejected so the test does not block on it; `seen` stays false
        // and the caller's QVERIFY fails.
        if (!dialog || dialog->objectName() != QLatin1String(name)) {
            if (dialog)
                dialog->reject();
            return;
        }
        seen = true;
        // `act` runs while the dialog is still inside its own loop; most callers close it here
        // with a button click.
        act(dialog);
        // A window that stays open fails the test instead of hanging it.
        QTimer::singleShot(0, dialog, [dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
    });
}

// A missing control aborts the whole run with its name, rather than leaving a null pointer to
// crash later.
template <typename T> T* control(QDialog* dialog, const char* name) {
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void click(QAbstractButton* button) {
    // The press lands six pixels in from the left edge and halfway down, instead of at QTest's
    // default centre point.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Items are read in display order, so comparing the result also checks the sort.
QStringList courses_of(NameField* field) {
    QStringList items;
    for (int i = 0; i < field->count(); ++i)
        items << field->itemText(i);
    return items;
}

// The temporary folder is removed when the Folder is destroyed; the folder files are written
// straight to disk through the platform paths, not through the program.
struct Folder {
    QTemporaryDir dir;
    std::string path(const char* name) const {
        return dir.filePath(QString::fromLatin1(name)).toStdString();
    }
    void write(const char* name, const std::string& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before anything reads the file.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // All three paths point into the one folder, so start_up looks for both the options file and
    // any course file there.
    void use_for(FakePlatform& platform) const {
        platform.program_folder_path = dir.path().toStdString();
        platform.data_folder_path = dir.path().toStdString();
        platform.options_path = path("glpx.ini");
    }
};

} // namespace

class ModalWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void welcomeComesBeforeTheMainWindow();
    void optionsSaveRefillsTheCourseList();
    void optionsCancelChangesNothing();
    void aboutWindowOpensFromTheHelpMenu();
};

// A plain MainWindow is used here, not TestMainWindow, so its own welcome window really runs
// modally.
void ModalWindowsTest::welcomeComesBeforeTheMainWindow() {
    Folder folder;
    FakePlatform platform;
    folder.use_for(platform);
    auto model = std::make_unique<Model>();
    MainWindow window(*model, platform);

    bool seen = false;
    // Starts true so that only a lambda which actually ran and saw a hidden window can pass the
    // check below.
    bool main_shown = true;
    bool pointer = false;
    when_modal(
        "welcome",
        [&](QDialog* welcome) {
            main_shown = window.isVisible();
            pointer = window.pointer_shown(Pointer::StartHere);
            // The test then expects tutorial mode 1 after this label is clicked.
            QTest::mouseClick(control<QLabel>(welcome, "Label7"), Qt::LeftButton);
        },
        seen);
    // The folder holds no options file, so start_up treats this as a first start and runs the
    // welcome before showing the window.
    window.start_up("");
    QVERIFY(seen);
    QVERIFY(!main_shown);
    QVERIFY(pointer);
    QCOMPARE(model->state.tutorial_mode, 1);
}

void ModalWindowsTest::optionsSaveRefillsTheCourseList() {
    Harness h;
    Folder folder;
    folder.use_for(h.platform);
    // The options file names metricset 0, meetdata 0 and an empty course file path.
    folder.write("glpx.ini", "GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n");
    // A line starting with '#' and two names in mixed case, to check that comments are dropped and
    // names sorted.
    folder.write("Courses.txt", "# my courses\r\nKelso\r\nayr\r\n");
    h.main->start_up("");
    h.ascot();
    // With meetdata 0, the field offers the 77 built-in courses.
    QCOMPARE(h.field()->count(), 77);

    bool seen = false;
    when_modal(
        "options",
        [&](QDialog* options) {
            click(control<QRadioButton>(options, "metricset1"));
            click(control<QRadioButton>(options, "meetdata1"));
            control<QLineEdit>(options, "datafilename")
                ->setText(QString::fromStdString(folder.path("Courses.txt")));
            click(control<QPushButton>(options, "savebut"));
        },
        seen);
    // trigger() does not return until the lambda has closed the options window.
    h.action("file_options_menu")->trigger();

    QVERIFY(seen);
    QVERIFY(h.platform.messages.empty());
    // The comment line is dropped, and "ayr" comes before "Kelso" because case is ignored when
    // sorting.
    QCOMPARE(courses_of(h.field()), (QStringList{"ayr", "Kelso"}));
    QCOMPARE(h.model->settings.metricset, 1);
    QCOMPARE(h.model->settings.meetdata, 1);
    // The whole file is rewritten: metricset 1 on the second line, meetdata 1 on the fourth and
    // the course path on the fifth.
    QCOMPARE(read_file(folder.path("glpx.ini")),
             "GLPX_7592631v11\r\n1\r\n0\r\n1\r\n" + folder.path("Courses.txt") + "\r\n0\r\n");
    // A caption keeps the unit it was built in; the next race uses the new one.
    QCOMPARE(h.caption(2)->text(), QStringLiteral("2:30 (Runners: 12 - Top Weight: 10st 0lb)"));
    // A race with the same top weight 140 is added and sorted into row 3; its caption is built
    // after the switch, so it shows kilograms.
    menu_insertitem(*h.model, *h.main, 1, EntryKind::Race, "Ascot", "16 Dec, 2026", "3:05", 8, 140);
    menu_sortitems(*h.model, *h.main, 2, 3, 1);
    QCOMPARE(h.caption(3)->text(), QStringLiteral("3:05 (Runners: 8 - Top Weight: 63.6kg)"));
}

void ModalWindowsTest::optionsCancelChangesNothing() {
    Harness h;
    Folder folder;
    folder.use_for(h.platform);
    // Kept so the file can be compared byte for byte after Cancel.
    const std::string options = "GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n";
    folder.write("glpx.ini", options);
    folder.write("Courses.txt", "Kelso\r\n");
    h.main->start_up("");

    bool seen = false;
    when_modal(
        "options",
        [&](QDialog* options_window) {
            click(control<QRadioButton>(options_window, "metricset1"));
            click(control<QRadioButton>(options_window, "meetdata1"));
            control<QLineEdit>(options_window, "datafilename")
                ->setText(QString::fromStdString(folder.path("Courses.txt")));
            click(control<QPushButton>(options_window, "cancelbut"));
        },
        seen);
    h.action("file_options_menu")->trigger();

    QVERIFY(seen);
    const QStringList courses = courses_of(h.field());
    // The course file was named in the window, yet the 77 built-in courses starting with Aintree
    // are still offered.
    QCOMPARE(courses.size(), 77);
    QCOMPARE(courses.first(), QStringLiteral("Aintree"));
    QCOMPARE(h.model->settings.metricset, 0);
    QCOMPARE(h.model->settings.meetdata, 0);
    QCOMPARE(read_file(folder.path("glpx.ini")), options);
}

void ModalWindowsTest::aboutWindowOpensFromTheHelpMenu() {
    // No Folder is needed, because this test reads and writes no files.
    FakePlatform platform;
    auto model = std::make_unique<Model>();
    MainWindow window(*model, platform);
    window.show();
    bool seen = false;
    when_modal(
        "aboutfrm", [](QDialog* about) { about->accept(); }, seen);
    window.findChild<QAction*>(QStringLiteral("help_about_menu"))->trigger();
    QVERIFY(seen);
}

WINDOW_TEST_MAIN(ModalWindowsTest)
#include "modal_windows_test.moc"
