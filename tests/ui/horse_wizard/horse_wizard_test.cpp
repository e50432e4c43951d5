// The horse wizard: its steps and their checks, the form boxes, the top-weight tick box,
// Finish with its slot decision, rating and refresh of the race editor, and Cancel.
#include "own_caption.h"
#include "race_editor_harness.h"
#include "window_test_main.h"

#include <QPointer>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// Ascot at 2:30 with 10 runners and a top weight of 150 lb (10 st 10 lb), open in the
// race editor.
int16_t open_race(EditorHarness& h, int metricset = 0, int poundsonly = 0) {
    // The units are set before the race is created and opened, so the editor and the wizard it
    // opens are built under them.
    h.model->settings.metricset = static_cast<int16_t>(metricset);
    h.model->settings.poundsonly = static_cast<int16_t>(poundsonly);
    const int16_t race = h.ascot(10, 150);
    h.open(race);
    return race;
}

// slot selects the runner that the wizard edits; the tests pass 0 to start with empty boxes. The
// wizard is activated so that the focusWidget and hasFocus checks see real keyboard focus.
HorseWizard* open_wizard(EditorHarness& h, int16_t slot) {
    h.editor()->edithorse(slot);
    HorseWizard* wizard = h.wizard();
    EditorHarness::activate(wizard);
    return wizard;
}

// Sets "box=text" pairs in the wizard.
void fill(EditorHarness& h, const QStringList& values) {
    // A pair is split at its first '=', and everything after it becomes the text, so "horseno="
    // empties the box. The name is converted to Latin-1 because the harness looks boxes up by
    // object name.
    for (const QString& pair : values) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        h.set_text(name.toLatin1().constData(), pair.section(QLatin1Char('='), 1));
    }
}

// Values every step accepts, for the unit settings.
QStringList valid_step(int step, int metricset, int poundsonly) {
    // Step 4 gives the same weight under every unit setting where it can: 60 kg, 140 lb, or 10 st
    // 0 lb, which is 140 lb. All three are below the 150 lb top weight set by open_race.
    switch (step) {
    case 1:
        return {"horseno=2", "horsename=Sea Pigeon"};
    case 2:
        return {"hform1=1"};
    case 3:
        return {"horseage=5"};
    case 4:
        if (metricset == 1)
            return {"tw_kgs=60"};
        if (poundsonly == 1)
            return {"tw_pounds=140"};
        return {"tw_stones=10", "tw_pounds=0"};
    // Step 5 and anything beyond it use the betting position 1.
    default:
        return {"sp=1"};
    }
}

// Starts from the wizard's current step, so it can be called again part way through a walk. It
// does nothing when step is at or below the current step.
void walk_to(EditorHarness& h, int step, int metricset = 0, int poundsonly = 0) {
    for (int s = h.wizard()->position(); s < step; ++s) {
        fill(h, valid_step(s, metricset, poundsonly));
        h.next();
    }
}

// An empty box never counts as fully selected, so rows whose focused box is empty expect selected
// to be false.
bool whole_text_selected(QLineEdit* box) {
    return !box->text().isEmpty() && box->selectedText() == box->text();
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the test slot of the
// same name without the suffix.
class HorseWizardTest : public QObject {
    Q_OBJECT

private slots:
    void stepsShowTheirPanelCaptionAndButtons();
    void stepChecks_data();
    void stepChecks();
    void acceptedValues_data();
    void acceptedValues();
    void stepFourArrangesTheBoxesForTheUnit_data();
    void stepFourArrangesTheBoxesForTheUnit();
    void enterKeys();
    void formBoxesMoveTheFocusOn();
    void formbackKeepsTheTypedCount();
    void topWeightTick_data();
    void topWeightTick();
    void helpPopUpsAndSounds_data();
    void helpPopUpsAndSounds();
    void finishRatesTheRunnerAndRefreshesTheEditor();
    void editingFillsTheBoxesFromTheRunner_data();
    void editingFillsTheBoxesFromTheRunner();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void newHorseOverwritesWithoutAQuestion();
    void aCancelledNewHorseLeavesItsModeToTheNextFinish_data();
    void aCancelledNewHorseLeavesItsModeToTheNextFinish();
    void cancelStoresNothing();
};

// Walks steps 1 to 5, checking the title, which step picture is visible, whether Back is enabled
// and the Next button's label on each step.
void HorseWizardTest::stepsShowTheirPanelCaptionAndButtons() {
    EditorHarness h;
    open_race(h);
    HorseWizard* wizard = open_wizard(h, 0);
    QCOMPARE(h.in_wizard<QLabel>("Label1")->text(), QStringLiteral("Add / Edit Horse"));
    QCOMPARE(h.in_wizard<QLabel>("Label2")->text(),
             QStringLiteral("This wizard will allow you to add and edit a horse's details, in "
                            "this race..."));
    QVERIFY(h.in_wizard<QLabel>("jockeypic")->isVisible());
    QCOMPARE(h.button("ctxthelpbut")->toolTip(),
             QStringLiteral("Where do I find this Information in my Newspaper?"));
    expect_own_caption(*wizard, false);

    for (int step = 1; step <= 5; ++step) {
        QCOMPARE(wizard->position(), step);
        QCOMPARE(wizard->windowTitle(),
                 QStringLiteral("Add / Edit Horse (Step %1 of 5)").arg(step));
        for (int panel = 1; panel <= 5; ++panel)
            QCOMPARE(h.in_wizard<QWidget>(QStringLiteral("steppic%1").arg(panel).toLatin1())
                         ->isVisible(),
                     panel == step);
        QCOMPARE(h.button("backbut")->isEnabled(), step > 1);
        QCOMPARE(h.button("nextbut")->text(),
                 step < 5 ? QStringLiteral("Next ->") : QStringLiteral("Finish"));
        // The walk stops at step 5, because pressing Next there would Finish and close the wizard.
        if (step < 5)
            walk_to(h, step + 1);
    }
    // Back is free and the boxes keep their texts.
    h.back();
    // Two Backs from step 5 land on step 3. The age "5" typed there by walk_to is still shown, and
    // no message appears, so Back runs no checks.
    h.back();
    QCOMPARE(wizard->position(), 3);
    QCOMPARE(h.wizard_box("horseage")->text(), QStringLiteral("5"));
    QVERIFY(h.platform.messages.empty());
}

// Each row types bad values on one step and gives the refusal text, the box that must receive
// focus, and whether that box's whole text must be selected.
void HorseWizardTest::stepChecks_data() {
    QTest::addColumn<int>("metricset");
    QTest::addColumn<int>("poundsonly");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("selected");

    const QString more_than_0 =
        QStringLiteral("Please make sure that the Weight Carried value is more than 0.");
    const QString over_top =
        QStringLiteral("Please make sure that the Weight Carried value is no more than the Top "
                       "Weight.");
    // Rows whose focused box is left empty pass false for selected, since an empty box cannot be
    // fully selected.
    auto row = [](const char* name, int metricset, int poundsonly, int step, QStringList typed,
                  const QString& message, const char* focus, bool selected) {
        QTest::newRow(name) << metricset << poundsonly << step << typed << message
                            << QString::fromLatin1(focus) << selected;
    };
    row("no horse number", 0, 0, 1, {"horseno="}, "You must enter the Horse Number.", "horseno",
        false);
    row("horse number 0", 0, 0, 1, {"horseno=0"}, "The Horse Number must be more than 0.",
        "horseno", true);
    row("horse number 11 of 10", 0, 0, 1, {"horseno=11"},
        "The Horse Number must be no more than the Number of Runners Declared.", "horseno", true);
    // The refusal comes even though box 2 holds a result, so at least the first form box must be
    // filled.
    row("no form", 0, 0, 2, {"hform1=", "hform2=3"}, "You must enter at least 1 Form Result.",
        "hform1", false);
    row("no age", 0, 0, 3, {"horseage="}, "You must enter the Age of the Horse.", "horseage",
        false);
    row("age 1", 0, 0, 3, {"horseage=1"}, "The minimum Horse Age is 2 years old.", "horseage",
        true);
    row("no weight", 0, 0, 4, {"tw_stones=", "tw_pounds="}, "You must enter the Weight Carried.",
        "tw_stones", false);
    // 9 st 15 lb is refused for its pounds even though it is only 141 lb, well under the top
    // weight.
    row("15 pounds with stones", 0, 0, 4, {"tw_stones=9", "tw_pounds=15"},
        "There are only 14 pounds in a stone!", "tw_pounds", true);
    row("0 stones", 0, 0, 4, {"tw_stones=0", "tw_pounds=5"}, more_than_0, "tw_stones", true);
    row("0 pounds alone", 0, 0, 4, {"tw_stones=", "tw_pounds=0"}, more_than_0, "tw_pounds", true);
    // 10 st 11 lb is 151 lb, 1 lb over the 150 lb top weight. The stones box gets focus, while the
    // pounds-alone row below puts it on tw_pounds.
    row("over the top weight", 0, 0, 4, {"tw_stones=10", "tw_pounds=11"}, over_top, "tw_stones",
        true);
    row("pounds alone over the top weight", 0, 0, 4, {"tw_stones=", "tw_pounds=151"}, over_top,
        "tw_pounds", true);
    row("no weight, pounds only", 0, 1, 4, {"tw_pounds="}, "You must enter the Weight Carried.",
        "tw_pounds", false);
    row("over the top weight, pounds only", 0, 1, 4, {"tw_pounds=151"}, over_top, "tw_pounds",
        true);
    row("no weight, metric", 1, 0, 4, {"tw_kgs="}, "You must enter a Weight Carried.", "tw_kgs",
        false);
    // A typed ".5" is refused with the same message as a weight of 0.
    row("half a kilogram", 1, 0, 4, {"tw_kgs=.5"}, more_than_0, "tw_kgs", true);
    // 150 lb is 68.2 kg to one decimal.
    row("over the top weight, metric", 1, 0, 4, {"tw_kgs=68.3"}, over_top, "tw_kgs", true);
    row("no position", 0, 0, 5, {"sp="}, "You must enter the Position in Betting of this horse.",
        "sp", false);
    row("position 0", 0, 0, 5, {"sp=0"}, "The Position in Betting must be more than 0.", "sp",
        true);
    row("position 11 of 10", 0, 0, 5, {"sp=11"},
        "The Position in Betting must be no more than the Number of Runners Declared.", "sp", true);
}

// Each bad row must produce exactly one "Wizard Error" Ok box and leave the wizard on the same
// step with the named box focused. Slot 2 must still carry no weight afterwards; that is the slot
// the valid step-1 number 2 would write to.
void HorseWizardTest::stepChecks() {
    QFETCH(int, metricset);
    QFETCH(int, poundsonly);
    QFETCH(int, step);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, selected);
    EditorHarness h;
    const int16_t race = open_race(h, metricset, poundsonly);
    HorseWizard* wizard = open_wizard(h, 0);
    // The earlier steps are passed with valid values, so the only refusal comes from the row's own
    // step.
    walk_to(h, step, metricset, poundsonly);
    QVERIFY(h.platform.messages.empty());

    fill(h, typed);
    h.next();
    QCOMPARE(h.platform.messages.size(), size_t(1));
    const Message& refusal = h.last_message();
    QCOMPARE(QString::fromStdString(refusal.text), message);
    QCOMPARE(refusal.title, std::string("Wizard Error"));
    QCOMPARE(refusal.icon, MessageIcon::Exclamation);
    QCOMPARE(refusal.buttons, MessageButtons::Ok);
    QCOMPARE(wizard->position(), step);
    auto* box = h.wizard_box(focus.toLatin1().constData());
    QCOMPARE(wizard->focusWidget(), box);
    if (selected)
        QVERIFY(whole_text_selected(box));
    // Nothing reached the race.
    QCOMPARE(h.model->list[race].runners[2].weight, 0.0);
}

// Each row types values on one step that must pass. The listed boxes are then read after moving
// on, to see how the wizard shows what was typed.
void HorseWizardTest::acceptedValues_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("shown");
    // The number passes, and the box keeps "7a" as typed.
    QTest::newRow("7a passes as 7") << 1 << QStringList{"horseno=7a"} << QStringList{"horseno=7a"};
    QTest::newRow("the name defaults")
        << 1 << QStringList{"horseno=7", "horsename="} << QStringList{"horsename=<No Name>"};
    // 9 st 14 lb is 9 * 14 + 14 = 140 lb and is shown as 10 st 0 lb.
    QTest::newRow("14 pounds carry into a stone") << 4 << QStringList{"tw_stones=9", "tw_pounds=14"}
                                                  << QStringList{"tw_stones=10", "tw_pounds=0"};
    // 10 st 10 lb is 150 lb, equal to the top weight, and passes.
    QTest::newRow("exactly the top weight") << 4 << QStringList{"tw_stones=10", "tw_pounds=10"}
                                            << QStringList{"tw_stones=10", "tw_pounds=10"};
    // A pounds value with no stones passes and is left as typed.
    QTest::newRow("pounds alone") << 4 << QStringList{"tw_stones=", "tw_pounds=15"}
                                  << QStringList{"tw_stones=", "tw_pounds=15"};
    QTest::newRow("last runner in the betting")
        << 5 << QStringList{"sp=10"} << QStringList{"sp=10"};
}

// Step 5 cannot be read back from the boxes, because Finish closes the wizard, so that row checks
// the stored runner instead.
void HorseWizardTest::acceptedValues() {
    QFETCH(int, step);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    EditorHarness h;
    open_race(h);
    HorseWizard* wizard = open_wizard(h, 0);
    walk_to(h, step);
    fill(h, typed);
    if (step == 5) {
        // Finish: the runner is stored.
        h.next();
        QVERIFY(h.platform.messages.empty());
        // Race entry 2, slot 2, matches the horse number 2 that walk_to typed on step 1.
        QCOMPARE(h.model->list[2].runners[2].betting_pos, 10);
        return;
    }
    h.next();
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(wizard->position(), step + 1);
    for (const QString& pair : shown) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(h.wizard_box(name.toLatin1().constData())->text(),
                 pair.section(QLatin1Char('='), 1));
    }
}

void HorseWizardTest::stepFourArrangesTheBoxesForTheUnit_data() {
    QTest::addColumn<int>("metricset");
    QTest::addColumn<int>("poundsonly");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("stones");
    QTest::addColumn<bool>("pounds");
    QTest::addColumn<bool>("metric_panel");
    QTest::newRow("stones and pounds") << 0 << 0 << "tw_stones" << true << true << false;
    QTest::newRow("pounds only") << 0 << 1 << "tw_pounds" << false << true << false;
    QTest::newRow("kilograms") << 1 << 0 << "tw_kgs" << false << false << true;
}

// Each unit setting must focus its first weight box, enable only that unit's boxes and show the
// metric panel only for kilograms. The last two checks fix the disabled and active base colours of
// the stones box.
void HorseWizardTest::stepFourArrangesTheBoxesForTheUnit() {
    QFETCH(int, metricset);
    QFETCH(int, poundsonly);
    QFETCH(QString, focus);
    EditorHarness h;
    open_race(h, metricset, poundsonly);
    HorseWizard* wizard = open_wizard(h, 0);
    walk_to(h, 4, metricset, poundsonly);
    // The focus check comes straight after the walk, so it is the focus set as step 4 opens.
    QCOMPARE(wizard->focusWidget(), h.wizard_box(focus.toLatin1().constData()));
    QTEST(h.wizard_box("tw_stones")->isEnabled(), "stones");
    QTEST(h.wizard_box("tw_pounds")->isEnabled(), "pounds");
    QTEST(h.in_wizard<QWidget>("metricpic")->isVisible(), "metric_panel");
    QCOMPARE(h.wizard_box("tw_stones")->palette().color(QPalette::Disabled, QPalette::Base),
             QColor(224, 224, 224));
    QCOMPARE(h.wizard_box("tw_stones")->palette().color(QPalette::Active, QPalette::Base),
             QColor(255, 255, 192));
}

void HorseWizardTest::enterKeys() {
    EditorHarness h;
    open_race(h);
    HorseWizard* wizard = open_wizard(h, 0);
    FieldBox* number = h.wizard_box("horseno");
    FieldBox* name = h.wizard_box("horsename");
    QVERIFY(number->hasFocus());
    QTest::keyClicks(number, QStringLiteral("3"));
    name->setText(QStringLiteral("Arkle"));
    // Return in the number box moves to the name box and selects its text rather than moving to
    // the next step.
    QTest::keyClick(number, Qt::Key_Return);
    QVERIFY(name->hasFocus());
    QCOMPARE(name->selectedText(), QStringLiteral("Arkle"));
    // Enter in the name box, the last box of step 1, moves to step 2.
    QTest::keyClick(name, Qt::Key_Enter);
    QCOMPARE(wizard->position(), 2);

    // Enter in a form box moves on as a typed result does, then goes to the next step.
    QTest::keyClicks(h.form_box(1), QStringLiteral("2"));
    // Return in the second form box, with only box 1 typed, still moves to step 3 and counts one
    // typed result.
    QTest::keyClick(h.form_box(2), Qt::Key_Return);
    QCOMPARE(wizard->position(), 3);
    QCOMPARE(wizard->entries(), 1);

    QTest::keyClicks(h.wizard_box("horseage"), QStringLiteral("6"));
    QTest::keyClick(h.wizard_box("horseage"), Qt::Key_Return);
    QCOMPARE(wizard->position(), 4);
    FieldBox* stones = h.wizard_box("tw_stones");
    QVERIFY(stones->hasFocus());
    // Return in the stones box moves to the pounds box and keeps the "9" typed there.
    QTest::keyClicks(stones, QStringLiteral("9"));
    QTest::keyClick(stones, Qt::Key_Return);
    QVERIFY(h.wizard_box("tw_pounds")->hasFocus());
    QCOMPARE(stones->text(), QStringLiteral("9"));
    QTest::keyClicks(h.wizard_box("tw_pounds"), QStringLiteral("4"));
    QTest::keyClick(h.wizard_box("tw_pounds"), Qt::Key_Return);
    QCOMPARE(wizard->position(), 5);
    QTest::keyClicks(h.wizard_box("sp"), QStringLiteral("2"));
    QPointer<HorseWizard> watch = wizard;
    // Return in the betting box is Finish. The wizard deletes itself, so the QPointer turns null,
    // and QTRY_VERIFY waits for that.
    QTest::keyClick(h.wizard_box("sp"), Qt::Key_Return);
    QTRY_VERIFY(!watch);
    // The runner lands in slot 3 because "3" was typed as its number. The weight is 9 st 4 lb,
    // which is 9 * 14 + 4 = 130 lb.
    QCOMPARE(h.model->list[2].runners[3].name, std::string("Arkle"));
    QCOMPARE(h.model->list[2].runners[3].weight, 130.0);
}

// Typing a result moves focus to the next form box, and after box 6 focus goes to the Next button.
void HorseWizardTest::formBoxesMoveTheFocusOn() {
    EditorHarness h;
    open_race(h);
    HorseWizard* wizard = open_wizard(h, 0);
    walk_to(h, 2);
    QVERIFY(h.form_box(1)->hasFocus());
    QTest::keyClicks(h.form_box(1), QStringLiteral("1"));
    QVERIFY(h.form_box(2)->hasFocus());
    QTest::keyClicks(h.form_box(2), QStringLiteral("2"));
    QVERIFY(h.form_box(3)->hasFocus());
    QCOMPARE(h.form_box(1)->text(), QStringLiteral("1"));
    QCOMPARE(h.form_box(2)->text(), QStringLiteral("2"));

    // "." and Backspace stay in the box.
    QTest::keyClick(h.form_box(3), Qt::Key_Period);
    // Period and Backspace are not results, so they leave focus in box 3.
    QVERIFY(h.form_box(3)->hasFocus());
    QTest::keyClick(h.form_box(3), Qt::Key_Backspace);
    QVERIFY(h.form_box(3)->hasFocus());
    QCOMPARE(h.form_box(3)->text(), QString());

    // A box entered again has its text selected, so a key replaces the result.
    h.form_box(4)->setText(QStringLiteral("9"));
    // The "F" moves focus on to box 4. That box already held "9", so its text is selected and the
    // following "P" replaces it.
    QTest::keyClicks(h.form_box(3), QStringLiteral("F"));
    QVERIFY(h.form_box(4)->hasFocus());
    QCOMPARE(h.form_box(4)->selectedText(), QStringLiteral("9"));
    QTest::keyClicks(h.form_box(4), QStringLiteral("P"));
    QCOMPARE(h.form_box(4)->text(), QStringLiteral("P"));
    QTest::keyClicks(h.form_box(5), QStringLiteral("0"));
    QTest::keyClicks(h.form_box(6), QStringLiteral("U"));
    QVERIFY(h.button("nextbut")->hasFocus());
    QCOMPARE(wizard->position(), 2);
    QTest::keyClick(h.button("nextbut"), Qt::Key_Return);
    QCOMPARE(wizard->position(), 3);
    // Six boxes were typed into, so six results are counted.
    QCOMPARE(wizard->entries(), 6);
}

// Three typed results fill all six boxes by repeating them, while the count of typed results stays
// 3.
void HorseWizardTest::formbackKeepsTheTypedCount() {
    EditorHarness h;
    open_race(h);
    HorseWizard* wizard = open_wizard(h, 0);
    walk_to(h, 2);
    h.type_form({"3", "F", "1"});
    h.next();
    QCOMPARE(wizard->entries(), 3);
    QStringList boxes;
    for (int k = 1; k <= 6; ++k)
        boxes << h.form_box(k)->text();
    QCOMPARE(boxes, QStringList({"3", "F", "1", "3", "F", "1"}));

    h.back();
    // Coming back from step 3 gives formback 1, and the following Next keeps the typed count at 3
    // instead of counting the six filled boxes.
    QCOMPARE(wizard->formback(), 1);
    h.next();
    QCOMPARE(wizard->entries(), 3); // six boxes are filled, but three were typed

    h.back();
    h.form_box(5)->setText(QStringLiteral("2"));
    // Changing a form box by hand resets formback to 0, and Next then counts all six boxes.
    QCOMPARE(wizard->formback(), 0);
    h.next();
    QCOMPARE(wizard->entries(), 6);
}

// Each row sets the race's top weight in pounds and the units, and gives what the ticked box fills
// in. For example, 150 lb = 10 st 10 lb, 126 lb = 9 st 0 lb, and 140 lb / 2.2 = 63.6 kg.
void HorseWizardTest::topWeightTick_data() {
    QTest::addColumn<int>("metricset");
    QTest::addColumn<int>("poundsonly");
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("stones");
    QTest::addColumn<QString>("pounds");
    QTest::addColumn<QString>("kilograms");
    // What the user typed in the race editor's top-weight boxes before opening the wizard.
    QTest::addColumn<QStringList>("typed");
    // An empty list types nothing into the race editor, so the race's own top weight is used.
    const QStringList untouched;
    QTest::newRow("150 lb") << 0 << 0 << 150.0 << "10"
                            << "10"
                            << "" << untouched;
    QTest::newRow("126 lb") << 0 << 0 << 126.0 << "9"
                            << "0"
                            << "" << untouched;
    // 133 / 14 = 9.5 stones is cut to the two characters "9.", with 133 - 126 = 7 pounds.
    QTest::newRow("133 lb cut to two characters") << 0 << 0 << 133.0 << "9."
                                                  << "7"
                                                  << "" << untouched;
    QTest::newRow("pounds only") << 0 << 1 << 150.0 << ""
                                 << "150"
                                 << "" << untouched;
    QTest::newRow("kilograms") << 1 << 0 << 140.0 << ""
                               << ""
                               << "63.6" << untouched;
    // A race entered in kilograms shows its whole pounds in the race editor: the tick
    // fills what the editor shows, and that passes.
    QTest::newRow("pounds only, a race entered as 60.5 kg") << 0 << 1 << 60.5 * 2.2 << ""
                                                            << "133"
                                                            << "" << untouched;
    // 63.6 * 2.2 = 139.92 lb, which is shown as 10 st 0 lb.
    QTest::newRow("stones and pounds, a race entered as 63.6 kg") << 0 << 0 << 63.6 * 2.2 << "10"
                                                                  << "0"
                                                                  << "" << untouched;
    // 133 lb / 2.2 = 60.45, shown to one decimal as 60.5.
    QTest::newRow("kilograms, a race entered as 9 st 7 lb") << 1 << 0 << 133.0 << ""
                                                            << ""
                                                            << "60.5" << untouched;
    // Half pounds typed in the race editor: the tick fills them, and that passes too.
    QTest::newRow("pounds only, 132.5 lb typed in the race editor")
        << 0 << 1 << 150.0 << ""
        << "132.5"
        << "" << QStringList{"tw_pounds=132.5"};
    // Here the race's top weight is 150 lb, but the tick fills from what was typed in the editor's
    // boxes.
    QTest::newRow("stones and pounds, 9 st 7.5 lb typed in the race editor")
        << 0 << 0 << 150.0 << "9."
        << "8"
        << "" << QStringList{"tw_stones=9", "tw_pounds=7.5"};
}

// Anything typed into the race editor goes in before the wizard opens, so the tick sees the
// editor's boxes as typed. Unticking then empties all three weight boxes.
void HorseWizardTest::topWeightTick() {
    QFETCH(int, metricset);
    QFETCH(int, poundsonly);
    QFETCH(double, top);
    EditorHarness h;
    h.model->settings.metricset = static_cast<int16_t>(metricset);
    h.model->settings.poundsonly = static_cast<int16_t>(poundsonly);
    // The units are set before ascot and open, as open_race does.
    h.open(h.ascot(10, top));
    QFETCH(QStringList, typed);
    for (const QString& pair : typed) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        h.type(h.field(name.toLatin1().constData()), pair.section(QLatin1Char('='), 1));
    }
    HorseWizard* wizard = open_wizard(h, 0);
    walk_to(h, 4, metricset, poundsonly);
    auto* tick = h.in_wizard<QCheckBox>("tw_check");
    QCOMPARE(tick->text(), QStringLiteral("Top Weight"));
    QVERIFY(!tick->isChecked());
    QTest::mouseClick(tick, Qt::LeftButton);
    QTEST(h.wizard_box("tw_stones")->text(), "stones");
    QTEST(h.wizard_box("tw_pounds")->text(), "pounds");
    QTEST(h.wizard_box("tw_kgs")->text(), "kilograms");

    // The top weight passes the weight check.
    h.next();
    // The ticked weight must pass step 4's check with no message, whatever the unit.
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(wizard->position(), 5);
    h.back();
    // A second click on the tick clears the boxes.
    QTest::mouseClick(tick, Qt::LeftButton);
    QCOMPARE(h.wizard_box("tw_stones")->text(), QString());
    QCOMPARE(h.wizard_box("tw_pounds")->text(), QString());
    QCOMPARE(h.wizard_box("tw_kgs")->text(), QString());
}

void HorseWizardTest::helpPopUpsAndSounds_data() {
    QTest::addColumn<int>("soundon");
    QTest::newRow("sounds on") << 1;
    QTest::newRow("sounds off") << 0;
}

// Presses the help button on each of the five steps. The help pop-ups are checked with sound on
// and off, and the sound files only with sound on.
void HorseWizardTest::helpPopUpsAndSounds() {
    QFETCH(int, soundon);
    EditorHarness h;
    h.model->settings.soundon = static_cast<int16_t>(soundon);
    h.platform.data_folder_path = "/opt/gallopex";
    // The sound files below pair these variants with steps 2 to 5 in order: form2, age1, weight1,
    // posbet2.
    h.platform.variants = {2, 1, 1, 2};
    open_race(h);
    open_wizard(h, 0);
    // Step 1 adds no sound, since the list has four files for five help presses.
    QVERIFY(h.platform.sounds.empty()); // nothing plays as the window opens
    for (int step = 1; step <= 5; ++step) {
        walk_to(h, step);
        QTest::mouseClick(h.button("ctxthelpbut"), Qt::LeftButton);
    }
    // Steps 1 to 5 show the help pop-ups 12 to 16, one per press.
    QCOMPARE(h.platform.help_popups, std::vector<int>({12, 13, 14, 15, 16}));
    if (soundon == 1) {
        QCOMPARE(h.platform.sounds,
                 std::vector<std::string>(
                     {"/opt/gallopex/sound/form2.wav", "/opt/gallopex/sound/age1.wav",
                      "/opt/gallopex/sound/weight1.wav", "/opt/gallopex/sound/posbet2.wav"}));
    } else {
        QVERIFY(h.platform.sounds.empty());
    }
}

void HorseWizardTest::finishRatesTheRunnerAndRefreshesTheEditor() {
    EditorHarness h;
    const int16_t race = open_race(h);
    open_wizard(h, 0);
    // A five-year-old with the single result 1, 140 lb under a 150 lb top weight,
    // favourite, horse 2 of 10: 262; no bonus for a single typed result.
    h.fill_and_finish("2", "Sea Pigeon", {"1"}, "5", "10", "0", "1");
    // Finish closes the wizard, and QTRY_VERIFY waits for it to go.
    QTRY_VERIFY(!h.wizard());
    const Runner& runner = h.model->list[race].runners[2];
    QCOMPARE(runner.horseno, 2);
    QCOMPARE(runner.name, std::string("Sea Pigeon"));
    // Slot 0 of the form is not written here, and the single result 1 fills slots 1 to 6.
    QCOMPARE(runner.form, (std::array<int16_t, 7>{0, 1, 1, 1, 1, 1, 1}));
    QCOMPARE(runner.weight, 140.0);
    QCOMPARE(runner.age, 5);
    QCOMPARE(runner.betting_pos, 1);
    QCOMPARE(runner.rating, 262);

    QCOMPARE(h.model->state.window_level, 1);
    QCOMPARE(h.box(2)->picture_name(), RunnerBox::ON);
    QCOMPARE(h.box(2)->score_text(), QStringLiteral("262"));
    QCOMPARE(h.box(2)->toolTip(), QStringLiteral("\"Sea Pigeon\""));
    QCOMPARE(h.hresult(1)->text(), QStringLiteral("Horse 2 (262)"));
    QCOMPARE(h.hresult(1)->toolTip(), QStringLiteral("Suggested Bet: 4 point win on horse 2"));
    QCOMPARE(h.place(1)->itemText(2), QStringLiteral("Horse 2 (Sea Pigeon)"));
    QVERIFY(h.action("edit_ammend_menu")->isEnabled());
    QVERIFY(h.action("edit_delete_menu")->isEnabled());
    QVERIFY(h.box(2)->accepting());

    // Finished again unchanged, the six stored results count as typed: the bonus applies.
    h.double_click_box(2);
    // Double-clicking runner 2's box reopens the wizard, filled from the stored runner, and five
    // Next presses Finish it unchanged.
    QVERIFY(h.wizard());
    for (int step = 1; step <= 5; ++step)
        h.next();
    QTRY_VERIFY(!h.wizard());
    QVERIFY(h.platform.messages.empty());
    // The box shows SELECTED after this second Finish, where the first Finish left it ON.
    QCOMPARE(h.model->list[race].runners[2].rating, 337);
    QCOMPARE(h.box(2)->picture_name(), RunnerBox::SELECTED);
    QCOMPARE(h.box(2)->score_text(), QStringLiteral("337"));
}

// Each row stores a weight in pounds and lists how the editing wizard shows it. For example, 145
// lb = 10 st 5 lb, 145.6 lb shows as 145 in pounds only, and 139.92 / 2.2 = 63.6 kg.
void HorseWizardTest::editingFillsTheBoxesFromTheRunner_data() {
    QTest::addColumn<int>("metricset");
    QTest::addColumn<int>("poundsonly");
    QTest::addColumn<double>("weight");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("stones and pounds")
        << 0 << 0 << 145.0 << QStringList{"tw_stones=10", "tw_pounds=5", "tw_kgs="};
    QTest::newRow("pounds only") << 0 << 1 << 145.6
                                 << QStringList{"tw_stones=", "tw_pounds=145", "tw_kgs="};
    // A weight of 0 leaves every weight box empty.
    QTest::newRow("kilograms") << 1 << 0 << 139.92
                               << QStringList{"tw_stones=", "tw_pounds=", "tw_kgs=63.6"};
    QTest::newRow("no weight yet")
        << 0 << 0 << 0.0 << QStringList{"tw_stones=", "tw_pounds=", "tw_kgs="};
}

// Stores a runner in slot 4 by hand and checks that opening the wizard on that slot fills each box
// from the runner.
void HorseWizardTest::editingFillsTheBoxesFromTheRunner() {
    QFETCH(int, metricset);
    QFETCH(int, poundsonly);
    QFETCH(double, weight);
    QFETCH(QStringList, shown);
    EditorHarness h;
    const int16_t race = open_race(h, metricset, poundsonly);
    Runner& runner = h.model->list[race].runners[4];
    runner.name = "";
    // The stored -1 is shown as "0" and 12 as "12", while the trailing zeros leave boxes 4 to 6
    // empty.
    runner.form = {0, 3, -1, 12, 0, 0, 0};
    runner.weight = weight;
    runner.age = 7;
    runner.betting_pos = 0;
    open_wizard(h, 4);
    QCOMPARE(h.wizard_box("horseno")->text(), QStringLiteral("4"));
    QCOMPARE(h.wizard_box("horsename")->text(), QStringLiteral("<No Name>"));
    QStringList form;
    for (int k = 1; k <= 6; ++k)
        form << h.form_box(k)->text();
    QCOMPARE(form, QStringList({"3", "0", "12", "", "", ""}));
    QCOMPARE(h.wizard_box("horseage")->text(), QStringLiteral("7"));
    // A betting position of 0 leaves the box empty.
    QCOMPARE(h.wizard_box("sp")->text(), QString());
    for (const QString& pair : shown) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(h.wizard_box(name.toLatin1().constData())->text(),
                 pair.section(QLatin1Char('='), 1));
    }
    QVERIFY(!h.in_wizard<QCheckBox>("tw_check")->isChecked());
    // With a number filled in, step 1 starts at the name.
    QCOMPARE(h.wizard()->focusWidget(), h.wizard_box("horsename"));
}

void HorseWizardTest::overwriteQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Runner 4 is given the number 6, which already holds "Six". Finish must ask before overwriting,
// and each answer then either moves the runner or stores nothing.
void HorseWizardTest::overwriteQuestion() {
    QFETCH(bool, yes);
    EditorHarness h;
    const int16_t race = open_race(h);
    h.enter_runner(race, 4, "Four", 200, 140);
    h.enter_runner(race, 6, "Six", 150, 135);
    h.editor()->show_runner_boxes();
    h.editor()->pmenu_rebuild();
    h.double_click_box(4);
    QPointer<HorseWizard> wizard = h.wizard();
    QVERIFY(wizard);
    h.set_text("horseno", QStringLiteral("6"));
    // The answers are given out in order: the first goes to the overwrite question, the Yes after
    // it to the question about clearing horse 4.
    h.platform.message_answers = {yes ? MessageAnswer::Yes : MessageAnswer::No, MessageAnswer::Yes};
    for (int step = 1; step <= 5; ++step)
        h.next();

    const Message& question = h.platform.messages.at(0);
    QCOMPARE(question.text,
             std::string("This will overwrite the data for horse 6,\nAre you sure?"));
    QCOMPARE(question.title, std::string("Overwrite Data"));
    QCOMPARE(question.icon, MessageIcon::Exclamation);
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    const auto& runners = h.model->list[race].runners;
    if (yes) {
        // After Yes the runner moves to 6 with a fresh rating, slot 4 is cleared to "<No Name>"
        // with no weight, and box 4 is switched OFF.
        QCOMPARE(h.platform.messages.at(1).text,
                 std::string("Delete the data for horse 4,\nAre you sure?"));
        QTRY_VERIFY(!wizard);
        QCOMPARE(runners[4].name, std::string("<No Name>"));
        QCOMPARE(runners[4].weight, 0.0);
        QCOMPARE(runners[6].name, std::string("Four"));
        QCOMPARE(runners[6].horseno, 6);
        QCOMPARE(runners[6].weight, 140.0);
        QVERIFY(runners[6].rating > 0);
        QCOMPARE(h.box(6)->picture_name(), RunnerBox::SELECTED);
        QCOMPARE(h.box(4)->picture_name(), RunnerBox::OFF);
        QCOMPARE(h.hresult(2)->text(), QString());
        QCOMPARE(h.model->state.window_level, 1);
    } else {
        // After No, exactly one message was shown, the wizard stays open past step 5 with window
        // level 2, and neither runner changes.
        QCOMPARE(h.platform.messages.size(), size_t(1));
        QVERIFY(wizard);
        QVERIFY(wizard->position() > 5);
        QCOMPARE(runners[4].name, std::string("Four"));
        QCOMPARE(runners[6].name, std::string("Six"));
        QCOMPARE(runners[6].rating, 150);
        QCOMPARE(h.model->state.window_level, 2);
        // Pressing Finish again asks again.
        h.platform.message_answers = {MessageAnswer::No};
        // A second Finish asks again, so a refused overwrite is not remembered.
        h.next();
        QCOMPARE(h.platform.messages.size(), size_t(2));
        QCOMPARE(h.platform.messages.back().title, std::string("Overwrite Data"));
    }
}

// With New Horse mode on, Finish on the taken number 3 replaces "Old" without any question and
// then turns the mode off.
void HorseWizardTest::newHorseOverwritesWithoutAQuestion() {
    EditorHarness h;
    const int16_t race = h.ascot(10, 150);
    h.enter_runner(race, 3, "Old", 200);
    h.main->select_row(race);
    h.main->choose_new(MainWindow::NEW_HORSE);
    h.main->create();
    QCOMPARE(h.model->state.new_horse_mode, 1);
    h.fill_and_finish("3", "New", {"1", "2"}, "4", "9", "7", "2");
    QTRY_VERIFY(!h.wizard());
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(h.model->list[race].runners[3].name, std::string("New"));
    // 9 st 7 lb is 9 * 14 + 7 = 133 lb.
    QCOMPARE(h.model->list[race].runners[3].weight, 133.0);
    QCOMPARE(h.model->state.new_horse_mode, 0);
    QCOMPARE(h.model->state.window_level, 1);
    QCOMPARE(h.box(3)->picture_name(), RunnerBox::ON);
}

void HorseWizardTest::aCancelledNewHorseLeavesItsModeToTheNextFinish_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("a runner moved to another number") << 6;
    QTest::newRow("a runner kept at its number") << 4;
}

// The first editing Finish after Cancel stores the runner at the typed number without a question
// and leaves runner 4's weight in place. The second edit, moving to 8 and answering No, must ask
// and store nothing in slot 8.
void HorseWizardTest::aCancelledNewHorseLeavesItsModeToTheNextFinish() {
    // New Horse stands until a Finish uses it: Cancel leaves it, so the next Finish takes
    // the typed number as New Horse does, asking nothing and clearing nothing. After that
    // Finish a runner moved to another number asks again.
    QFETCH(int, number);
    EditorHarness h;
    const int16_t race = h.ascot(10, 150);
    h.enter_runner(race, 4, "Four", 200, 140);
    h.enter_runner(race, 6, "Six", 150, 135);
    h.main->select_row(race);
    h.main->choose_new(MainWindow::NEW_HORSE);
    h.main->create();
    QCOMPARE(h.model->state.new_horse_mode, 1);
    QTest::mouseClick(h.button("cancelbut"), Qt::LeftButton);
    QTRY_VERIFY(!h.wizard());
    // Cancel leaves new_horse_mode at 1.
    QCOMPARE(h.model->state.new_horse_mode, 1);

    h.double_click_box(4);
    h.set_text("horseno", QString::number(number));
    h.set_text("horsename", QStringLiteral("Moved"));
    for (int step = 1; step <= 5; ++step)
        h.next();
    QTRY_VERIFY(!h.wizard());
    QVERIFY(h.platform.messages.empty());
    const auto& runners = h.model->list[race].runners;
    QCOMPARE(runners[number].name, std::string("Moved"));
    QCOMPARE(runners[number].weight, 140.0);
    QCOMPARE(runners[4].weight, 140.0); // runner 4 is not cleared
    // When the number stays at 4 the box shows SELECTED, and when it moves to 6 that box shows ON.
    QCOMPARE(h.box(number)->picture_name(), number == 4 ? RunnerBox::SELECTED : RunnerBox::ON);
    QCOMPARE(h.model->state.new_horse_mode, 0);

    h.double_click_box(number);
    h.set_text("horseno", QStringLiteral("8"));
    // A single No is queued, so exactly one question is expected.
    h.platform.message_answers = {MessageAnswer::No};
    for (int step = 1; step <= 5; ++step)
        h.next();
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.last_message().title, std::string("Overwrite Data"));
    QVERIFY(h.wizard());
    QCOMPARE(runners[8].weight, 0.0);
}

// The name typed on step 1 and the form result set on step 2 must both be dropped by Cancel.
// Runner 5 keeps its name and its rating of 220, the window level returns to 1 and its box takes
// input again.
void HorseWizardTest::cancelStoresNothing() {
    EditorHarness h;
    const int16_t race = open_race(h);
    h.enter_runner(race, 5, "Five", 220);
    h.double_click_box(5);
    QPointer<HorseWizard> wizard = h.wizard();
    h.set_text("horsename", QStringLiteral("Changed"));
    h.next();
    h.form_box(1)->setText(QStringLiteral("9"));
    h.next();
    QTest::mouseClick(h.button("cancelbut"), Qt::LeftButton);
    QTRY_VERIFY(!wizard);
    QCOMPARE(h.model->list[race].runners[5].name, std::string("Five"));
    QCOMPARE(h.model->list[race].runners[5].rating, 220);
    QCOMPARE(h.model->state.window_level, 1);
    QVERIFY(h.box(5)->accepting());
    // The Escape key is Cancel too.
    h.double_click_box(5);
    // A fresh QPointer is taken, because the first wizard has already been deleted.
    wizard = h.wizard();
    // Escape sent to the wizard window closes it as Cancel does, and the window level again
    // returns to 1.
    QTest::keyClick(wizard, Qt::Key_Escape);
    QTRY_VERIFY(!wizard);
    QCOMPARE(h.model->state.window_level, 1);
}

WINDOW_TEST_MAIN(HorseWizardTest)
#include "horse_wizard_test.moc"
