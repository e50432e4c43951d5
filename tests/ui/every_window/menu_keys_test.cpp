// Every shortcut of a window's menus acts whatever control has the keyboard: a text box
// does not keep Ctrl+C, Ctrl+A or Ctrl+X for copying, selecting or cutting when an item of
// the window's menus holds the key. Keys that no menu item holds still edit the box.
#include "race_editor_harness.h"
#include "window_test_main.h"

#include "ui/graph/graph_window.h"
#include "ui/main/name_field.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// The enabled items of `window`'s menus that have a shortcut.
QList<QAction*> menu_items_with_keys(QMainWindow* window) {
    QList<QAction*> found;
    QList<QAction*> waiting = window->menuBar()->actions();
    while (!waiting.isEmpty()) {
        QAction* action = waiting.takeFirst();
        if (action->menu())
            waiting += action->menu()->actions();
        else if (action->isEnabled() && !action->shortcut().isEmpty())
            found << action;
    }
    return found;
}

// What a text box shows, to see that a key left it alone.
struct BoxState {
    QString text;
    QString selected;
    bool operator==(const BoxState&) const = default;
};
QLineEdit* line_of(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}
BoxState state_of(QWidget* box) {
    QLineEdit* line = line_of(box);
    return line ? BoxState{line->text(), line->selectedText()} : BoxState{};
}

// Presses the key of each enabled menu item of `window` with the keyboard in `box`. Each
// key must reach its item and leave the box as it was. The items' own work is switched
// off, so that each is only counted.
void press_each_menu_key(QMainWindow* window, QWidget* box) {
    const QList<QAction*> items = menu_items_with_keys(window);
    QVERIFY(!items.isEmpty());
    for (QAction* item : items) {
        QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
        QSignalSpy triggered(item, &QAction::triggered);
        box->setFocus(Qt::OtherFocusReason);
        if (QLineEdit* line = line_of(box))
            line->setSelection(0, 1);
        const BoxState before = state_of(box);
        QTest::keySequence(box, item->shortcut());
        const QString where =
            QStringLiteral("%1 in %2").arg(item->shortcut().toString(), box->objectName());
        QVERIFY2(triggered.count() == 1, qPrintable(where + " did not act"));
        QVERIFY2(state_of(box) == before, qPrintable(where + " changed the box"));
    }
}

} // namespace

class MenuKeysTest : public QObject {
    Q_OBJECT

private slots:
    void raceEditorKeysActOverItsBoxes_data();
    void raceEditorKeysActOverItsBoxes();
    void ctrlCClosesAnEditorJustOpened();
    void ctrlAAmendsTheSelectedHorseFromATextBox();
    void mainWindowKeysActOverTheNameField();
    void graphKeysActOverItsControls();
    void keysNoMenuHoldsStillEditTheBox();
};

void MenuKeysTest::raceEditorKeysActOverItsBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("metricset");
    for (const char* box : {"racetime", "tot_runners", "tw_stones", "tw_pounds"})
        QTest::newRow(box) << QString::fromLatin1(box) << 0;
    QTest::newRow("tw_kgs") << QStringLiteral("tw_kgs") << 1;
}

void MenuKeysTest::raceEditorKeysActOverItsBoxes() {
    QFETCH(QString, box);
    QFETCH(int, metricset);
    EditorHarness h;
    h.model->settings.metricset = static_cast<int16_t>(metricset);
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 2, "Sea Pigeon", 312);
    RaceEditor* editor = h.open(race);
    QVERIFY(editor);
    h.click_box(2); // Amend and Delete on
    press_each_menu_key(editor, h.field(box.toLatin1().constData()));
}

void MenuKeysTest::ctrlCClosesAnEditorJustOpened() {
    EditorHarness h;
    QPointer<RaceEditor> editor = h.open(h.ascot(8));
    QVERIFY(editor);
    // A race editor opens with the keyboard in the race time box.
    QCOMPARE(editor->focusWidget(), h.field("racetime"));
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(editor->focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_C));
    h.settle();
    QVERIFY(!editor);
    QCOMPARE(h.model->state.window_level, 0);
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

void MenuKeysTest::ctrlAAmendsTheSelectedHorseFromATextBox() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 3, "Red Rum", 205);
    h.open(race);
    h.click_box(3);
    FieldBox* runners = h.field("tot_runners");
    runners->setFocus(Qt::MouseFocusReason);
    QTest::keySequence(runners, QKeySequence(Qt::CTRL | Qt::Key_A));
    QVERIFY(h.wizard());
    QCOMPARE(h.wizard_box("horseno")->text(), QStringLiteral("3"));
    QCOMPARE(h.wizard_box("horsename")->text(), QStringLiteral("Red Rum"));
    QCOMPARE(runners->selectedText(), QString());
    h.wizard()->cancel();
}

void MenuKeysTest::mainWindowKeysActOverTheNameField() {
    EditorHarness h;
    h.main->choose_new(MainWindow::NEW_MEETING);
    h.main->create();
    NameField* field = h.main->name_field();
    QVERIFY(field->isVisible());
    QVERIFY(field->hasFocus());
    // Save Database As, with the keyboard in the name field: the save dialog, not the
    // field's text selected.
    field->lineEdit()->deselect();
    QTest::keySequence(field, QKeySequence(Qt::CTRL | Qt::Key_A));
    QCOMPARE(h.platform.save_requests.size(), size_t{1});
    QCOMPARE(field->lineEdit()->selectedText(), QString());

    press_each_menu_key(h.main.get(), field);
}

void MenuKeysTest::graphKeysActOverItsControls() {
    EditorHarness h;
    h.ascot(8);
    QTest::mouseClick(h.main->panel()->caption_label(1), Qt::LeftButton);
    h.main->findChild<QAction*>(QStringLiteral("graph_actual_menu"))->trigger();
    auto* graph = h.main->findChild<GraphWindow*>();
    QVERIFY(graph);
    activate(graph);
    press_each_menu_key(graph, h.find<QCheckBox>(graph, QStringLiteral("show_second")));
}

void MenuKeysTest::keysNoMenuHoldsStillEditTheBox() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.open(race);
    FieldBox* time = h.field("racetime");
    time->setFocus(Qt::OtherFocusReason);
    // Ctrl+A is Amend, switched off while no runner box is selected: the box selects all.
    QVERIFY(!h.action("edit_ammend_menu")->isEnabled());
    time->deselect();
    QTest::keySequence(time, QKeySequence(Qt::CTRL | Qt::Key_A));
    QCOMPARE(time->selectedText(), QStringLiteral("2:30"));
    QVERIFY(!h.wizard());
    // Ctrl+Insert, Paste and Undo belong to no menu: Ctrl+Insert still copies.
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(time, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2:30"));
    QGuiApplication::clipboard()->setText(QStringLiteral("4:15"));
    QTest::keySequence(time, QKeySequence::Paste);
    QCOMPARE(time->text(), QStringLiteral("4:15"));
    QTest::keySequence(time, QKeySequence::Undo);
    QCOMPARE(time->text(), QStringLiteral("2:30"));
    QVERIFY(h.editor()->isVisible());
}

WINDOW_TEST_MAIN(MenuKeysTest)
#include "menu_keys_test.moc"
