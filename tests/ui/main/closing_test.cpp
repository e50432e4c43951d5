// Closing the main window (Exit, its close box) while a window it opened is still open:
// that window closes first, as its own Close would end it, and then the unsaved work is
// offered for saving exactly as without it. A "Yes" saves the file and the program ends.
#include "race_editor_harness.h"

#include "ui/graph/graph_window.h"
#include "ui/wizards/add_race_wizard.h"

#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace gallopex;
using namespace gallopex::ui;

class ClosingTest : public QObject {
    Q_OBJECT

private slots:
    void everyOpenWindowClosesFirstThenYesSaves_data();
    void everyOpenWindowClosesFirstThenYesSaves();
};

void ClosingTest::everyOpenWindowClosesFirstThenYesSaves_data() {
    QTest::addColumn<QString>("open");
    QTest::newRow("add-race wizard") << QStringLiteral("addrace");
    QTest::newRow("race editor") << QStringLiteral("editrace");
    QTest::newRow("race editor and horse wizard") << QStringLiteral("addhorse");
    QTest::newRow("graph") << QStringLiteral("graphresults");
}

void ClosingTest::everyOpenWindowClosesFirstThenYesSaves() {
    QFETCH(QString, open);
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("Evening.gxd")).toStdString();
    EditorHarness h;
    const int16_t race = h.ascot(8); // never saved: unsaved work
    h.platform.save_results.push_back({DialogOutcome::Accepted, file, ""});
    h.platform.message_answers.push_back(MessageAnswer::Yes);

    if (open == QLatin1String("addrace")) {
        h.main->select_row(1);
        h.main->choose_new(MainWindow::NEW_RACE);
        h.main->create();
    } else if (open == QLatin1String("editrace")) {
        h.open(race);
    } else if (open == QLatin1String("addhorse")) {
        h.open(race)->edithorse(3);
    } else {
        h.main->select_row(1);
        h.main->set_entry_commands(true);
        h.main->analyse();
    }
    QPointer<QWidget> child = h.main->findChild<QWidget*>(open);
    QVERIFY(child && child->isVisible());
    QVERIFY(h.model->state.window_level > 0);

    QSignalSpy closed(h.main.get(), &MainWindow::closed);
    h.main->close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!child || !child->isVisible());
    QCOMPARE(h.model->state.window_level, 0);
    QCOMPARE(h.platform.messages.back().title, std::string("Unsaved Changes"));
    QCOMPARE(h.platform.save_requests.size(), size_t(1));
    QVERIFY(QFileInfo::exists(QString::fromStdString(file)));
    QCOMPARE(h.model->state.db_file_name, file);
}

QTEST_MAIN(ClosingTest)
#include "closing_test.moc"
