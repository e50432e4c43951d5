// A name the user typed shows as typed in every window, even one that looks like markup:
// a meeting "<i>Ascot</i>" is never shown in italics, nor a horse "<b>Arkle</b>" in bold.
#include "race_editor_harness.h"
#include "window_test_main.h"

#include "ui/graph/graph_panel.h"
#include "ui/graph/graph_window.h"
#include "ui/wizards/add_race_wizard.h"

#include <QPointer>
#include <QTextDocument>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

const std::string MEETING = "<i>Ascot</i>";
const std::string HORSE = "<b>Arkle</b>";

// The text a label shows.
QString shown(const QLabel* label) {
    if (label->textFormat() == Qt::PlainText ||
        (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The text a tool tip shows.
QString shown_tip(const QString& tip) {
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace

class MarkupNamesTest : public QObject {
    Q_OBJECT

private slots:
    void namesShowAsTypedInEveryWindow();
};

void MarkupNamesTest::namesShowAsTypedInEveryWindow() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.model->list[1].entry.caption = MEETING;
    h.model->list[1].details.meetname = MEETING;
    h.model->list[race].details.meetname = MEETING;
    h.enter_runner(race, 1, HORSE, 200);
    h.model->list[race].actuals.place[1] = 1;
    h.main->menu_redraw();

    // The main window's list.
    QCOMPARE(shown(h.main->panel()->caption_label(1)), QString::fromStdString(MEETING));

    // The add-race wizard.
    h.main->select_row(1);
    h.main->choose_new(MainWindow::NEW_RACE);
    h.main->create();
    QPointer<AddRaceWizard> addrace = h.main->findChild<AddRaceWizard*>();
    QVERIFY(addrace);
    QCOMPARE(shown(addrace->findChild<QLabel*>("meetname")), QString::fromStdString(MEETING));
    addrace->cancel();
    QTRY_VERIFY(!addrace);

    // The race editor: its heading, and the runner's box.
    h.open(race);
    QCOMPARE(shown(h.in_editor<QLabel>("meetname")), QString::fromStdString(MEETING));
    QCOMPARE(shown_tip(h.box(1)->toolTip()), QString::fromStdString("\"" + HORSE + "\""));

    // The horse wizard.
    h.editor()->edithorse(1);
    QVERIFY(h.wizard());
    QCOMPARE(shown(h.in_wizard<QLabel>("meetname")), QString::fromStdString(MEETING + " @ 2:30"));
    h.wizard()->cancel();
    h.action("file_close_menu")->trigger();
    QTRY_VERIFY(!h.editor());

    // The graph: its heading, and the winner's cell.
    h.main->select_row(1);
    h.main->set_entry_commands(true);
    h.main->analyse();
    auto* graph = h.main->findChild<GraphWindow*>();
    QVERIFY(graph);
    QCOMPARE(shown(graph->findChild<QLabel*>("meetname")), QString::fromStdString(MEETING));
    QCOMPARE(shown_tip(graph->panel()->gwinlab(1)->toolTip()),
             QString::fromStdString("Horse 1 - " + HORSE));
    graph->close();
}

WINDOW_TEST_MAIN(MarkupNamesTest)
#include "markup_names_test.moc"
