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
#include "model/entry_list.h"
#include "platform/qt/qt_platform.h"
#include "race_entries.h"
#include "ui/main/main_window.h"
#include "ui/main/name_field.h"
#include "ui/race_editor/race_editor.h"
#include "ui/wizards/add_race_wizard.h"
#include "ui/wizards/horse_wizard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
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

QTEST_MAIN(RealWindowsTest)
#include "real_windows_test.moc"
