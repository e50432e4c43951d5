// The options window: what it shows on opening, its enabling rules, the course-file
// buttons, Help, Save and Cancel.
#include "own_caption.h"
#include "ui/support/options_window.h"
#include "window_harness.h"
#include "window_test_main.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <fstream>
#include <sys/stat.h>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// Pointers to the options window's named children. The window owns them, so a Controls value is
// usable only while its window lives.
struct Controls {
    QRadioButton* imperial;
    QRadioButton* metric;
    QCheckBox* poundsonly;
    QCheckBox* soundon;
    QRadioButton* builtin;
    QRadioButton* own_file;
    QLineEdit* datafilename;
    QPushButton* browsebut;
    QPushButton* editbut;
    QPushButton* savebut;
    QPushButton* cancelbut;
    QPushButton* helpbut;
};

// Clicks a button where its indicator is, as a user does for radio buttons and check boxes.
void click(QAbstractButton* button) {
    // The click lands 6 pixels in from the left, halfway down. For a button 20 pixels high, that
    // is the point (6, 10).
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Each control is found by its object name: metricset0 is Imperial, metricset1 Metric, meetdata0
// the built-in course list, and meetdata1 the own file.
Controls controls_of(OptionsWindow& window) {
    return Controls{
        find<QRadioButton>(&window, "metricset0"), find<QRadioButton>(&window, "metricset1"),
        find<QCheckBox>(&window, "poundsonly"),    find<QCheckBox>(&window, "soundon"),
        find<QRadioButton>(&window, "meetdata0"),  find<QRadioButton>(&window, "meetdata1"),
        find<QLineEdit>(&window, "datafilename"),  find<QPushButton>(&window, "browsebut"),
        find<QPushButton>(&window, "editbut"),     find<QPushButton>(&window, "savebut"),
        find<QPushButton>(&window, "cancelbut"),   find<QPushButton>(&window, "helpbut")};
}

} // namespace

// init runs before every test function and every data row; each _data function supplies the rows
// for the test of the same name.
class OptionsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void captions();
    void opening_states_data();
    void opening_states();
    void weight_choice_enables_pounds_only_keeping_tick();
    void course_choice_enables_file_controls();
    void help_opens_options_topic();

    void browse_asks_for_course_file();
    void browse_takes_chosen_path();
    void browse_cancel_or_failure_changes_nothing_data();
    void browse_cancel_or_failure_changes_nothing();

    void edit_starts_editor_on_readable_file();
    void edit_refuses_unreadable_file_data();
    void edit_refuses_unreadable_file();
    void edit_refuses_special_files_at_once();
    void a_course_file_name_that_is_not_utf8_is_kept();
    void edit_reports_editor_failure();

    void save_writes_file_and_calls_back_data();
    void save_writes_file_and_calls_back();
    void save_failure_keeps_window_open();
    void cancel_stores_nothing_data();
    void cancel_stores_nothing();

private:
    // The window opens on its own: a model and the fake platform are all it needs.
    ModelHarness harness_;
    // These references are taken once, when the test object is built, so they stay right only
    // while reset() keeps the same model and platform objects in place.
    Model& model_ = *harness_.model;
    FakePlatform& platform_ = harness_.platform;
};

void OptionsWindowTest::init() {
    // Clears the settings and everything the fake platform recorded, so nothing leaks from one
    // test or row into the next.
    harness_.reset();
}

void OptionsWindowTest::captions() {
    OptionsWindow window(model_, platform_);
    const Controls c = controls_of(window);
    QCOMPARE(window.windowTitle(), QString("Gallopex Options"));
    QCOMPARE(c.imperial->text(), QString("Imperial (Stones \"st\" and Pounds \"lb\")"));
    QCOMPARE(c.metric->text(), QString("Metric (Kilograms \"kg\")"));
    QCOMPARE(c.poundsonly->text(), QString("Use Pounds Only (US Residents)"));
    QCOMPARE(c.soundon->text(), QString("Commentary On"));
    QCOMPARE(c.builtin->text(), QString("Use Default (UK Meetings)"));
    QCOMPARE(c.own_file->text(), QString("Use:"));
    QCOMPARE(c.browsebut->text(), QString("..."));
    QCOMPARE(c.editbut->text(), QString("Edit Database"));
    QCOMPARE(c.savebut->text(), QString("Save"));
    QCOMPARE(c.cancelbut->text(), QString("Cancel"));
    QCOMPARE(c.helpbut->text(), QString("Help"));
    // Save is the default button, so Return in the dialog triggers it.
    QVERIFY(c.savebut->isDefault());

    // Group box titles in findChildren order, each with its leading and trailing space.
    QStringList frames;
    for (QGroupBox* frame : window.findChildren<QGroupBox*>())
        frames << frame->title();
    QCOMPARE(frames,
             (QStringList{" Weight Measurement ", " Multimedia ", " Course Name Database "}));

    // Fixed size, a close button alone in the title bar, modal.
    expect_own_caption(window, true);
    QVERIFY(window.isModal());
}

// The first four columns are the stored settings; the last five are the states the controls must
// show.
void OptionsWindowTest::opening_states_data() {
    QTest::addColumn<int>("metricset");
    QTest::addColumn<int>("poundsonly");
    QTest::addColumn<int>("soundon");
    QTest::addColumn<int>("meetdata");
    // Expected: Metric chosen, pounds-only ticked / enabled, commentary ticked, own file chosen.
    QTest::addColumn<bool>("metric");
    QTest::addColumn<bool>("pounds_ticked");
    QTest::addColumn<bool>("pounds_enabled");
    QTest::addColumn<bool>("sound_ticked");
    QTest::addColumn<bool>("own_file");

    // With Imperial chosen, pounds-only is enabled even when it is not ticked.
    QTest::newRow("defaults") << 0 << 0 << 0 << 0 << false << false << true << false << false;
    QTest::newRow("imperial pounds only, sounds")
        << 0 << 1 << 1 << 0 << false << true << true << true << false;
    // Metric keeps a stored pounds-only tick on show but disables the box.
    QTest::newRow("metric keeps pounds tick, disabled")
        << 1 << 1 << 0 << 1 << true << true << false << false << true;
    QTest::newRow("own course file") << 0 << 0 << 0 << 1 << false << false << true << false << true;
    // Values outside the known ones (7, 2, -1, 3) show the design state: Imperial, nothing ticked,
    // built-in courses, pounds-only enabled.
    QTest::newRow("unknown values show the design state")
        << 7 << 2 << -1 << 3 << false << false << true << false << false;
}

void OptionsWindowTest::opening_states() {
    QFETCH(int, metricset);
    QFETCH(int, poundsonly);
    QFETCH(int, soundon);
    QFETCH(int, meetdata);
    QFETCH(bool, metric);
    QFETCH(bool, pounds_ticked);
    QFETCH(bool, pounds_enabled);
    QFETCH(bool, sound_ticked);
    QFETCH(bool, own_file);
    // The settings fields are int16_t; every row's values fit in that range.
    model_.settings.metricset = int16_t(metricset);
    model_.settings.poundsonly = int16_t(poundsonly);
    model_.settings.soundon = int16_t(soundon);
    model_.settings.meetdata = int16_t(meetdata);
    // The file name is shown in every row, even when the built-in list is chosen and the box is
    // disabled.
    model_.settings.datafilename = "/home/ann/Courses/mine.txt";

    OptionsWindow window(model_, platform_);
    const Controls c = controls_of(window);
    QCOMPARE(c.metric->isChecked(), metric);
    QCOMPARE(c.imperial->isChecked(), !metric);
    QCOMPARE(c.poundsonly->isChecked(), pounds_ticked);
    QCOMPARE(c.poundsonly->isEnabled(), pounds_enabled);
    QCOMPARE(c.soundon->isChecked(), sound_ticked);
    QCOMPARE(c.own_file->isChecked(), own_file);
    QCOMPARE(c.builtin->isChecked(), !own_file);
    QCOMPARE(c.datafilename->isEnabled(), own_file);
    QCOMPARE(c.browsebut->isEnabled(), own_file);
    QCOMPARE(c.editbut->isEnabled(), own_file);
    QCOMPARE(c.datafilename->text(), QString("/home/ann/Courses/mine.txt"));
}

// Metric disables pounds-only without clearing its tick; going back to Imperial enables it again
// with the tick still there.
void OptionsWindowTest::weight_choice_enables_pounds_only_keeping_tick() {
    model_.settings.poundsonly = 1;
    OptionsWindow window(model_, platform_);
    window.show();
    const Controls c = controls_of(window);
    click(c.metric);
    QVERIFY(c.metric->isChecked());
    QVERIFY(!c.poundsonly->isEnabled());
    QVERIFY(c.poundsonly->isChecked());
    click(c.imperial);
    QVERIFY(c.poundsonly->isEnabled());
    QVERIFY(c.poundsonly->isChecked());
}

// Choosing the own file enables the name box, Browse and Edit together; choosing the built-in list
// disables all three.
void OptionsWindowTest::course_choice_enables_file_controls() {
    OptionsWindow window(model_, platform_);
    window.show();
    const Controls c = controls_of(window);
    click(c.own_file);
    QVERIFY(c.datafilename->isEnabled() && c.browsebut->isEnabled() && c.editbut->isEnabled());
    click(c.builtin);
    QVERIFY(!c.datafilename->isEnabled() && !c.browsebut->isEnabled() && !c.editbut->isEnabled());
}

// The window need not be shown for the click. Help asks for topic 10 exactly once and opens no
// popup.
void OptionsWindowTest::help_opens_options_topic() {
    OptionsWindow window(model_, platform_);
    click(controls_of(window).helpbut);
    QCOMPARE(platform_.help_topics, std::vector<int>{10});
    QVERIFY(platform_.help_popups.empty());
}

void OptionsWindowTest::browse_asks_for_course_file() {
    model_.settings.meetdata = 1;
    platform_.program_folder_path = "/home/ann/Gallopex";
    OptionsWindow window(model_, platform_);
    click(controls_of(window).browsebut);
    QCOMPARE(platform_.open_requests.size(), std::size_t(1));
    const FileDialogRequest& request = platform_.open_requests[0];
    QCOMPARE(request.title, std::string("Open Course Name Database..."));
    QCOMPARE(request.filter, std::string("Text Document (*.txt)|*.txt|All Files|*.*"));
    QCOMPARE(request.default_extension, std::string(".txt"));
    QCOMPARE(request.initial_name, std::string("/home/ann/Gallopex/Courses/*.txt"));
    // The read-only option is hidden, and there is no overwrite prompt for an open dialog.
    QVERIFY(request.hide_read_only);
    QVERIFY(!request.overwrite_prompt);
}

void OptionsWindowTest::browse_takes_chosen_path() {
    model_.settings.meetdata = 1;
    model_.settings.datafilename = "/old.txt";
    // A queued answer for the next open request: accepted, with the chosen path and no error text.
    platform_.open_results.push_back({DialogOutcome::Accepted, "/home/ann/Courses/irish.txt", ""});
    OptionsWindow window(model_, platform_);
    const Controls c = controls_of(window);
    click(c.browsebut);
    QCOMPARE(c.datafilename->text(), QString("/home/ann/Courses/irish.txt"));
    // Only Save stores it.
    QCOMPARE(model_.settings.datafilename, std::string("/old.txt"));
}

// Both non-accepted outcomes must behave the same way.
void OptionsWindowTest::browse_cancel_or_failure_changes_nothing_data() {
    QTest::addColumn<int>("outcome");
    QTest::newRow("cancel") << int(DialogOutcome::Cancelled);
    QTest::newRow("failure") << int(DialogOutcome::Failed);
}

void OptionsWindowTest::browse_cancel_or_failure_changes_nothing() {
    QFETCH(int, outcome);
    model_.settings.meetdata = 1;
    model_.settings.datafilename = "/old.txt";
    // The answer carries an error text, yet neither outcome may show a message or change the box.
    platform_.open_results.push_back({DialogOutcome(outcome), "", "The dialog broke."});
    OptionsWindow window(model_, platform_);
    const Controls c = controls_of(window);
    click(c.browsebut);
    QCOMPARE(c.datafilename->text(), QString("/old.txt"));
    QVERIFY(platform_.messages.empty());
}

// The stored datafilename is left empty, so only the text typed into the box can point the editor
// at the file.
void OptionsWindowTest::edit_starts_editor_on_readable_file() {
    QTemporaryDir folder;
    const QString path = folder.filePath("courses.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The content does not matter; the file only has to exist and be readable.
    file.write("Ascot\r\n");
    file.close();
    model_.settings.meetdata = 1;
    OptionsWindow window(model_, platform_);
    const Controls c = controls_of(window);
    // The text of the box counts, even before it is saved.
    c.datafilename->setText(path);
    click(c.editbut);
    QCOMPARE(platform_.editor_paths, std::vector<std::string>{path.toStdString()});
    QVERIFY(platform_.messages.empty());
}

// Each name is joined to a fresh temporary folder, and each row gives the description that must
// end the message.
void OptionsWindowTest::edit_refuses_unreadable_file_data() {
    QTest::addColumn<QString>("name"); // inside a fresh temporary folder
    QTest::addColumn<QString>("description");
    QTest::newRow("missing file") << "none.txt"
                                  << "File not found";
    QTest::newRow("missing folder") << "gone/none.txt"
                                    << "Path not found";
    // "." names the temporary folder itself, which exists but is no file.
    QTest::newRow("a folder") << "."
                              << "Path/File access error";
}

// The message is a fixed lead-in, then the path in quotes, a blank line, and the row's
// description; it uses an exclamation icon and an OK button only.
void OptionsWindowTest::edit_refuses_unreadable_file() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    QTemporaryDir folder;
    const QString path = folder.path() + "/" + name;
    model_.settings.meetdata = 1;
    model_.settings.datafilename = path.toStdString();
    OptionsWindow window(model_, platform_);
    click(controls_of(window).editbut);
    QVERIFY(platform_.editor_paths.empty());
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    const Message& message = platform_.messages[0];
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    QCOMPARE(message.title, std::string("Options Error"));
    QCOMPARE(message.buttons, MessageButtons::Ok);
    QCOMPARE(QString::fromStdString(message.text),
             "Gallopex encountered an error while attempting to edit\nthe file \"" + path +
                 "\".\n\n" + description);
}

// A pipe or a device is no course file: refused at once, no editor started (a pipe used to
// freeze the window until something wrote to it).
void OptionsWindowTest::edit_refuses_special_files_at_once() {
    // mkfifo makes a named pipe inside the temporary folder, and /dev/null stands as the device
    // case.
    QTemporaryDir folder;
    const QString pipe = folder.filePath("courses.txt");
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    // A new window is built for each case and the messages are cleared, while editor_paths must
    // stay empty across both cases. The description names the kind in parentheses.
    for (const auto& [path, kind] : {std::pair<QString, QString>{pipe, "a named pipe"},
                                     std::pair<QString, QString>{"/dev/null", "a device"}}) {
        platform_.messages.clear();
        model_.settings.meetdata = 1;
        model_.settings.datafilename = path.toStdString();
        OptionsWindow window(model_, platform_);
        click(controls_of(window).editbut);
        QVERIFY(platform_.editor_paths.empty());
        // at(0) throws if no message was shown, which also ends the test with a failure.
        QCOMPARE(QString::fromStdString(platform_.message_texts().at(0)),
                 "Gallopex encountered an error while attempting to edit\nthe file \"" + path +
                     "\".\n\nPath/File access error (" + kind + ", not a file)");
    }
}

// A name that is not UTF-8 cannot be shown exactly; opening and saving the window keeps
// its bytes, and Edit Database starts the editor on that very file.
void OptionsWindowTest::a_course_file_name_that_is_not_utf8_is_kept() {
    QTemporaryDir folder;
    // The folder is taken in its encoded bytes, so the path holds exactly the bytes the file
    // system sees.
    const std::string path = QFile::encodeName(folder.path()).toStdString() + "/R\xE9union.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the window opens.
    std::ofstream(path, std::ios::binary) << "Ascot\r\n";
    model_.settings.meetdata = 1;
    model_.settings.datafilename = path;
    // An options path inside the temporary folder, so Save has somewhere to write.
    platform_.options_path = QFile::encodeName(folder.filePath("glpx.ini")).toStdString();
    OptionsWindow window(model_, platform_);
    click(controls_of(window).editbut);
    QCOMPARE(platform_.editor_paths, std::vector<std::string>{path});
    QVERIFY(platform_.messages.empty());
    // click() is called directly rather than by a mouse click, and the saved name must equal the
    // original bytes.
    controls_of(window).savebut->click();
    QCOMPARE(model_.settings.datafilename, path);
}

// Setting editor_error makes the fake platform report that the editor could not start. Its text
// becomes the description after the usual lead-in.
void OptionsWindowTest::edit_reports_editor_failure() {
    QTemporaryDir folder;
    const QString path = folder.filePath("courses.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close(); // an empty file is still readable
    platform_.editor_error = "No text editor was found on this computer.";
    model_.settings.meetdata = 1;
    model_.settings.datafilename = path.toStdString();
    OptionsWindow window(model_, platform_);
    click(controls_of(window).editbut);
    QCOMPARE(platform_.message_texts(),
             std::vector<std::string>{
                 "Gallopex encountered an error while attempting to edit\nthe file \"" +
                 path.toStdString() + "\".\n\nNo text editor was found on this computer."});
}

// Each row lists the buttons clicked by object name, a path to type afterwards, and the exact
// bytes of the file. The file holds a header line, then metricset, soundon, meetdata, datafilename
// and poundsonly, each ending in CRLF.
void OptionsWindowTest::save_writes_file_and_calls_back_data() {
    QTest::addColumn<QString>("clicks"); // controls clicked in order, by name
    QTest::addColumn<QString>("path");   // typed into datafilename afterwards
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("unchanged defaults")
        << ""
        << "" << QByteArray("GLPX_7592631v11\r\n0\r\n0\r\n0\r\n\r\n0\r\n");
    // pounds-only is ticked while Imperial is still chosen, then Metric disables it. The tick is
    // still saved as 1, so the lines read 1, 1, 0, an empty name, then 1.
    QTest::newRow("metric keeps the pounds-only tick")
        << "poundsonly metricset1 soundon"
        << "" << QByteArray("GLPX_7592631v11\r\n1\r\n1\r\n0\r\n\r\n1\r\n");
    QTest::newRow("own course file")
        << "meetdata1"
        << "/home/ann/Courses/irish.txt"
        << QByteArray("GLPX_7592631v11\r\n0\r\n0\r\n1\r\n/home/ann/Courses/irish.txt\r\n0\r\n");
    // An empty name is written as an empty line even with the own file chosen.
    QTest::newRow("own course file with empty path")
        << "meetdata1"
        << "" << QByteArray("GLPX_7592631v11\r\n0\r\n0\r\n1\r\n\r\n0\r\n");
}

void OptionsWindowTest::save_writes_file_and_calls_back() {
    QFETCH(QString, clicks);
    QFETCH(QString, path);
    QFETCH(QByteArray, file);
    QTemporaryDir folder;
    platform_.options_path = folder.filePath("glpx.ini").toStdString();

    OptionsWindow window(model_, platform_);
    Settings seen_by_callback;
    int callbacks = 0;
    // The lambda copies the settings at the moment saved fires. This shows the model was already
    // updated when the signal was sent.
    QObject::connect(&window, &OptionsWindow::saved, [&] {
        ++callbacks;
        seen_by_callback = model_.settings;
    });
    window.show();
    // Empty parts are skipped, so the empty string clicks nothing.
    for (const QString& name : clicks.split(' ', Qt::SkipEmptyParts))
        click(window.findChild<QAbstractButton*>(name));
    if (!path.isEmpty())
        controls_of(window).datafilename->setText(path);
    click(controls_of(window).savebut);

    QFile written(folder.filePath("glpx.ini"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), file);
    // The settings are those read back from the file, in place before the callback runs.
    const QList<QByteArray> lines = file.split('\n');
    QCOMPARE(callbacks, 1);
    QCOMPARE(int(model_.settings.metricset), lines[1].trimmed().toInt());
    QCOMPARE(int(model_.settings.soundon), lines[2].trimmed().toInt());
    QCOMPARE(int(model_.settings.meetdata), lines[3].trimmed().toInt());
    QCOMPARE(QString::fromStdString(model_.settings.datafilename), path);
    QCOMPARE(int(model_.settings.poundsonly), lines[5].trimmed().toInt());
    QCOMPARE(seen_by_callback.metricset, model_.settings.metricset);
    QCOMPARE(seen_by_callback.datafilename, model_.settings.datafilename);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
    QVERIFY(platform_.messages.empty());
    // Saving must leave tutorial mode off.
    QCOMPARE(model_.state.tutorial_mode, int16_t(0));
}

// A folder sits where the options file should be, so writing fails. The window stays open, saved
// is not emitted, and the model keeps metricset 0 even though Metric was clicked.
void OptionsWindowTest::save_failure_keeps_window_open() {
    QTemporaryDir folder;
    // A folder where the file should be: it cannot be replaced, even by root.
    QVERIFY(QDir(folder.path()).mkdir("glpx.ini"));
    platform_.options_path = folder.filePath("glpx.ini").toStdString();
    bool saved = false;
    OptionsWindow window(model_, platform_);
    QObject::connect(&window, &OptionsWindow::saved, [&saved] { saved = true; });
    window.show();
    click(controls_of(window).metric);
    click(controls_of(window).savebut);

    QVERIFY(window.isVisible());
    QVERIFY(!saved);
    QCOMPARE(model_.settings.metricset, int16_t(0));
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    const Message& message = platform_.messages[0];
    QCOMPARE(message.icon, MessageIcon::Error);
    QCOMPARE(message.title, std::string("File Error"));
    // Only the lead-in and the fragment after the parenthesis are pinned, so the error detail
    // inside the parentheses may vary.
    QVERIFY2(QString::fromStdString(message.text).startsWith("Gallopex incurred a File Error ("),
             message.text.c_str());
    QVERIFY(
        QString::fromStdString(message.text).contains(")\nwhile writing the options file.\n\n"));
}

// The two ways to dismiss the window without saving; both are found by object name.
void OptionsWindowTest::cancel_stores_nothing_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Cancel") << QStringLiteral("cancelbut");
    QTest::newRow("the title bar's close button") << QStringLiteral("caption_close");
}

// Every kind of control is changed first, then the window is dismissed. The result is Rejected,
// the settings match the saved copy, and no options file is created.
void OptionsWindowTest::cancel_stores_nothing() {
    QFETCH(QString, button);
    QTemporaryDir folder;
    platform_.options_path = folder.filePath("glpx.ini").toStdString();
    model_.settings.datafilename = "/old.txt";
    const Settings before = model_.settings;
    bool saved = false;
    OptionsWindow window(model_, platform_);
    QObject::connect(&window, &OptionsWindow::saved, [&saved] { saved = true; });
    window.show();
    const Controls c = controls_of(window);
    click(c.metric);
    click(c.soundon);
    click(c.own_file);
    c.datafilename->setText("/new.txt");
    // The named child must be a QAbstractButton, or findChild returns null here.
    click(window.findChild<QAbstractButton*>(button));

    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(!window.isVisible());
    QVERIFY(!saved);
    QCOMPARE(model_.settings.metricset, before.metricset);
    QCOMPARE(model_.settings.soundon, before.soundon);
    QCOMPARE(model_.settings.meetdata, before.meetdata);
    QCOMPARE(model_.settings.datafilename, before.datafilename);
    QVERIFY(!QFile::exists(folder.filePath("glpx.ini")));
}

WINDOW_TEST_MAIN(OptionsWindowTest)
#include "options_window_test.moc"
