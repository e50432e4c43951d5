// The race editor: opening a race, its runner boxes, selecting, amending and deleting
// runners, the ranking with its scroll bar and suggested bet, the place selectors, and how
// it closes and hands the main window back.
#include "race_editor_harness.h"
#include "window_test_main.h"

#include <QMenuBar>
#include <QPointer>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// Palette colours the assertions compare against: YELLOW is the background of a rated runner's
// score and of each plain ranking row, GREEN marks the rows of the suggested bet, and SCORE_GREY
// is behind a score box that shows no rating.
const QColor YELLOW(255, 255, 192);
const QColor GREEN(192, 255, 192);
const QColor SCORE_GREY(240, 240, 240);

// Reads only the label's Window role, so the ranking tests see a row's highlight through this
// palette colour alone.
QColor background(QLabel* label) {
    return label->palette().color(QPalette::Window);
}

} // namespace

// Qt Test runs each private slot as one test; a slot ending in _data builds a table, and the slot
// of the same name without it runs once per row, reading the columns with QFETCH or QTEST.
class RaceEditorTest : public QObject {
    Q_OBJECT

private slots:
    void opensOverTheMainWindowWithTheRace();
    void runnerBoxesShowTheirRunners();
    void topWeightShowsInTheUserUnit_data();
    void topWeightShowsInTheUserUnit();
    void menusAndShortcuts();
    void aClickSelectsOneBox();
    void doubleClickAndAmendOpenTheWizardForTheSlot();
    void deleteAsksAndClearsTheRunner_data();
    void deleteAsksAndClearsTheRunner();
    void deleteOfAnEmptySlotAsksNothing();
    void rankingOfFourteenRunnersScrolls();
    void suggestedBetIsHighlighted_data();
    void suggestedBetIsHighlighted();
    void placeSelectorsOpenForTheRunnersAndRefuseADuplicate();
    void closingWritesTheRaceBackAndResortsTheMeeting();
    void closingTheEditorCancelsItsWizard();
    void closingTheMainWindowOffersToSaveThenStoresTheOpenRace();
    void newHorseOpensTheEditorAndTheWizard();
    void editAndDoubleClickOfARaceOpenTheEditor();
};

// Opens the race the way the harness does (row selection, then Edit), then checks where the editor
// sits, which race it holds and that the main window's state moved one level up.
void RaceEditorTest::opensOverTheMainWindowWithTheRace() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    RaceEditor* editor = h.open(race);
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Add / Edit Race Information"));
    QCOMPARE(editor->size(), QSize(RaceEditor::WIDTH, RaceEditor::HEIGHT));
    QCOMPARE(editor->pos(), h.main->pos());
    // insertpos is compared with the index ascot returned, so it is the race's index in
    // model->list, not its row on screen.
    QCOMPARE(editor->insertpos(), race);
    // window_level counts the open layers: 0 for the main window alone, 1 with the editor, 2 with
    // the horse wizard on top, as the later tests assert.
    QCOMPARE(h.model->state.window_level, 1);
    QVERIFY(!h.main->entry_commands_on());

    QCOMPARE(h.in_editor<QLabel>("meetname")->text(), QStringLiteral("Ascot"));
    QCOMPARE(h.in_editor<QLabel>("meetname")->font().pixelSize(), 29);
    QCOMPARE(h.field("racetime")->text(), QStringLiteral("2:30"));
    QCOMPARE(h.field("tot_runners")->text(), QStringLiteral("8"));
    QCOMPARE(h.field("tot_runners")->maxLength(), 2);
    QCOMPARE(h.field("tw_stones")->maxLength(), 2);
    QCOMPARE(h.in_editor<QLabel>("closehint1")->text(), QStringLiteral("Close this window to"));
    QCOMPARE(h.in_editor<QLabel>("closehint2")->text(), QStringLiteral("store course data"));
    // Opening asks nothing and changes nothing.
    QVERIFY(h.platform.messages.empty());
    // 140 lb is the race's top weight before any edit; the closing test shows the same value in
    // the caption as 10st 0lb, since 10 × 14 = 140.
    QCOMPARE(h.model->list[race].details.top_weight, 140.0);
}

void RaceEditorTest::runnerBoxesShowTheirRunners() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 2, "Sea Pigeon", 312);
    h.enter_runner(race, 3, "Red Rum", 0);
    h.open(race);

    // Only the first tot_runners boxes, eight here, may be visible out of MAX_RUNNERS.
    for (int k = 1; k <= MAX_RUNNERS; ++k)
        QCOMPARE(h.box(k)->isVisible(), k <= 8);

    struct Expected {
        int slot;
        QString picture;
        QString score;
        QColor score_background;
        QString tip;
    };
    // Slot 1 holds no data, so it shows the OFF picture, no score on grey and the generic hint;
    // slot 2 is rated 312, so its score shows on yellow; slot 3 was entered with rating 0, so it
    // counts as entered (ON) yet shows no score.
    const Expected expected[] = {
        {1, RunnerBox::OFF, QString(), SCORE_GREY, QStringLiteral("Double-Click to Edit")},
        {2, RunnerBox::ON, QStringLiteral("312"), YELLOW, QStringLiteral("\"Sea Pigeon\"")},
        {3, RunnerBox::ON, QString(), SCORE_GREY, QStringLiteral("\"Red Rum\"")},
    };
    for (const Expected& e : expected) {
        RunnerBox* box = h.box(e.slot);
        QCOMPARE(box->picture_name(), e.picture);
        QCOMPARE(box->number_text(), QString::number(e.slot));
        QCOMPARE(box->score_text(), e.score);
        QCOMPARE(box->score_background(), e.score_background);
        QCOMPARE(box->toolTip(), e.tip);
        // The box's predictresult label must carry the same tooltip as the box itself, so hovering
        // over either part shows the runner's name.
        QCOMPARE(box->findChild<QLabel*>(QStringLiteral("predictresult%1").arg(e.slot))->toolTip(),
                 e.tip);
    }
    // Only the rated runner's score label is checked for a bold font.
    QVERIFY(h.box(2)->findChild<QLabel*>(QStringLiteral("predictresult2"))->font().bold());
    // The two rows of ten.
    QCOMPARE(h.box(11)->x(), h.box(1)->x());
    QVERIFY(h.box(11)->y() > h.box(1)->y() + RunnerBox::HEIGHT - 1);
    QCOMPARE(h.box(10)->y(), h.box(1)->y());
}

// metricset and poundsonly choose the unit, weight is the top weight as stored in pounds, and the
// three strings are the texts the unit fields must show.
void RaceEditorTest::topWeightShowsInTheUserUnit_data() {
    QTest::addColumn<int>("metricset");
    QTest::addColumn<int>("poundsonly");
    QTest::addColumn<double>("weight");
    QTest::addColumn<QString>("stones");
    QTest::addColumn<QString>("pounds");
    QTest::addColumn<QString>("kilograms");
    QTest::addColumn<bool>("stones_enabled");
    QTest::addColumn<bool>("metric_panel");

    // 145 lb splits as 10 st (140 lb) plus 5 lb.
    QTest::newRow("stones and pounds") << 0 << 0 << 145.0 << "10"
                                       << "5"
                                       << "" << true << false;
    // 145.6 lb shows as "145": the fraction is dropped, where rounding would have given 146.
    QTest::newRow("pounds only shows the whole pounds") << 0 << 1 << 145.6 << ""
                                                        << "145"
                                                        << "" << false << false;
    // 63.6 equals 139.92 / 2.2; the international factor 2.20462 would give about 63.47, shown as
    // 63.5, so this row holds only for the 2.2 conversion at one decimal.
    QTest::newRow("kilograms") << 1 << 0 << 139.92 << ""
                               << ""
                               << "63.6" << false << true;
}

void RaceEditorTest::topWeightShowsInTheUserUnit() {
    QFETCH(int, metricset);
    QFETCH(int, poundsonly);
    QFETCH(double, weight);
    EditorHarness h;
    // The unit settings are changed before open, so the fields are read as filled when the editor
    // opens.
    h.model->settings.metricset = static_cast<int16_t>(metricset);
    h.model->settings.poundsonly = static_cast<int16_t>(poundsonly);
    h.open(h.ascot(8, weight));
    QTEST(h.field("tw_stones")->text(), "stones");
    QTEST(h.field("tw_pounds")->text(), "pounds");
    QTEST(h.field("tw_kgs")->text(), "kilograms");
    QTEST(h.field("tw_stones")->isEnabled(), "stones_enabled");
    QTEST(h.in_editor<QWidget>("metricpic")->isVisible(), "metric_panel");
    // A disabled stones field must also show the grey base colour, not just refuse input.
    if (!h.field("tw_stones")->isEnabled())
        QCOMPARE(h.field("tw_stones")->palette().color(QPalette::Disabled, QPalette::Base),
                 QColor(224, 224, 224));
    // The pounds field stays enabled in both imperial modes, pounds-only included, and only the
    // metric mode disables it.
    QCOMPARE(h.field("tw_pounds")->isEnabled(), metricset == 0);
    // Nothing of the stones and pounds row shows beside the kilogram panel.
    if (metricset == 1) {
        auto* panel = h.in_editor<QWidget>("metricpic");
        // Any " st" or " lb" unit label in the panel's parent must be hidden or lie wholly inside
        // the panel's rectangle, so the panel covers it.
        for (QLabel* unit : panel->parentWidget()->findChildren<QLabel*>()) {
            if (unit->text() == QLatin1String(" st") || unit->text() == QLatin1String(" lb"))
                QVERIFY(!unit->isVisible() || panel->geometry().contains(unit->geometry()));
        }
    }
}

// Checks each editor action's text, shortcut and starting state; Amend and Delete start disabled
// because no box is selected on opening.
void RaceEditorTest::menusAndShortcuts() {
    EditorHarness h;
    h.open(h.ascot());
    struct Item {
        const char* name;
        QString text;
        QKeySequence key;
        bool enabled;
    };
    const Item items[] = {
        {"file_print_menu", "&Print Results", QKeySequence(Qt::CTRL | Qt::Key_P), true},
        {"file_close_menu", "&Close", QKeySequence(Qt::CTRL | Qt::Key_C), true},
        {"edit_ammend_menu", "&Ammend Selected Horse", QKeySequence(Qt::CTRL | Qt::Key_A), false},
        {"edit_delete_menu", "&Delete Selected Horse", QKeySequence(Qt::CTRL | Qt::Key_D), false},
        {"help_contents_menu", "&Contents", QKeySequence(Qt::CTRL | Qt::Key_H), true},
        {"help_about_menu", "&About", QKeySequence(Qt::CTRL | Qt::Key_B), true},
    };
    for (const Item& item : items) {
        QAction* action = h.action(item.name);
        QCOMPARE(action->text(), item.text);
        QCOMPARE(action->shortcut(), item.key);
        QCOMPARE(action->isEnabled(), item.enabled);
    }
    // The top-level menus must appear in exactly this order.
    QStringList menus;
    for (QAction* menu : h.editor()->menuBar()->actions())
        menus << menu->text();
    QCOMPARE(menus, QStringList({"&File", "&Edit", "&Help"}));

    // Help Contents asks the fake platform for help topic 1, recorded in help_topics.
    h.action("help_contents_menu")->trigger();
    QCOMPARE(h.platform.help_topics, std::vector<int>{1});
    // Print Results asks for the printer; cancelling that dialog changes nothing.
    h.action("file_print_menu")->trigger();
    QCOMPARE(h.platform.printer_dialogs, 1);
    QVERIFY(h.platform.messages.empty());
    QVERIFY(h.editor()->isVisible());
}

// Selection is one box at a time, and the Edit actions follow what the selected slot holds.
void RaceEditorTest::aClickSelectsOneBox() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 2, "Sea Pigeon", 312);
    h.open(race);

    h.click_box(1); // an empty slot: Amend adds a runner there, Delete has nothing to delete
    QCOMPARE(h.box(1)->picture_name(), RunnerBox::SELECTED);
    QVERIFY(h.action("edit_ammend_menu")->isEnabled());
    QVERIFY(!h.action("edit_delete_menu")->isEnabled());
    // selected_runner returns the selected slot number, and 0 when nothing is selected.
    QCOMPARE(h.editor()->selected_runner(), 1);

    h.click_box(2);
    // The box left behind goes back to OFF because slot 1 holds no data; a box with data returns
    // to ON, as after the deselect below.
    QCOMPARE(h.box(1)->picture_name(), RunnerBox::OFF);
    QCOMPARE(h.box(2)->picture_name(), RunnerBox::SELECTED);
    QVERIFY(h.action("edit_ammend_menu")->isEnabled());
    QVERIFY(h.action("edit_delete_menu")->isEnabled());

    // runners_deselect clears the selection without a click and must disable both Edit actions.
    h.editor()->runners_deselect();
    QCOMPARE(h.box(2)->picture_name(), RunnerBox::ON);
    QVERIFY(!h.action("edit_ammend_menu")->isEnabled());
    QVERIFY(!h.action("edit_delete_menu")->isEnabled());
    QCOMPARE(h.editor()->selected_runner(), 0);
}

void RaceEditorTest::doubleClickAndAmendOpenTheWizardForTheSlot() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 2, "Sea Pigeon", 312);
    h.open(race);

    // double_click_box sends a single click before the double click, as a real mouse does, so the
    // slot is selected when the wizard opens.
    h.double_click_box(2);
    QPointer<HorseWizard> wizard = h.wizard();
    QVERIFY(wizard);
    // horsepos is the runner's slot and insertpos the race, the same index the editor holds.
    QCOMPARE(wizard->horsepos(), 2);
    QCOMPARE(wizard->insertpos(), race);
    QCOMPARE(h.model->state.window_level, 2);
    QCOMPARE(h.wizard_box("horseno")->text(), QStringLiteral("2"));
    QCOMPARE(h.wizard_box("horsename")->text(), QStringLiteral("Sea Pigeon"));
    // The wizard's heading joins the meeting name and race time with " @ ".
    QCOMPARE(h.in_wizard<QLabel>("meetname")->text(), QStringLiteral("Ascot @ 2:30"));
    QCOMPARE(wizard->tot_runners_text(), std::string("8"));
    // The wizard shows the race's top weight as whole pounds, 140 here.
    QCOMPARE(wizard->tw_label_text(), std::string("140"));

    // While the wizard is open the boxes take no clicks and nothing opens a second wizard.
    h.click_box(5);
    // Box 5 keeps the OFF picture, so the click while the wizard is open selected nothing.
    QCOMPARE(h.box(5)->picture_name(), RunnerBox::OFF);
    h.double_click_box(5);
    // Even a direct edithorse call must leave the first wizard in place with its slot unchanged.
    h.editor()->edithorse(5);
    QCOMPARE(h.wizard(), wizard.data());
    QCOMPARE(wizard->horsepos(), 2);

    QTest::mouseClick(h.button("cancelbut"), Qt::LeftButton);
    // QTRY_VERIFY spins the event loop until the QPointer clears, so the wizard may be destroyed
    // after the click returns.
    QTRY_VERIFY(!wizard);
    QCOMPARE(h.model->state.window_level, 1);

    // Amend on an empty slot opens the wizard for it, with empty boxes.
    h.click_box(4);
    h.action("edit_ammend_menu")->trigger();
    QVERIFY(h.wizard());
    QCOMPARE(h.wizard()->horsepos(), 4);
    QCOMPARE(h.wizard_box("horseno")->text(), QStringLiteral("4"));
    // An empty slot's stored name is "<No Name>", and the wizard shows it as it stands, while the
    // form boxes stay empty.
    QCOMPARE(h.wizard_box("horsename")->text(), QStringLiteral("<No Name>"));
    QCOMPARE(h.form_box(1)->text(), QString());
}

// Each row names how the delete is asked for and the answer the fake platform gives to the
// question.
void RaceEditorTest::deleteAsksAndClearsTheRunner_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    QTest::newRow("menu, yes") << "menu" << true;
    QTest::newRow("menu, no") << "menu" << false;
    QTest::newRow("Delete key") << "delete" << true;
    QTest::newRow("Backspace key") << "backspace" << true;
}

void RaceEditorTest::deleteAsksAndClearsTheRunner() {
    QFETCH(QString, how);
    QFETCH(bool, yes);
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 1, "Sea Pigeon", 250);
    h.enter_runner(race, 3, "Red Rum", 300);
    // Records horse 3 as the winner, to check below that deleting it keeps that record.
    h.model->list[race].actuals.place[1] = 3;
    h.open(race);
    h.click_box(3);
    // message_answers queues the reply the fake platform returns to the next question.
    h.platform.message_answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
    if (how == QLatin1String("menu"))
        h.action("edit_delete_menu")->trigger();
    else
        QTest::keyClick(h.box(3),
                        how == QLatin1String("delete") ? Qt::Key_Delete : Qt::Key_Backspace);

    // Menu, Delete key and Backspace key must each raise exactly one question.
    QCOMPARE(h.platform.messages.size(), size_t(1));
    const Message& question = h.last_message();
    QCOMPARE(question.text, std::string("Delete the data for horse 3,\nAre you sure?"));
    QCOMPARE(question.title, std::string("Delete Horse Data"));
    QCOMPARE(question.icon, MessageIcon::Exclamation);
    QCOMPARE(question.buttons, MessageButtons::YesNo);

    const Runner& runner = h.model->list[race].runners[3];
    if (yes) {
        // A cleared runner gets the empty-slot name and zero weight and rating, but keeps horseno
        // equal to its slot, 3.
        QCOMPARE(runner.name, std::string("<No Name>"));
        QCOMPARE(runner.weight, 0.0);
        QCOMPARE(runner.rating, 0);
        QCOMPARE(runner.horseno, 3);
        QCOMPARE(h.box(3)->picture_name(), RunnerBox::OFF);
        // With horse 3 cleared, horse 1 at 250 is the only rated runner, so it tops the ranking
        // and row 2 is empty.
        QCOMPARE(h.hresult(1)->text(), QStringLiteral("Horse 1 (250)"));
        QCOMPARE(h.hresult(2)->text(), QString());
        QVERIFY(!h.action("edit_delete_menu")->isEnabled());
        // The result is the user's record of the race: a deleted runner keeps its place.
        QCOMPARE(h.model->list[race].actuals.place[1], 3);
    } else {
        QCOMPARE(runner.name, std::string("Red Rum"));
        QCOMPARE(runner.rating, 300);
        QCOMPARE(h.box(3)->picture_name(), RunnerBox::SELECTED);
        // After No, horse 3 at 300 still ranks above horse 1 at 250 and its box stays selected.
        QCOMPARE(h.hresult(1)->text(), QStringLiteral("Horse 3 (300)"));
    }
}

// Delete with nothing selected, or with an empty slot selected, must ask nothing, whether called
// directly or sent as a key.
void RaceEditorTest::deleteOfAnEmptySlotAsksNothing() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.open(race);
    h.editor()->delete_selected_horse(); // nothing selected
    h.click_box(2);                      // a slot without data
    h.editor()->delete_selected_horse();
    QTest::keyClick(h.box(2), Qt::Key_Delete);
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(h.model->list[race].runners[2].name, std::string("<No Name>"));
}

// Fourteen runners rated 110 to 240 by slot, more than the eleven ranking rows can show.
void RaceEditorTest::rankingOfFourteenRunnersScrolls() {
    EditorHarness h;
    const int16_t race = h.ascot(14);
    for (int16_t k = 1; k <= 14; ++k)
        h.enter_runner(race, k, "Horse", static_cast<int16_t>(100 + 10 * k));
    h.open(race);

    for (int r = 1; r <= 11; ++r) {
        QCOMPARE(h.hnumber(r)->text(), QString::number(r));
        // Row r shows rank r, which is horse 15 − r: row 1 is horse 14 at 240 and row 11 is horse
        // 4 at 140.
        QCOMPARE(h.hresult(r)->text(),
                 QStringLiteral("Horse %1 (%2)").arg(15 - r).arg(100 + 10 * (15 - r)));
        QVERIFY(h.hnumber(r)->font().bold());
        QVERIFY(h.hnumber(r)->alignment() & Qt::AlignRight);
    }
    QVERIFY(h.scroller1()->isEnabled());
    QCOMPARE(h.scroller1()->minimum(), 1);
    // The range is 1 to 4 because 14 ranked runners minus 11 rows leaves 3 more top positions: 14
    // − 11 + 1 = 4.
    QCOMPARE(h.scroller1()->maximum(), 4);
    QCOMPARE(h.scroller1()->value(), 1);

    // Scrolling stores the top rank in prediction_top and shifts the rows: row 1 becomes rank 4
    // and row 11 rank 14, horse 1 at 110.
    h.scroller1()->setValue(4);
    QCOMPARE(h.model->state.prediction_top, 4);
    QCOMPARE(h.hnumber(1)->text(), QStringLiteral("4"));
    QCOMPARE(h.hnumber(11)->text(), QStringLiteral("14"));
    QCOMPARE(h.hresult(11)->text(), QStringLiteral("Horse 1 (110)"));
    // At scroll 4 no rank 1 or 2 row is on screen, so every row keeps the plain yellow.
    for (int r = 1; r <= 11; ++r)
        QCOMPARE(background(h.hresult(r)), YELLOW);

    // A runner stored again rebuilds the ranking from the top.
    h.editor()->pmenu_rebuild();
    QCOMPARE(h.scroller1()->value(), 1);
    QCOMPARE(h.hnumber(1)->text(), QStringLiteral("1"));
}

// The leader is rated 245; at 144 the second is 101 behind and the bet is four points on horse 1
// alone, while at 145 the gap is exactly 100 and the bet splits into two points on each of the two
// leaders.
void RaceEditorTest::suggestedBetIsHighlighted_data() {
    QTest::addColumn<int>("second_rating");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<bool>("row1_green");
    QTest::addColumn<bool>("row2_green");
    QTest::addColumn<QString>("tip");

    const QString four = QStringLiteral("Suggested Bet: 4 point win on horse 1");
    const QString two =
        QStringLiteral("Suggested Bet: 2 point win on horse 1 and a 2 point win on horse 2");
    QTest::newRow("ahead by 101: four points") << 144 << 1 << true << false << four;
    QTest::newRow("ahead by 100: two points") << 145 << 1 << true << true << two;
    // At scroll 2 row 1 shows rank 2, horse 2, so it is green only when horse 2 is part of the
    // two-point bet; with the four-point bet nothing green remains on screen.
    QTest::newRow("two points scrolled by one") << 145 << 2 << true << false << two;
    QTest::newRow("four points scrolled away") << 144 << 2 << false << false << QString();
}

void RaceEditorTest::suggestedBetIsHighlighted() {
    QFETCH(int, second_rating);
    QFETCH(int, scroll);
    QFETCH(bool, row1_green);
    QFETCH(bool, row2_green);
    QFETCH(QString, tip);
    EditorHarness h;
    const int16_t race = h.ascot(12);
    h.enter_runner(race, 1, "Leader", 245);
    h.enter_runner(race, 2, "Second", static_cast<int16_t>(second_rating));
    // The other ten runners are rated 53 to 62, far below both leaders.
    for (int16_t k = 3; k <= 12; ++k)
        h.enter_runner(race, k, "Field", static_cast<int16_t>(50 + k));
    h.open(race);
    h.scroller1()->setValue(scroll);

    QCOMPARE(background(h.hresult(1)) == GREEN, row1_green);
    QCOMPARE(background(h.hresult(2)) == GREEN, row2_green);
    QCOMPARE(h.hresult(1)->toolTip(), row1_green ? tip : QString());
    QCOMPARE(h.hresult(2)->toolTip(), row2_green ? tip : QString());
    // Rows 3 to 11 never show a bet rank at either scroll value, so they stay yellow.
    for (int r = 3; r <= 11; ++r)
        QCOMPARE(background(h.hresult(r)), YELLOW);
}

// The place selectors list every slot and refuse a horse already given another place.
void RaceEditorTest::placeSelectorsOpenForTheRunnersAndRefuseADuplicate() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 3, "Red Rum", 300);
    h.open(race);

    QCOMPARE(h.in_editor<QLabel>("actuallab1")->text(), QStringLiteral("1st"));
    QCOMPARE(h.in_editor<QLabel>("actuallab4")->text(), QStringLiteral("4th"));
    for (int k = 1; k <= 4; ++k) {
        // With 8 runners only three places count, so the fourth selector is disabled and left with
        // no current item.
        QCOMPARE(h.place(k)->isEnabled(), k <= 3); // 8 runners: three places count
        // Nine items: "<Select Horse>" at index 0, then one per slot, so item k is horse k, named
        // or not.
        QCOMPARE(h.place(k)->count(), 9);
        QCOMPARE(h.place(k)->itemText(0), QStringLiteral("<Select Horse>"));
        QCOMPARE(h.place(k)->itemText(3), QStringLiteral("Horse 3 (Red Rum)"));
        QCOMPARE(h.place(k)->itemText(4), QStringLiteral("Horse 4 (<No Name>)"));
    }
    QCOMPARE(h.place(1)->currentIndex(), 0);
    QCOMPARE(h.place(4)->currentIndex(), -1);

    // setCurrentIndex does not emit activated, the user-only signal, so the test emits it itself
    // to act as the user's choice.
    h.place(1)->setCurrentIndex(3);
    emit h.place(1)->activated(3);
    QCOMPARE(h.model->list[race].actuals.place[1], 3);
    QVERIFY(h.platform.messages.empty());

    h.place(2)->setCurrentIndex(3);
    emit h.place(2)->activated(3);
    // Giving horse 3 second place after first is refused with one message, the selector returns to
    // "<Select Horse>", place[2] stays 0 and place[1] keeps 3.
    QCOMPARE(h.platform.messages.size(), size_t(1));
    const Message& refusal = h.last_message();
    QCOMPARE(refusal.text, std::string("You have already specified that this horse came 1st.\n"
                                       "Please check and re-enter."));
    QCOMPARE(refusal.title, std::string("Actual Results Error"));
    QCOMPARE(refusal.icon, MessageIcon::Exclamation);
    QCOMPARE(h.place(2)->currentIndex(), 0);
    QCOMPARE(h.place(2)->currentText(), QStringLiteral("<Select Horse>"));
    QCOMPARE(h.model->list[race].actuals.place[2], 0);
    QCOMPARE(h.model->list[race].actuals.place[1], 3);

    h.place(2)->setCurrentIndex(5);
    emit h.place(2)->activated(5);
    QCOMPARE(h.model->list[race].actuals.place[2], 5);
}

// Two meetings with three races, the 2:30 at Ascot being edited; after closing, the asserts find
// Ascot's 3:00 at index 2, the edited race at 3 and York's race at 5.
void RaceEditorTest::closingWritesTheRaceBackAndResortsTheMeeting() {
    EditorHarness h;
    h.add_meeting("Ascot");
    const int16_t first = h.add_race("Ascot", "2:30", 12);
    h.add_race("Ascot", "3:00", 10);
    h.add_meeting("York");
    h.add_race("York", "1:15", 9);
    h.enter_runner(first, 4, "Kept", 200);
    RaceEditor* editor = h.open(first);
    QPointer<RaceEditor> watch = editor;

    // A dot typed in a time is shown as a colon.
    h.type(h.field("racetime"), QStringLiteral("4.15"));
    QCOMPARE(h.field("racetime")->text(), QStringLiteral("4:15"));
    h.type(h.field("tot_runners"), QStringLiteral("8")); // never left: not accepted
    h.action("file_close_menu")->trigger();
    QTRY_VERIFY(!watch);

    QCOMPARE(h.model->list[2].details.racetime, std::string("3:00"));
    const Position& moved = h.model->list[3];
    QCOMPARE(moved.details.racetime, std::string("4:15"));
    QCOMPARE(moved.details.tot_runners, 12);
    QCOMPARE(moved.details.meetname, std::string("Ascot"));
    // The caption is rebuilt from the stored details: 12 runners, since the typed 8 was never
    // accepted, and the 140 lb top weight as 10st 0lb.
    QCOMPARE(moved.entry.caption, std::string("4:15 (Runners: 12 - Top Weight: 10st 0lb)"));
    QCOMPARE(moved.entry.datecreate, std::string("5 Jan, 2003"));
    // The runner entered in slot 4 must travel with its race to the new index.
    QCOMPARE(moved.runners[4].name, std::string("Kept")); // the runners moved with the race
    QCOMPARE(h.model->list[5].details.racetime, std::string("1:15")); // another meeting
    QCOMPARE(h.model->state.window_level, 0);
    QVERIFY(h.main->entry_commands_on());
    // QTRY_COMPARE waits because activation of the main window may arrive through the event loop
    // after the close.
    QTRY_COMPARE(QApplication::activeWindow(), h.main.get()); // the keyboard is back
    QVERIFY(h.platform.messages.empty());
}

// Closing the editor with a wizard open cancels the wizard, yet still stores the race's own edited
// details.
void RaceEditorTest::closingTheEditorCancelsItsWizard() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    QPointer<RaceEditor> editor = h.open(race);
    h.type(h.field("racetime"), QStringLiteral("3:45"));
    editor->edithorse(2);
    QPointer<HorseWizard> wizard = h.wizard();
    h.set_text("horsename", QStringLiteral("Not Stored"));
    editor->close();
    QTRY_VERIFY(!editor);
    QTRY_VERIFY(!wizard);
    // The name typed in the wizard is dropped, as with the wizard's Cancel.
    QCOMPARE(h.model->list[race].runners[2].name, std::string("<No Name>"));
    QCOMPARE(h.model->list[race].details.racetime, std::string("3:45"));
    QCOMPARE(h.model->state.window_level, 0);
    QVERIFY(h.main->entry_commands_on());
}

// Closing the main window closes the editor and its wizard too, emitting closed once.
void RaceEditorTest::closingTheMainWindowOffersToSaveThenStoresTheOpenRace() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 1, "Rated", 200);
    QPointer<RaceEditor> editor = h.open(race);
    h.type(h.field("racetime"), QStringLiteral("3:45"));
    // Three extra pounds make the top weight 143 lb (10st 3lb), which raises the Warning message
    // counted below.
    h.type(h.field("tw_pounds"), QStringLiteral("3")); // would warn at a normal close
    editor->edithorse(2);
    QPointer<HorseWizard> wizard = h.wizard();
    QSignalSpy closed(h.main.get(), &MainWindow::closed);
    h.main->close();
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(!editor);
    QTRY_VERIFY(!wizard);
    // The unsaved work was offered for saving first (the fake answers No); then the editor
    // closed as it does by hand: the race's details reached the model (with the top-weight
    // warning), the open horse wizard ended as its Cancel does.
    QCOMPARE(h.platform.messages.size(), size_t(2));
    QCOMPARE(h.platform.messages[0].title, std::string("Unsaved Changes"));
    QCOMPARE(h.platform.messages[1].title, std::string("Warning"));
    QCOMPARE(h.model->list[race].details.racetime, std::string("3:45"));
    QCOMPARE(h.model->list[race].details.top_weight, 143.0);
    QCOMPARE(h.model->list[race].runners[2].name, std::string("<No Name>"));
    // help_quits counts the fake platform's requests to close help; closing the main window sends
    // exactly one.
    QCOMPARE(h.platform.help_quits, 1);
}

// New Horse opens the editor and at once a wizard on its first step for no slot yet (horsepos 0),
// with empty boxes and new_horse_mode set.
void RaceEditorTest::newHorseOpensTheEditorAndTheWizard() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.main->select_row(race);
    h.main->choose_new(MainWindow::NEW_HORSE);
    h.main->create();
    QVERIFY(h.editor());
    QCOMPARE(h.editor()->insertpos(), race);
    QVERIFY(h.wizard());
    QCOMPARE(h.wizard()->horsepos(), 0);
    QCOMPARE(h.wizard()->position(), 1);
    QCOMPARE(h.wizard_box("horseno")->text(), QString());
    QCOMPARE(h.wizard_box("horsename")->text(), QString());
    QCOMPARE(h.model->state.window_level, 2);
    QCOMPARE(h.model->state.new_horse_mode, 1);
    QVERIFY(!h.main->entry_commands_on());
    // The main window stays free to scroll but creates nothing.
    h.main->create();
    QCOMPARE(h.main->findChildren<RaceEditor*>().size(), 1);
}

// Opening, closing and reopening the same race, the second time by double-clicking the race's
// caption in the entries panel.
void RaceEditorTest::editAndDoubleClickOfARaceOpenTheEditor() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    QPointer<RaceEditor> editor = h.open(race);
    QVERIFY(editor);
    editor->close();
    QTRY_VERIFY(!editor);
    QCOMPARE(h.model->state.window_level, 0);

    QLabel* caption = h.main->panel()->caption_label(race);
    // A click comes before the double click, as a real mouse sends them.
    QTest::mouseClick(caption, Qt::LeftButton);
    QTest::mouseDClick(caption, Qt::LeftButton);
    QVERIFY(h.editor());
    QCOMPARE(h.editor()->insertpos(), race);
    QCOMPARE(h.model->state.window_level, 1);
}

WINDOW_TEST_MAIN(RaceEditorTest)
#include "race_editor_test.moc"
