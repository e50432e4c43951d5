// Where the keyboard goes, on a real X server: keys and clicks are sent through the X
// server itself (xdotool), as a user's are, and message boxes are the real ones. Run by
// real_windows.sh under a virtual X server of its own, with and without a window manager.
//
// - Opening the meeting-name field's own list (its arrow, Alt+Down) is not leaving the
//   field: the tutorial keeps pointing at it.
// - The meeting-name field keeps what is typed: the first letters of a course and Enter
//   name the meeting by those letters; a course chosen from the list fills the field.
// - After a message box in the race editor or a wizard, the keyboard is back in the box
//   that the message is about.
// - The keys of a window's menus act while a text box has the keyboard (Ctrl+C closes the
//   race editor, Ctrl+A amends, Ctrl+X exits) instead of copying, selecting or cutting.
// - Each window's title bar holds exactly its buttons: the main window, the race editor
//   and the graph ask the window manager for no maximise button; the wizards, the options,
//   the about and the welcome window take no frame from it and draw their own title bar
//   (the options' with a close button alone).
#include "model/entry_list.h"
#include "platform_qt/qt_platform.h"
#include "race_entries.h"
#include "ui/graph/graph_window.h"
#include "ui/main/main_window.h"
#include "ui/main/name_field.h"
#include "ui/race_editor/race_editor.h"
#include "ui/race_editor/runner_box.h"
#include "ui/support/about_window.h"
#include "ui/support/options_window.h"
#include "ui/support/welcome_window.h"
#include "ui/wizards/add_race_wizard.h"
#include "ui/wizards/horse_wizard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// The real platform, with the options file in a folder of the test's own and no sounds.
class TestPlatform : public QtPlatform {
public:
    explicit TestPlatform(std::string folder) : folder_(std::move(folder)) {}
    std::string options_file_path() override { return folder_ + "/glpx.ini"; }
    std::string program_folder() override { return folder_; }
    void play_sound(const std::string&) override {}
    MessageAnswer show_message(const Message& message) override {
        message_titles.push_back(message.title);
        return QtPlatform::show_message(message);
    }

    std::vector<std::string> message_titles;

private:
    std::string folder_;
};

// The first start, without waiting for the welcome window.
class FirstStartWindow : public MainWindow {
public:
    using MainWindow::MainWindow;

protected:
    void exec_welcome_window() override {}
};

// Runs xdotool with `arguments` and lets the program take what the X server sent it.
void xdotool(const QStringList& arguments) {
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
    QTest::qWait(300);
}
void keys(const QString& keys) {
    xdotool(QStringList{"key", "--delay", "50"} + keys.split(QLatin1Char(' ')));
}
void type(const QString& text) {
    xdotool({"type", "--delay", "50", text});
}
void click_at(QWidget* widget, QPoint inside) {
    const QPoint at = widget->mapToGlobal(inside);
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

// Answers the next message box titled `title` with `key`, from outside the program, once
// it is on screen (the program waits in the box meanwhile).
void answer_message(const QString& title, const QString& key) {
    QProcess::startDetached(
        QStringLiteral("sh"),
        {"-c", QStringLiteral("timeout 10 xdotool search --sync --onlyvisible --name '^%1$' "
                              ">/dev/null && sleep 0.5 && xdotool key %2")
                   .arg(title, key)});
}

// Waits until `window` is the active window, as a user's click would make it.
void activate(QWidget* window) {
    window->raise();
    window->activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window, 5000);
    QTest::qWait(200);
}

struct Program {
    QTemporaryDir folder;
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<Model> model = std::make_unique<Model>();
    std::unique_ptr<FirstStartWindow> main;

    Program() {
        platform = std::make_unique<TestPlatform>(folder.path().toStdString());
        main = std::make_unique<FirstStartWindow>(*model, *platform);
        main->start_up(""); // no options file: the first start, with the tutorial
        main->show();
        if (!QTest::qWaitForWindowExposed(main.get()))
            qWarning("the main window was not exposed");
        activate(main.get());
    }
    ~Program() {
        // Nothing to save, nothing to ask.
        main->hide();
    }

    QWidget* part(const char* name) const {
        return main->findChild<QWidget*>(QString::fromLatin1(name));
    }
    // Ascot with a race at 2:30 of 12 runners, made as the list operations make them.
    void add_race() { add_ascot_race(*model, *main); }
    // Edit on the race at row 2, as a user chooses it; the editor, when it opened, active.
    RaceEditor* edit_race() {
        main->select_row(2);
        main->set_entry_commands(true);
        main->edit();
        auto* editor = main->findChild<RaceEditor*>();
        if (editor)
            activate(editor);
        return editor;
    }
};

// --- Title bars, as the X server holds them -----------------------------------------------

// The value of the X property `name` of `window` ("0x3, 0x2e, 0x3e, 0x0, 0x0"); empty when
// the window has none.
QString x_property(QWidget* window, const char* name) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {"-id", QString::number(window->winId()), QString::fromLatin1(name)});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
    const qsizetype at = out.indexOf(QStringLiteral(" = "));
    return at < 0 ? QString() : out.mid(at + 3);
}

bool window_manager_running() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
    xprop.waitForFinished(5000);
    return xprop.readAllStandardOutput().contains("window id");
}

// What a window asks of the window manager (the Motif hints every manager reads).
struct MotifHints {
    unsigned flags = 0;
    unsigned functions = 0;
    unsigned decorations = 0;
};
constexpr unsigned HINTS_FUNCTIONS = 1;
constexpr unsigned HINTS_DECORATIONS = 2;
constexpr unsigned FUNCTION_MINIMISE = 0x8;
constexpr unsigned FUNCTION_MAXIMISE = 0x10;
constexpr unsigned FUNCTION_CLOSE = 0x20;

MotifHints motif_hints(QWidget* window) {
    const QStringList values = x_property(window, "_MOTIF_WM_HINTS").split(QStringLiteral(", "));
    MotifHints hints;
    if (values.size() >= 3) {
        hints.flags = values[0].toUInt(nullptr, 16);
        hints.functions = values[1].toUInt(nullptr, 16);
        hints.decorations = values[2].toUInt(nullptr, 16);
    }
    return hints;
}

// The window manager's frame round `window`: left, right, top, bottom.
QList<int> frame_extents(QWidget* window) {
    QList<int> sides;
    for (const QString& side : x_property(window, "_NET_FRAME_EXTENTS").split(QStringLiteral(", ")))
        if (!side.isEmpty())
            sides << side.toInt();
    return sides;
}

void show_and_wait(QWidget* window) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

// A window in the window manager's frame: a title bar with close, no maximise, and
// minimise when `minimise`.
void expect_managers_title_bar(QWidget* window, bool minimise) {
    const QString name = window->objectName();
    const MotifHints hints = motif_hints(window);
    QVERIFY2(hints.flags & HINTS_FUNCTIONS, qPrintable(name));
    QVERIFY2(!(hints.functions & FUNCTION_MAXIMISE), qPrintable(name));
    QVERIFY2(hints.functions & FUNCTION_CLOSE, qPrintable(name));
    QCOMPARE(bool(hints.functions & FUNCTION_MINIMISE), minimise);
    if (!window_manager_running())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(frame_extents(window).size(), 4, 5000);
    QVERIFY2(frame_extents(window)[2] > 0, qPrintable(name)); // a title bar
    const QString actions = x_property(window, "_NET_WM_ALLOWED_ACTIONS");
    QVERIFY2(!actions.contains(QStringLiteral("MAXIMIZE")), qPrintable(name + ": " + actions));
    QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")), qPrintable(name));
    if (minimise)
        QVERIFY2(actions.contains(QStringLiteral("_NET_WM_ACTION_MINIMIZE")), qPrintable(name));
}

// A window with its own title bar: no frame from the window manager, the bar across the
// top showing the title, and `buttons` buttons on it.
void expect_own_title_bar(QWidget* window, int buttons) {
    const QString name = window->objectName();
    const MotifHints hints = motif_hints(window);
    QVERIFY2(hints.flags & HINTS_DECORATIONS, qPrintable(name));
    QCOMPARE(hints.decorations, 0u);
    if (window_manager_running()) {
        QTRY_COMPARE_WITH_TIMEOUT(frame_extents(window), (QList<int>{0, 0, 0, 0}), 5000);
    }
    auto* bar = window->findChild<QWidget*>(QStringLiteral("caption"));
    QVERIFY2(bar && bar->isVisible(), qPrintable(name));
    QVERIFY(bar->mapTo(window, QPoint(0, 0)).y() <= 1);
    QVERIFY(bar->width() >= window->width() - 2);
    QCOMPARE(bar->findChildren<QAbstractButton*>().size(), buttons);
    QVERIFY(!window->windowTitle().isEmpty());
}

QLineEdit* box_in(QWidget* window, const char* name) {
    auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name));
    if (!box)
        qFatal("no %s", name);
    return box;
}

} // namespace

class RealWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void theNameFieldsOwnListIsNotLeavingIt();
    void theNameFieldKeepsWhatIsTyped();
    void afterTheRunnersQuestionTheKeyboardIsBackInTheRunnersBox();
    void afterAWizardErrorTheKeyboardIsBackInTheBox();
    void raceEditorMenuKeysActOverItsBoxes();
    void exitKeyActsOverTheNameField();
    void titleBarsHoldExactlyTheirButtons();
};

void RealWindowsTest::theNameFieldsOwnListIsNotLeavingIt() {
    Program p;
    QVERIFY(p.main->pointer_shown(Pointer::StartHere));
    click_at(p.part("gobut"), QPoint(20, 10));
    NameField* field = p.main->name_field();
    QVERIFY(field->isVisible());
    QVERIFY(p.main->pointer_shown(Pointer::NameField));

    // Alt+Down opens the list; Escape closes it again.
    keys(QStringLiteral("alt+Down"));
    QTRY_VERIFY(field->view()->isVisible());
    QVERIFY(p.main->pointer_shown(Pointer::NameField));
    QVERIFY(!p.main->pointer_shown(Pointer::NewRace));
    keys(QStringLiteral("Escape"));
    QTRY_VERIFY(!field->view()->isVisible());

    // Its arrow opens it too.
    click_at(field, QPoint(field->width() - 8, field->height() / 2));
    QTRY_VERIFY(field->view()->isVisible());
    QVERIFY(p.main->pointer_shown(Pointer::NameField));
    QVERIFY(!p.main->pointer_shown(Pointer::NewRace));
    keys(QStringLiteral("Escape"));
    QTRY_VERIFY(!field->view()->isVisible());

    // The keyboard is still in the field: the name and Enter go there.
    keys(QStringLiteral("Home shift+End"));
    type(QStringLiteral("Ascot"));
    keys(QStringLiteral("Return"));
    QCOMPARE(p.model->list[1].entry.caption, std::string("Ascot"));
    QVERIFY(!p.main->pointer_shown(Pointer::NameField));
    QVERIFY(p.main->pointer_shown(Pointer::NewRace));
}

void RealWindowsTest::theNameFieldKeepsWhatIsTyped() {
    Program p;
    NameField* field = p.main->name_field();
    QVERIFY(field->findText(QStringLiteral("Newbury")) >= 0);

    // "Newb" and Enter: the meeting is called Newb.
    click_at(p.part("gobut"), QPoint(20, 10));
    QTRY_VERIFY(field->isVisible());
    type(QStringLiteral("Newb"));
    QCOMPARE(field->currentText(), QStringLiteral("Newb"));
    keys(QStringLiteral("Return"));
    QCOMPARE(p.model->list[1].entry.caption, std::string("Newb"));
    QVERIFY(!field->isVisible());

    // The list opens on Newbury; choosing it fills the field, and Enter names the meeting.
    click_at(p.part("gobut"), QPoint(20, 10));
    QTRY_VERIFY(field->isVisible());
    type(QStringLiteral("Newb"));
    keys(QStringLiteral("alt+Down"));
    QTRY_VERIFY(field->view()->isVisible());
    QCOMPARE(field->view()->currentIndex().data().toString(), QStringLiteral("Newbury"));
    keys(QStringLiteral("Return"));
    QTRY_VERIFY(!field->view()->isVisible());
    QCOMPARE(field->currentText(), QStringLiteral("Newbury"));
    keys(QStringLiteral("Return"));
    QCOMPARE(p.model->list[2].entry.caption, std::string("Newbury"));
}

void RealWindowsTest::afterTheRunnersQuestionTheKeyboardIsBackInTheRunnersBox() {
    Program p;
    p.add_race();
    RaceEditor* editor = p.edit_race();
    QVERIFY(editor);
    QLineEdit* runners = box_in(editor, "tot_runners");
    runners->setFocus();
    runners->selectAll();

    // Fewer runners, and No to erasing their data.
    type(QStringLiteral("8"));
    answer_message(QStringLiteral("Edit Number of Runners"), QStringLiteral("Escape"));
    keys(QStringLiteral("Tab"));
    QTRY_COMPARE_WITH_TIMEOUT(runners->text(), QStringLiteral("12"), 10000);
    QTest::qWait(500);
    // The user types on: more runners this time, which asks nothing.
    type(QStringLiteral("15"));
    QCOMPARE(runners->text(), QStringLiteral("15"));
    keys(QStringLiteral("Tab"));
    editor->close();
    QCOMPARE(p.model->list[2].details.tot_runners, 15);
}

void RealWindowsTest::afterAWizardErrorTheKeyboardIsBackInTheBox() {
    Program p;
    p.add_race();
    // The add-race wizard: Enter with no race time.
    p.main->select_row(1);
    p.main->choose_new(MainWindow::NEW_RACE);
    p.main->create();
    auto* addrace = p.main->findChild<AddRaceWizard*>();
    QVERIFY(addrace);
    activate(addrace);
    answer_message(QStringLiteral("Wizard Error"), QStringLiteral("Return"));
    keys(QStringLiteral("Return"));
    QTest::qWait(1500);
    type(QStringLiteral("4.15"));
    QCOMPARE(box_in(addrace, "racetime")->text(), QStringLiteral("4:15"));
    addrace->close();

    // The horse wizard: Enter with no horse number.
    RaceEditor* editor = p.edit_race();
    QVERIFY(editor);
    editor->edithorse(0);
    HorseWizard* wizard = editor->horse_wizard();
    QVERIFY(wizard);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), wizard, 5000);
    keys(QStringLiteral("Return")); // from the number on to the name
    answer_message(QStringLiteral("Wizard Error"), QStringLiteral("Return"));
    keys(QStringLiteral("Return"));
    QTest::qWait(1500);
    type(QStringLiteral("3"));
    QCOMPARE(box_in(wizard, "horseno")->text(), QStringLiteral("3"));
    wizard->cancel();
    editor->close();
}

void RealWindowsTest::raceEditorMenuKeysActOverItsBoxes() {
    Program p;
    p.add_race();
    p.model->list[2].runners[3].name = "Red Rum";
    p.model->list[2].runners[3].weight = 130;
    p.model->list[2].runners[3].rating = 205;

    // The editor opens with the keyboard in the race time box; Ctrl+C closes it.
    QPointer<RaceEditor> editor = p.edit_race();
    QVERIFY(editor);
    QCOMPARE(editor->focusWidget(), box_in(editor, "racetime"));
    keys(QStringLiteral("ctrl+c"));
    QTRY_VERIFY_WITH_TIMEOUT(!editor, 5000);
    QCOMPARE(p.model->state.window_level, 0);

    // Runner 3 chosen, then a click in the runners box: Ctrl+A amends runner 3.
    editor = p.edit_race();
    QVERIFY(editor);
    click_at(editor->runner_box(3), QPoint(27, 40));
    QLineEdit* runners = box_in(editor, "tot_runners");
    click_at(runners, QPoint(8, runners->height() / 2));
    QTRY_COMPARE(editor->focusWidget(), runners);
    keys(QStringLiteral("ctrl+a"));
    QTRY_VERIFY_WITH_TIMEOUT(editor->horse_wizard(), 5000);
    HorseWizard* wizard = editor->horse_wizard();
    QCOMPARE(box_in(wizard, "horseno")->text(), QStringLiteral("3"));
    QCOMPARE(runners->selectedText(), QString());
    wizard->cancel();
    editor->close();
}

void RealWindowsTest::exitKeyActsOverTheNameField() {
    Program p;
    click_at(p.part("gobut"), QPoint(20, 10));
    NameField* field = p.main->name_field();
    QTRY_VERIFY(field->hasFocus());
    type(QStringLiteral("Ascot"));
    // Exit, not Cut: the program asks about the new meeting; Cancel keeps it open.
    answer_message(QStringLiteral("Unsaved Changes"), QStringLiteral("Escape"));
    keys(QStringLiteral("ctrl+x"));
    QTRY_COMPARE_WITH_TIMEOUT(p.platform->message_titles.size(), size_t{1}, 10000);
    QCOMPARE(p.platform->message_titles.front(), std::string("Unsaved Changes"));
    QTest::qWait(1500);
    QVERIFY(p.main->isVisible());
    QCOMPARE(field->currentText(), QStringLiteral("Ascot"));
}

void RealWindowsTest::titleBarsHoldExactlyTheirButtons() {
    Program p;
    p.add_race();
    expect_managers_title_bar(p.main.get(), true);

    p.main->select_row(1);
    p.main->set_entry_commands(true);
    p.main->choose_new(MainWindow::NEW_RACE);
    p.main->create();
    auto* addrace = p.main->findChild<AddRaceWizard*>();
    QVERIFY(addrace);
    QVERIFY(QTest::qWaitForWindowExposed(addrace));
    expect_own_title_bar(addrace, 0);
    addrace->cancel();

    RaceEditor* editor = p.edit_race();
    QVERIFY(editor);
    expect_managers_title_bar(editor, true);
    editor->edithorse(0);
    HorseWizard* wizard = editor->horse_wizard();
    QVERIFY(wizard);
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    expect_own_title_bar(wizard, 0);
    wizard->cancel();
    editor->close();

    p.main->select_row(1);
    p.main->set_entry_commands(true);
    p.main->analyse();
    auto* graph = p.main->findChild<GraphWindow*>();
    QVERIFY(graph);
    QVERIFY(QTest::qWaitForWindowExposed(graph));
    expect_managers_title_bar(graph, true);
    graph->close();

    OptionsWindow options(*p.model, *p.platform, p.main.get());
    show_and_wait(&options);
    expect_own_title_bar(&options, 1);
    options.reject();
    AboutWindow about(*p.platform, p.main.get());
    show_and_wait(&about);
    expect_own_title_bar(&about, 0);
    about.reject();
    WelcomeWindow welcome(p.main.get());
    show_and_wait(&welcome);
    expect_own_title_bar(&welcome, 0);
    welcome.reject();
}

QTEST_MAIN(RealWindowsTest)
#include "real_windows_test.moc"
