// Closing the main window (Exit, its close box) while a window it opened is still open: the
// unsaved work is offered for saving first, with every window as it stands. Cancel leaves
// them all open, typing included; Yes and No close them as their own Close would end them
// (the race editor stores its race first, so Yes saves it too) and the program ends.
#include "race_editor_harness.h"
#include "window_test_main.h"

#include "ui/graph/graph_window.h"
#include "ui/wizards/add_race_wizard.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// Opens the window named `open` over the race, as the user opens it, and types in it where
// it takes typing; returns the box typed in, if any.
QLineEdit* open_and_type(EditorHarness& h, int16_t race, const QString& open) {
    if (open == QLatin1String("addrace")) {
        h.main->select_row(1);
        h.main->choose_new(MainWindow::NEW_RACE);
        h.main->create();
        auto* wizard = h.main->findChild<AddRaceWizard*>();
        QLineEdit* box = EditorHarness::find<QLineEdit>(wizard, QStringLiteral("racetime"));
        EditorHarness::type(box, QStringLiteral("4:15"));
        return box;
    }
    if (open == QLatin1String("editrace")) {
        h.open(race);
        QLineEdit* box = h.field("racetime");
        EditorHarness::type(box, QStringLiteral("4:15"));
        return box;
    }
    if (open == QLatin1String("addhorse")) {
        h.open(race)->edithorse(3);
        QLineEdit* box = h.wizard_box("horsename");
        EditorHarness::type(box, QStringLiteral("Red Rum"));
        return box;
    }
    h.main->select_row(1);
    h.main->set_entry_commands(true);
    h.main->analyse();
    return nullptr;
}

void windows_data() {
    QTest::addColumn<QString>("open");
    QTest::newRow("add-race wizard") << QStringLiteral("addrace");
    QTest::newRow("race editor") << QStringLiteral("editrace");
    QTest::newRow("race editor and horse wizard") << QStringLiteral("addhorse");
    QTest::newRow("graph") << QStringLiteral("graphresults");
}

} // namespace

class ClosingTest : public QObject {
    Q_OBJECT

private slots:
    void theQuestionComesFirstAndCancelLeavesEveryWindow_data() { windows_data(); }
    void theQuestionComesFirstAndCancelLeavesEveryWindow();
    void everyOpenWindowClosesThenYesSaves_data() { windows_data(); }
    void everyOpenWindowClosesThenYesSaves();
    void aRaceEditorsEditIsWorkToSave_data();
    void aRaceEditorsEditIsWorkToSave();
};

void ClosingTest::theQuestionComesFirstAndCancelLeavesEveryWindow() {
    QFETCH(QString, open);
    EditorHarness h;
    const int16_t race = h.ascot(8); // never saved: unsaved work
    QLineEdit* typed = open_and_type(h, race, open);
    const QString text = typed ? typed->text() : QString();
    QPointer<QWidget> child = h.main->findChild<QWidget*>(open);
    QVERIFY(child && child->isVisible());
    const int16_t level = h.model->state.window_level;
    QVERIFY(level > 0);

    QSignalSpy closed(h.main.get(), &MainWindow::closed);
    h.platform.message_answers = {MessageAnswer::Cancel};
    h.main->close();
    QCOMPARE(h.platform.message_texts(),
             std::vector<std::string>{unsaved_changes_question("closing Gallopex").text});
    QCOMPARE(closed.count(), 0);
    QVERIFY(h.main->isVisible());
    QVERIFY(child && child->isVisible());
    QCOMPARE(h.model->state.window_level, level);
    QVERIFY(!h.main->entry_commands_on());
    if (typed)
        QCOMPARE(typed->text(), text);
    QCOMPARE(h.model->list[race].details.racetime, std::string("2:30"));

    // No: the windows close and the program ends without saving.
    h.platform.message_answers = {MessageAnswer::No};
    h.main->close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!child || !child->isVisible());
    QCOMPARE(h.model->state.window_level, 0);
    QVERIFY(h.platform.save_requests.empty());
}

void ClosingTest::everyOpenWindowClosesThenYesSaves() {
    QFETCH(QString, open);
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("Evening.gxd")).toStdString();
    EditorHarness h;
    const int16_t race = h.ascot(8); // never saved: unsaved work
    h.platform.save_results.push_back({DialogOutcome::Accepted, file, ""});
    h.platform.message_answers.push_back(MessageAnswer::Yes);
    open_and_type(h, race, open);
    QPointer<QWidget> child = h.main->findChild<QWidget*>(open);
    QVERIFY(child && child->isVisible());

    QSignalSpy closed(h.main.get(), &MainWindow::closed);
    h.main->close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!child || !child->isVisible());
    QCOMPARE(h.model->state.window_level, 0);
    QCOMPARE(h.platform.messages.front().title, std::string("Unsaved Changes"));
    QCOMPARE(h.platform.save_requests.size(), size_t(1));
    QVERIFY(QFileInfo::exists(QString::fromStdString(file)));
    QCOMPARE(h.model->state.db_file_name, file);
    // The race editor stored its race before the save: the file has its new time. The
    // add-race wizard's typing ends as its Cancel ends it.
    const bool stored = open == QLatin1String("editrace");
    QCOMPARE(h.model->list[race].details.racetime, std::string(stored ? "4:15" : "2:30"));
    QFile saved(QString::fromStdString(file));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().contains("4:15"), stored);
}

void ClosingTest::aRaceEditorsEditIsWorkToSave_data() {
    QTest::addColumn<bool>("edited");
    QTest::newRow("race time changed") << true;
    QTest::newRow("nothing changed") << false;
}

void ClosingTest::aRaceEditorsEditIsWorkToSave() {
    // The database is saved, but the open race editor holds a change that its closing
    // stores: that is unsaved work, and the question comes before the editor closes.
    QFETCH(bool, edited);
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("Evening.gxd")).toStdString();
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.platform.save_results.push_back({DialogOutcome::Accepted, file, ""});
    h.main->file_save();
    QCOMPARE(h.model->state.db_file_name, file);
    h.open(race);
    if (edited)
        EditorHarness::type(h.field("racetime"), QStringLiteral("4:15"));
    QPointer<RaceEditor> editor = h.editor();

    QSignalSpy closed(h.main.get(), &MainWindow::closed);
    h.platform.message_answers = {MessageAnswer::Cancel};
    h.main->close();
    if (!edited) {
        QVERIFY(h.platform.messages.empty());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!editor || !editor->isVisible());
        return;
    }
    QCOMPARE(h.platform.message_texts(),
             std::vector<std::string>{unsaved_changes_question("closing Gallopex").text});
    QCOMPARE(closed.count(), 0);
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(h.field("racetime")->text(), QStringLiteral("4:15"));

    // Yes: the editor stores the race, the file takes it.
    h.platform.message_answers = {MessageAnswer::Yes};
    h.main->close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(h.model->list[race].details.racetime, std::string("4:15"));
    QFile saved(QString::fromStdString(file));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("4:15"));
}

WINDOW_TEST_MAIN(ClosingTest)
#include "closing_test.moc"
