// The add-race wizard: its steps and buttons, every check with its message, focus and
// selection, the weight units, Finish with the insertion and sort under the meeting,
// Cancel, the full list, the commentary and the tutorial pointer.
#include "window_test_main.h"
#include "wizard_harness.h"

#include "model/text.h"
#include "own_caption.h"

#include <QApplication>
#include <QSignalSpy>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// Builds the message expected for every refused step: the exclamation icon, the "Wizard Error"
// title and a lone Ok button, so cases differ only in text.
Message wizard_error(const std::string& text) {
    return {MessageIcon::Exclamation, "Wizard Error", text, MessageButtons::Ok};
}

// Shared by the stones-and-pounds, pounds-only and metric checks, where a weight read as zero or
// less is refused with this text.
const char* const MORE_THAN_0 = "Please make sure that the Top Weight value is more than 0.";

// A harness with one meeting "Ascot" and its wizard open on step `step`, the earlier steps
// filled with 2:30 and 12 runners.
void open_on_step(WizardHarness& h, int step) {
    // The meeting is row 1, so a finished race lands at list[2] and next_free starts at 2, which
    // many tests below rely on.
    h.add_meeting("Ascot");
    h.open_from_row(1);
    // Steps 2 and 3 each pass the earlier steps with valid values through Next; a step above 3
    // acts as 3, and Finish is never clicked here.
    if (step >= 2) {
        h.type("racetime", QStringLiteral("2:30"));
        h.next();
    }
    if (step >= 3) {
        h.type("tot_runners", QStringLiteral("12"));
        h.next();
    }
}

// isVisibleTo looks only at the parent chain up to the window, so hidden step panels drop out even
// though the window itself may not be shown; labels with empty text are skipped.
QStringList visible_label_texts(QWidget* window) {
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisibleTo(window) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

} // namespace

// Each private slot is one Qt Test function; a slot ending in _data fills the rows that the slot
// of the same name without the suffix reads with QFETCH, once per row.
class AddRaceWizardTest : public QObject {
    Q_OBJECT

private slots:
    void opensForTheMeetingOfTheSelection_data();
    void opensForTheMeetingOfTheSelection();
    void windowTextsAndFrame();
    void aLongMeetingNameIsShortenedOnlyOnScreen();
    void stepsCaptionsAndButtons();
    void raceTimeChecks_data();
    void raceTimeChecks();
    void raceTimeDotsBecomeColonsWithTheCaretAtTheEnd();
    void runnersChecks_data();
    void runnersChecks();
    void stonesAndPoundsChecks_data();
    void stonesAndPoundsChecks();
    void poundsOnlyEntry_data();
    void poundsOnlyEntry();
    void metricEntry_data();
    void metricEntry();
    void enterKeyMovesOn();
    void backKeepsTheTypedValues();
    void finishInsertsTheRaceInTimeOrder_data();
    void finishInsertsTheRaceInTimeOrder();
    void finishHandsTheMainWindowBack();
    void cancelAddsNothing_data();
    void cancelAddsNothing();
    void aFullListLosesNothing();
    void commentaryPlaysOnEachStepWhenSoundsAreOn_data();
    void commentaryPlaysOnEachStepWhenSoundsAreOn();
    void newspaperHelpOnTheLastStep();
    void tutorialPointsAtNewHorseAfterFinish_data();
    void tutorialPointsAtNewHorseAfterFinish();
    void closingTheMainWindowClosesTheWizard();
};

// --- Opening --------------------------------------------------------------------------

void AddRaceWizardTest::opensForTheMeetingOfTheSelection_data() {
    // meeting is the row of the meeting that owns the selected row, as insertpos must report it,
    // and shown is that meeting's name on the label.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("meeting");
    QTest::addColumn<QString>("shown");

    // 1 Ascot, 2 its 1:30, 3 York, 4 its 2:00, 5 its 3:00
    QTest::newRow("a meeting") << 1 << 1 << QStringLiteral("Ascot");
    QTest::newRow("a race of the first meeting") << 2 << 1 << QStringLiteral("Ascot");
    // Row 5 is York's second race, so the expected meeting is row 3, the nearest meeting above it.
    QTest::newRow("the last race of the last meeting") << 5 << 3 << QStringLiteral("York");
}

void AddRaceWizardTest::opensForTheMeetingOfTheSelection() {
    QFETCH(int, row);
    QFETCH(int, meeting);
    QFETCH(QString, shown);
    WizardHarness h;
    h.add_meeting("Ascot");
    h.add_race("Ascot", "1:30");
    h.add_meeting("York");
    h.add_race("York", "2:00");
    h.add_race("York", "3:00");

    // open_from_row reports whether a wizard opened; window level 1 and the main window's entry
    // commands being off show the main window held while the wizard stays open without being
    // modal.
    QVERIFY(h.open_from_row(row));
    QCOMPARE(h.wizard->insertpos(), meeting);
    QCOMPARE(h.part<QLabel>("meetname")->text(), shown);
    QCOMPARE(h.model->state.window_level, 1);
    QVERIFY(!h.main->entry_commands_on());
    QVERIFY(h.wizard->isVisible());
    QVERIFY(!h.wizard->isModal());
    // Typing goes on in the wizard at once.
    QTRY_COMPARE(QApplication::activeWindow(), h.wizard.data());
    QCOMPARE(QApplication::focusWidget(), h.box("racetime"));
    // While it is open the main window creates nothing.
    QTest::mouseClick(h.main->findChild<PictureButton*>(QStringLiteral("gobut")), Qt::LeftButton);
    QCOMPARE(h.main->findChildren<AddRaceWizard*>().size(), 1);
    QCOMPARE(h.model->state.next_free, 6);
}

void AddRaceWizardTest::windowTextsAndFrame() {
    WizardHarness h;
    h.add_meeting("<No Name>"); // shown as it is, not read as markup
    h.open_from_row(1);

    QCOMPARE(h.wizard->windowTitle(), QStringLiteral("Add New Race (Step 1 of 3)"));
    QCOMPARE(h.part<QLabel>("Label1")->text(), QStringLiteral("Add New Race"));
    QCOMPARE(h.part<QLabel>("Label2")->text(),
             QStringLiteral("This wizard will add a new race to the meeting..."));
    QCOMPARE(h.part<QLabel>("meetname")->text(), QStringLiteral("<No Name>"));
    QCOMPARE(h.part<QLabel>("meetname")->textFormat(), Qt::PlainText);
    // The jockey picture must have a pixmap loaded.
    QVERIFY(!h.part<QLabel>("jockeypic")->pixmap().isNull());

    // Each step's visible texts are gathered after moving on, so a label from an earlier step that
    // stayed visible fails the negative checks, such as Race Time on step 2.
    const QStringList step1 = visible_label_texts(h.wizard);
    QVERIFY(step1.contains(QStringLiteral("Step 1 - ")));
    QVERIFY(step1.contains(QStringLiteral("Race Time:")));
    QVERIFY(step1.contains(QStringLiteral(
        "Please enter the race time of this new race (e.g. 2:30) and click \"Next\":")));
    h.type("racetime", QStringLiteral("2:30"));
    h.next();
    const QStringList step2 = visible_label_texts(h.wizard);
    QVERIFY(step2.contains(QStringLiteral("Step 2 - ")));
    QVERIFY(step2.contains(QStringLiteral("N&o of Runners:")));
    QVERIFY(step2.contains(
        QStringLiteral("Enter the number of runners declared in this race, and click \"Next\":")));
    QVERIFY(!step2.contains(QStringLiteral("Race Time:")));
    h.type("tot_runners", QStringLiteral("12"));
    h.next();
    const QStringList step3 = visible_label_texts(h.wizard);
    // QVERIFY2 reports the missing text itself, since the loop alone would not say which entry
    // failed.
    for (const char* text : {"Step 3 - ", "Top Weight:", " st", " lb",
                             "Lastly, please enter the top weight in this race, and click "
                             "\"Finish\":"})
        QVERIFY2(step3.contains(QString::fromLatin1(text)), text);
    QVERIFY(!step3.contains(QStringLiteral(" kg"))); // the metric panel is hidden

    // Alt+O is the runners box's shortcut.
    QCOMPARE(h.box("tot_runners")->maxLength(), 2);
    QCOMPARE(h.box("tw_stones")->maxLength(), 2);
    QCOMPARE(h.box("racetime")->palette().color(QPalette::Base), QColor(255, 255, 192));

    // A fixed window with a title and no buttons in its title bar.
    expect_own_caption(*h.wizard, false);
    QCOMPARE(h.wizard->parentWidget(), h.main.get()); // not a task-bar window of its own
    QCOMPARE(h.button("ctxthelpbut")->toolTip(),
             QStringLiteral("Where do I find this Information in my Newspaper?"));
}

// The name is long enough to be elided: the label must end in an ellipsis, fit within the wizard's
// width, and carry the whole name in its tooltip.
void AddRaceWizardTest::aLongMeetingNameIsShortenedOnlyOnScreen() {
    WizardHarness h;
    const std::string name =
        "Royal Ascot Summer Festival Evening Meeting on the Heath, with the Ladies Day Card";
    h.add_meeting(name);
    h.open_from_row(1);
    QLabel* shown = h.part<QLabel>("meetname");
    QVERIFY(shown->text().endsWith(QChar(0x2026)));
    QVERIFY(shown->sizeHint().width() <= h.wizard->width());
    QCOMPARE(shown->toolTip(), QString::fromStdString(name));

    h.type("racetime", QStringLiteral("2:30"));
    h.next();
    h.type("tot_runners", QStringLiteral("12"));
    h.next();
    h.type("tw_stones", QStringLiteral("10"));
    h.next();
    // The stored meetname is the full name, so the shortening touches only the label.
    QCOMPARE(h.model->list[2].details.meetname, name);
}

void AddRaceWizardTest::stepsCaptionsAndButtons() {
    WizardHarness h;
    open_on_step(h, 1);
    // One row per step: position, caption, whether Back is enabled, the Next button's text,
    // whether newspaper help is enabled, and the box that should hold focus.
    struct Expected {
        int step;
        const char* caption;
        bool back;
        const char* next;
        bool help;
        const char* focus;
    };
    const Expected steps[] = {
        {1, "Add New Race (Step 1 of 3)", false, "Next ->", false, "racetime"},
        {2, "Add New Race (Step 2 of 3)", true, "Next ->", false, "tot_runners"},
        {3, "Add New Race (Step 3 of 3)", true, "Finish", true, "tw_stones"},
    };
    // typed[e.step - 1] is the value that passes step 1 or 2; step 3 is only checked and never
    // finished, so the wizard is still open for the Back text check after the loop.
    const QString typed[] = {QStringLiteral("2:30"), QStringLiteral("12")};
    for (const Expected& e : steps) {
        QCOMPARE(h.wizard->position(), e.step);
        QCOMPARE(h.visible_step(), e.step);
        QCOMPARE(h.wizard->windowTitle(), QString::fromLatin1(e.caption));
        QCOMPARE(h.button("backbut")->isEnabled(), e.back);
        QCOMPARE(h.button("nextbut")->text(), QString::fromLatin1(e.next));
        QCOMPARE(h.button("ctxthelpbut")->isEnabled(), e.help);
        QCOMPARE(h.button("cancelbut")->text(), QStringLiteral("Cancel"));
        QVERIFY2(h.focused(e.focus), e.focus);
        if (e.step < 3) {
            h.type(e.focus, typed[e.step - 1]);
            h.next();
        }
    }
    QCOMPARE(h.button("backbut")->text(), QStringLiteral("<- Back"));
    // Passing valid values on every step must raise no message.
    QVERIFY(h.platform.messages.empty());
}

// --- Step 1 ---------------------------------------------------------------------------

void AddRaceWizardTest::raceTimeChecks_data() {
    // shown is the box text right after typing, which differs from typed only where a dot became a
    // colon; selected says whether the whole box text is selected after the refusal.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<bool>("selected");

    const QString characters =
        QStringLiteral("The Race Time must only contain the following characters:\n\n1234567890:");
    const QString first_last =
        QStringLiteral("The first and last characters of the Race Time\nmust be a number.");
    // As the accepted rows show, no stricter time format is demanded: "230", "2:3" and "1:2:3" all
    // pass to step 2.
    QTest::newRow("2:30") << "2:30"
                          << "2:30" << QString() << false;
    QTest::newRow("2.30 typed") << "2.30"
                                << "2:30" << QString() << false;
    QTest::newRow("230") << "230"
                         << "230" << QString() << false;
    QTest::newRow("2:3") << "2:3"
                         << "2:3" << QString() << false;
    QTest::newRow("1:2:3") << "1:2:3"
                           << "1:2:3" << QString() << false;
    // An empty box gets its own message and has nothing to select.
    QTest::newRow("empty") << ""
                           << ""
                           << "You must enter a Race Time." << false;
    QTest::newRow("2-30") << "2-30"
                          << "2-30" << characters << true;
    QTest::newRow("a blank") << "2 30"
                             << "2 30" << characters << true;
    QTest::newRow("a letter") << "2:3O"
                              << "2:3O" << characters << true;
    // In ASCII '/' lies just below '0' and ';' just above ':', so these rows catch a character
    // range check that is off by one at either end.
    QTest::newRow("/ lies below the digits") << "2/30"
                                             << "2/30" << characters << true;
    QTest::newRow("; lies above the colon") << "2;30"
                                            << "2;30" << characters << true;
    QTest::newRow(":30") << ":30"
                         << ":30" << first_last << true;
    QTest::newRow("2:") << "2:"
                        << "2:" << first_last << true;
    // The dot is turned into a colon while typing, before any check, so "2." is refused as "2:"
    // with the first-and-last message.
    QTest::newRow("2. becomes 2:") << "2."
                                   << "2:" << first_last << true;
    QTest::newRow("a lone colon") << ":"
                                  << ":" << first_last << true;
}

void AddRaceWizardTest::raceTimeChecks() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(bool, selected);
    WizardHarness h;
    open_on_step(h, 1);

    h.type("racetime", typed);
    QCOMPARE(h.box("racetime")->text(), shown);
    h.next();
    // Accepted rows leave no message and reach step 2; a refused row shows exactly one message and
    // stays on step 1 with its panel shown and the race time box focused.
    if (message.isEmpty()) {
        QVERIFY(h.platform.messages.empty());
        QCOMPARE(h.wizard->position(), 2);
        return;
    }
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0], wizard_error(message.toStdString()));
    QCOMPARE(h.wizard->position(), 1);
    QCOMPARE(h.visible_step(), 1);
    QVERIFY(h.focused("racetime"));
    QCOMPARE(h.all_selected("racetime"), selected);
}

void AddRaceWizardTest::raceTimeDotsBecomeColonsWithTheCaretAtTheEnd() {
    WizardHarness h;
    open_on_step(h, 1);
    QLineEdit* racetime = h.box("racetime");
    // keyClicks sends one key at a time, so each dot is replaced as it arrives: "2.3" gives "2:3"
    // with the caret at 3.
    QTest::keyClicks(racetime, QStringLiteral("2.3"));
    QCOMPARE(racetime->text(), QStringLiteral("2:3"));
    QCOMPARE(racetime->cursorPosition(), 3);
    // A change in the middle also leaves the caret at the end.
    QTest::keyClick(racetime, Qt::Key_Home);
    // The digit is typed at the start, giving "12:3", yet the caret goes to 4 at the end rather
    // than to 1 after the new digit.
    QTest::keyClick(racetime, Qt::Key_1);
    QCOMPARE(racetime->text(), QStringLiteral("12:3"));
    QCOMPARE(racetime->cursorPosition(), 4);
    // Both trailing dots become colons, giving "12:30::" with the caret at 7; nothing is checked
    // while typing.
    QTest::keyClicks(racetime, QStringLiteral("0.."));
    QCOMPARE(racetime->text(), QStringLiteral("12:30::"));
    QCOMPARE(racetime->cursorPosition(), 7);
}

// --- Step 2 ---------------------------------------------------------------------------

void AddRaceWizardTest::runnersChecks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    // stored is read only for accepted rows, where the race is finished with 10 stones and its
    // tot_runners must match.
    QTest::addColumn<int>("stored");      // runners of the finished race

    const QString too_few = QStringLiteral("The Number of Runners must be more than 1.");
    const QString too_many = QStringLiteral(
        "This version of the software does not support more than\n20 runners per race.");
    // Empty gets its own message; the other rows read the box as a number, so "x" counts as 0 and
    // "-5" falls below the minimum of 2.
    QTest::newRow("empty") << ""
                           << "You must enter the Number of Runners." << 0;
    QTest::newRow("1") << "1" << too_few << 0;
    QTest::newRow("0") << "0" << too_few << 0;
    QTest::newRow("-5") << "-5" << too_few << 0;
    QTest::newRow("a letter counts as 0") << "x" << too_few << 0;
    // 21 is the first count over the limit of 20 runners.
    QTest::newRow("21") << "21" << too_many << 0;
    QTest::newRow("99") << "99" << too_many << 0;
    QTest::newRow("2") << "2" << QString() << 2;
    QTest::newRow("20") << "20" << QString() << 20;
    // As these rows show, the leading number is taken and the rest ignored: "2x" stores 2, and "
    // 9" with its leading blank stores 9.
    QTest::newRow("2x reads as 2") << "2x" << QString() << 2;
    QTest::newRow("a leading blank") << " 9" << QString() << 9;
}

void AddRaceWizardTest::runnersChecks() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, stored);
    WizardHarness h;
    open_on_step(h, 2);

    h.type("tot_runners", typed);
    h.next();
    if (!message.isEmpty()) {
        QCOMPARE(h.platform.messages.size(), size_t(1));
        QCOMPARE(h.platform.messages[0], wizard_error(message.toStdString()));
        QCOMPARE(h.wizard->position(), 2);
        QVERIFY(h.focused("tot_runners"));
        // Only a box with something in it has its text selected.
        QCOMPARE(h.all_selected("tot_runners"), !typed.isEmpty());
        return;
    }
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(h.wizard->position(), 3);
    h.type("tw_stones", QStringLiteral("10"));
    h.next();
    // The race is added at list[2], right after Ascot at row 1.
    QCOMPARE(h.model->list[2].details.tot_runners, stored);
}

// --- Step 3 ---------------------------------------------------------------------------

void AddRaceWizardTest::stonesAndPoundsChecks_data() {
    // focus names the box that must hold focus after a refusal; top_weight is the stored weight in
    // pounds and caption_weight the expected end of the race caption.
    QTest::addColumn<QString>("stones");
    QTest::addColumn<QString>("pounds");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");   // the box focused after the message
    QTest::addColumn<bool>("selected");
    QTest::addColumn<double>("top_weight");
    QTest::addColumn<QString>("caption_weight");

    const QString fourteen = QStringLiteral("There are only 14 pounds in a stone!");
    const QString more = QString::fromLatin1(MORE_THAN_0);
    QTest::newRow("both empty") << ""
                                << ""
                                << "You must enter a Top Weight."
                                << "tw_stones" << false << 0.0 << "";
    // With stones given, 15 pounds is over a stone, so the row is refused and focus goes to the
    // pounds box with its text selected.
    QTest::newRow("9 st 15 lb") << "9"
                                << "15" << fourteen << "tw_pounds" << true << 0.0 << "";
    // A stones box whose text reads as 0, as "0" or "x", is refused even with pounds typed, and
    // focus returns to the stones box.
    QTest::newRow("0 st 5 lb") << "0"
                               << "5" << more << "tw_stones" << true << 0.0 << "";
    QTest::newRow("stones as a letter") << "x"
                                        << "5" << more << "tw_stones" << true << 0.0 << "";
    // With stones empty, the pounds alone must be above 0; "0", "a" and 1 st -20 lb, that is 14 -
    // 20 = -6 lb, all fail and focus the pounds box.
    QTest::newRow("no stones, 0 lb") << ""
                                     << "0" << more << "tw_pounds" << true << 0.0 << "";
    QTest::newRow("no stones, a letter") << ""
                                         << "a" << more << "tw_pounds" << true << 0.0 << "";
    QTest::newRow("1 st -20 lb is below nothing")
        << "1"
        << "-20" << more << "tw_pounds" << true << 0.0 << "";
    // With no stones, 15 lb is not checked against 14 and is stored as 15 lb; the caption shows 15
    // = 14 + 1 as 1st 1lb.
    QTest::newRow("15 lb without stones is not checked against a stone")
        << ""
        << "15" << QString() << "" << false << 15.0 << " 1st 1lb)";
    // The stored weight is stones × 14 + pounds: 10 st 0 lb is 140, and an empty pounds box counts
    // as 0.
    QTest::newRow("10 st 0 lb") << "10"
                                << "0" << QString() << "" << false << 140.0 << " 10st 0lb)";
    QTest::newRow("10 st, pounds empty") << "10"
                                         << "" << QString() << "" << false << 140.0 << " 10st 0lb)";
    // 14 pounds carries into the next stone: 9 st 14 lb becomes 10 st 0 lb, still 140 lb, and 99
    // st 14 lb becomes 100 st, 1400 lb, wider than the two-character stones box.
    QTest::newRow("9 st 14 lb carries to 10 st 0 lb")
        << "9"
        << "14" << QString() << "" << false << 140.0 << " 10st 0lb)";
    QTest::newRow("99 st 14 lb carries to three digits")
        << "99"
        << "14" << QString() << "" << false << 1400.0 << " 100st 0lb)";
    // 140 lb with stones empty is stored as 140 and captioned as 10st 0lb.
    QTest::newRow("empty stones, 140 lb")
        << ""
        << "140" << QString() << "" << false << 140.0 << " 10st 0lb)";
}

void AddRaceWizardTest::stonesAndPoundsChecks() {
    QFETCH(QString, stones);
    QFETCH(QString, pounds);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, selected);
    QFETCH(double, top_weight);
    QFETCH(QString, caption_weight);
    WizardHarness h;
    open_on_step(h, 3);
    // With default settings, step 3 uses stones and pounds: both of those boxes are enabled, the
    // kilogram box is off and the metric panel is hidden.
    QCOMPARE(h.wizard->weight_units(), WeightUnits::StonesPounds);
    QVERIFY(h.box("tw_stones")->isEnabled() && h.box("tw_pounds")->isEnabled());
    QVERIFY(!h.box("tw_kgs")->isEnabled());
    QVERIFY(!h.part<QWidget>("metricpic")->isVisible());
    QCOMPARE(h.box("tw_stones")->palette().color(QPalette::Base), QColor(255, 255, 192));

    h.type("tw_stones", stones);
    h.type("tw_pounds", pounds);
    // The spy starts after typing, so it records only changes made by Next itself, such as the
    // carried stone.
    QSignalSpy stones_shown(h.box("tw_stones"), &QLineEdit::textChanged);
    h.next();
    if (!message.isEmpty()) {
        QCOMPARE(h.platform.messages.size(), size_t(1));
        QCOMPARE(h.platform.messages[0], wizard_error(message.toStdString()));
        // A finished wizard leaves h.wizard null, so it is checked before use.
        QVERIFY(h.wizard);
        QCOMPARE(h.wizard->position(), 3);
        QVERIFY(h.focused(qPrintable(focus)));
        QCOMPARE(h.all_selected(qPrintable(focus)), selected);
        // A refusal adds nothing: next_free stays 2, one past the meeting.
        QCOMPARE(h.model->state.next_free, 2);
        return;
    }
    QVERIFY(h.platform.messages.empty());
    QVERIFY(!h.wizard); // finished and closed
    const Position& race = h.model->list[2];
    QCOMPARE(race.details.top_weight, top_weight);
    // Only accepted rows reach this check, so the empty caption_weight of refused rows is never
    // used.
    QVERIFY(race.entry.caption.ends_with(caption_weight.toStdString()));
    // The carry is shown in the boxes before the step is left.
    if (pounds == QStringLiteral("14")) {
        QCOMPARE(stones_shown.size(), 1);
        QCOMPARE(stones_shown[0][0].toString(), QString::number(stones.toInt() + 1));
    }
}

void AddRaceWizardTest::poundsOnlyEntry_data() {
    QTest::addColumn<QString>("pounds");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<double>("top_weight");

    QTest::newRow("empty") << ""
                           << "You must enter a Top Weight." << false << 0.0;
    QTest::newRow("0") << "0" << MORE_THAN_0 << true << 0.0;
    QTest::newRow("140") << "140" << QString() << false << 140.0;
    QTest::newRow("15, no stones to carry into") << "15" << QString() << false << 15.0;
}

void AddRaceWizardTest::poundsOnlyEntry() {
    QFETCH(QString, pounds);
    QFETCH(QString, message);
    QFETCH(bool, selected);
    QFETCH(double, top_weight);
    WizardHarness h;
    // poundsonly is set before the wizard opens, so step 3 is built for pounds only.
    h.model->settings.poundsonly = 1;
    open_on_step(h, 3);

    QCOMPARE(h.wizard->weight_units(), WeightUnits::PoundsOnly);
    QLineEdit* stones = h.box("tw_stones");
    QVERIFY(!stones->isEnabled());
    QVERIFY(stones->text().isEmpty());
    // The disabled stones box is empty and drawn with a grey base of 224, 224, 224 instead of the
    // yellow of an enabled box.
    QCOMPARE(stones->palette().color(QPalette::Disabled, QPalette::Base), QColor(224, 224, 224));
    QVERIFY(h.box("tw_pounds")->isEnabled());
    QVERIFY(!h.box("tw_kgs")->isEnabled());
    QVERIFY(!h.part<QWidget>("metricpic")->isVisible());
    QVERIFY(h.focused("tw_pounds"));

    h.type("tw_pounds", pounds);
    h.next();
    if (!message.isEmpty()) {
        // message_texts yields only the texts, so this demands exactly one message with this text.
        QCOMPARE(h.platform.message_texts(), std::vector<std::string>{message.toStdString()});
        // The stones box takes no input here: the pounds box is the one to fix.
        QVERIFY(h.focused("tw_pounds"));
        QCOMPARE(h.all_selected("tw_pounds"), selected);
        return;
    }
    QVERIFY(!h.wizard);
    QCOMPARE(h.model->list[2].details.top_weight, top_weight);
    // The caption gives the weight in pounds as num_text writes it, with no carry into stones, so
    // 15 stays a pounds figure.
    QVERIFY(h.caption_at(2).ends_with(" - Top Weight: " + num_text(top_weight) + "lb)"));
}

void AddRaceWizardTest::metricEntry_data() {
    QTest::addColumn<QString>("kilograms");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<double>("top_weight");
    QTest::addColumn<QString>("caption_weight");

    QTest::newRow("empty") << ""
                           << "You must enter a Top Weight." << false << 0.0 << "";
    QTest::newRow("0.5") << "0.5" << MORE_THAN_0 << true << 0.0 << "";
    QTest::newRow("a letter") << "kg" << MORE_THAN_0 << true << 0.0 << "";
    // Kilograms are stored as pounds at 2.2 per kilogram, so 63.6 kg gives 139.92 lb; the caption
    // keeps the kilograms as typed, " 63.6kg)".
    QTest::newRow("63.6") << "63.6" << QString() << false << 63.6 * 2.2 << " 63.6kg)";
    // The trailing unit is ignored: "63kg" reads as 63, stored as 138.6 lb.
    QTest::newRow("63 with a unit typed after it")
        << "63kg" << QString() << false << 63 * 2.2 << " 63kg)";
}

void AddRaceWizardTest::metricEntry() {
    QFETCH(QString, kilograms);
    QFETCH(QString, message);
    QFETCH(bool, selected);
    QFETCH(double, top_weight);
    QFETCH(QString, caption_weight);
    WizardHarness h;
    h.model->settings.metricset = 1;
    h.model->settings.poundsonly = 1; // metric wins
    open_on_step(h, 3);

    QCOMPARE(h.wizard->weight_units(), WeightUnits::Kilograms);
    QVERIFY(h.part<QWidget>("metricpic")->isVisible());
    QVERIFY(h.box("tw_kgs")->isEnabled());
    QVERIFY(!h.box("tw_stones")->isEnabled() && !h.box("tw_pounds")->isEnabled());
    QVERIFY(h.focused("tw_kgs"));
    QVERIFY(visible_label_texts(h.wizard).contains(QStringLiteral(" kg")));
    // The panel lies over the stones and pounds boxes.
    const QRect panel(h.part<QWidget>("metricpic")->mapTo(h.wizard, QPoint()),
                      h.part<QWidget>("metricpic")->size());
    // The panel's rectangle, mapped into wizard coordinates, must hold the whole stones box.
    QVERIFY(panel.contains(
        QRect(h.box("tw_stones")->mapTo(h.wizard, QPoint()), h.box("tw_stones")->size())));

    h.type("tw_kgs", kilograms);
    h.next();
    if (!message.isEmpty()) {
        QCOMPARE(h.platform.message_texts(), std::vector<std::string>{message.toStdString()});
        QVERIFY(h.focused("tw_kgs"));
        QCOMPARE(h.all_selected("tw_kgs"), selected);
        return;
    }
    QVERIFY(!h.wizard);
    QCOMPARE(h.model->list[2].details.top_weight, top_weight);
    QVERIFY(h.caption_at(2).ends_with(caption_weight.toStdString()));
}

// --- Keys and moving between steps ------------------------------------------------------

void AddRaceWizardTest::enterKeyMovesOn() {
    WizardHarness h;
    open_on_step(h, 1);
    QTest::keyClicks(h.box("racetime"), QStringLiteral("2.30"));
    // Enter in the race time box passes the step just as Next would, with "2.30" already turned
    // into "2:30".
    h.press_enter("racetime");
    QCOMPARE(h.wizard->position(), 2);
    QTest::keyClicks(h.box("tot_runners"), QStringLiteral("12"));
    h.press_enter("tot_runners");
    QCOMPARE(h.wizard->position(), 3);

    // Enter in the stones box goes on to the pounds box, its text selected.
    h.box("tw_pounds")->setText(QStringLiteral("5"));
    QTest::keyClicks(h.box("tw_stones"), QStringLiteral("9"));
    h.press_enter("tw_stones");
    QCOMPARE(h.wizard->position(), 3);
    QVERIFY(h.focused("tw_pounds"));
    QVERIFY(h.all_selected("tw_pounds"));
    QCOMPARE(h.box("tw_stones")->text(), QStringLiteral("9"));
    // Typing into the fully selected box replaces "5" with "14"; nothing has been checked yet, so
    // no message appears.
    QTest::keyClicks(h.box("tw_pounds"), QStringLiteral("14"));
    QVERIFY(h.platform.messages.empty());

    // A refused step stays where it is.
    h.box("tw_pounds")->setText(QStringLiteral("15"));
    // Enter on the pounds box runs the step-3 checks, so "15" is refused; "14" then carries 9 st
    // 14 lb into 10st 0lb in the caption.
    h.press_enter("tw_pounds");
    QCOMPARE(h.platform.message_texts(),
             std::vector<std::string>{"There are only 14 pounds in a stone!"});
    h.box("tw_pounds")->setText(QStringLiteral("14"));
    h.press_enter("tw_pounds");
    QVERIFY(!h.wizard);
    QCOMPARE(h.caption_at(2), std::string("2:30 (Runners: 12 - Top Weight: 10st 0lb)"));

    // Enter in the kilogram box finishes too.
    WizardHarness metric;
    metric.model->settings.metricset = 1;
    open_on_step(metric, 3);
    QTest::keyClicks(metric.box("tw_kgs"), QStringLiteral("60"));
    metric.press_enter("tw_kgs");
    QVERIFY(!metric.wizard);
    QCOMPARE(metric.model->list[2].details.top_weight, 132.0);
}

void AddRaceWizardTest::backKeepsTheTypedValues() {
    WizardHarness h;
    // Sounds are on so the count of clips played can be checked at the end.
    h.model->settings.soundon = 1;
    open_on_step(h, 1);
    h.type("racetime", QStringLiteral("3.05"));
    h.next();
    h.type("tot_runners", QStringLiteral("8"));
    h.next();
    h.type("tw_stones", QStringLiteral("11"));
    h.type("tw_pounds", QStringLiteral("2"));

    h.click("backbut");
    QCOMPARE(h.wizard->position(), 2);
    QCOMPARE(h.wizard->windowTitle(), QStringLiteral("Add New Race (Step 2 of 3)"));
    QCOMPARE(h.button("nextbut")->text(), QStringLiteral("Next ->"));
    QVERIFY(!h.button("ctxthelpbut")->isEnabled());
    // Each step reached by Back has its box focused with the whole text selected, on step 2 and
    // again on step 1.
    QVERIFY(h.all_selected("tot_runners"));
    h.click("backbut");
    QCOMPARE(h.wizard->position(), 1);
    QCOMPARE(h.visible_step(), 1);
    QVERIFY(!h.button("backbut")->isEnabled());
    QVERIFY(h.focused("racetime"));
    QVERIFY(h.all_selected("racetime"));

    // Back checks nothing: an emptied box only stops the way forward.
    h.type("racetime", QString());
    h.next();
    QCOMPARE(h.platform.message_texts(), std::vector<std::string>{"You must enter a Race Time."});
    h.type("racetime", QStringLiteral("3:05"));

    // Going forward again shows the kept values, 8 runners and 11 st 2 lb, with the stones text
    // selected on arrival.
    h.next();
    QCOMPARE(h.box("tot_runners")->text(), QStringLiteral("8"));
    h.next();
    QCOMPARE(h.box("tw_stones")->text(), QStringLiteral("11"));
    QCOMPARE(h.box("tw_pounds")->text(), QStringLiteral("2"));
    QVERIFY(h.all_selected("tw_stones"));
    h.next();
    QVERIFY(!h.wizard);
    QCOMPARE(h.caption_at(2), std::string("3:05 (Runners: 8 - Top Weight: 11st 2lb)"));
    // Each step showed played its clip: 1, 2, 3, 2, 1, 2, 3.
    QCOMPARE(h.platform.sounds.size(), size_t(7));
}

// --- Finish ---------------------------------------------------------------------------

void AddRaceWizardTest::finishInsertsTheRaceInTimeOrder_data() {
    QTest::addColumn<QStringList>("list");     // "M:name" or a race time of the meeting above
    QTest::addColumn<int>("row");              // the row selected for New Race
    QTest::addColumn<QString>("time");         // the new race's time
    QTest::addColumn<QStringList>("expected"); // the list afterwards, by meeting name / time
    // selected is the row that must be selected after Finish, which is where the new race landed.
    QTest::addColumn<int>("selected");

    QTest::newRow("3:05 between 2:30 and 4:15")
        << QStringList{"M:Ascot", "2:30", "4:15"} << 1 << "3:05"
        << QStringList{"M:Ascot", "2:30", "3:05", "4:15"} << 3;
    QTest::newRow("a meeting with no races")
        << QStringList{"M:Ascot"} << 1 << "2:30" << QStringList{"M:Ascot", "2:30"} << 2;
    // Row 3 is Ascot's last race, so the 5:00 race joins Ascot at row 4, and York with its race
    // moves down one row.
    QTest::newRow("the races of the next meeting stay where they are")
        << QStringList{"M:Ascot", "2:30", "4:15", "M:York", "1:00"} << 3 << "5:00"
        << QStringList{"M:Ascot", "2:30", "4:15", "5:00", "M:York", "1:00"} << 4;
    // Row 4 is York's 3:30, so the 2:00 race joins York, and York's races come out fully in time
    // order, 1:15 ahead of the 3:30 that preceded it.
    QTest::newRow("the last meeting sorts to the end of the list")
        << QStringList{"M:Ascot", "4:00", "M:York", "3:30", "1:15"} << 4 << "2:00"
        << QStringList{"M:Ascot", "4:00", "M:York", "1:15", "2:00", "3:30"} << 5;
    // The expected list puts 8:15 first, then 12:45 before 1:30.
    QTest::newRow("noon races come before the afternoon")
        << QStringList{"M:Ascot", "12:45", "1:30"} << 1 << "8:15"
        << QStringList{"M:Ascot", "8:15", "12:45", "1:30"} << 2;
    // For equal times, the new 2:30 lands after the existing one, at row 3.
    QTest::newRow("the same time goes in after the earlier race")
        << QStringList{"M:Ascot", "2:30", "3:00"} << 1 << "2:30"
        << QStringList{"M:Ascot", "2:30", "2:30", "3:00"} << 3;
}

void AddRaceWizardTest::finishInsertsTheRaceInTimeOrder() {
    QFETCH(QStringList, list);
    QFETCH(int, row);
    QFETCH(QString, time);
    QFETCH(QStringList, expected);
    QFETCH(int, selected);
    WizardHarness h;
    std::string meeting;
    for (const QString& item : list) {
        if (item.startsWith(QStringLiteral("M:"))) {
            meeting = item.mid(2).toStdString();
            h.add_meeting(meeting);
        } else {
            h.add_race(meeting, item.toStdString(), 10, 150);
        }
    }
    // Opens New Race on row and passes the three steps with 12 runners and 10 st 0 lb, so the new
    // race stores 140 lb.
    h.add_race_through_wizard(row, time, QStringLiteral("12"), QStringLiteral("10"),
                              QStringLiteral("0"));
    QVERIFY(!h.wizard);

    // next_free is one past the last entry: four entries leave it at 5.
    QCOMPARE(h.model->state.next_free, expected.size() + 1);
    for (int p = 1; p <= expected.size(); ++p) {
        const Position& position = h.model->list[p];
        const QString& item = expected[p - 1];
        if (item.startsWith(QStringLiteral("M:"))) {
            QCOMPARE(position.entry.kind, EntryKind::Meeting);
            QCOMPARE(QString::fromStdString(position.entry.caption), item.mid(2));
        } else {
            QCOMPARE(position.entry.kind, EntryKind::Race);
            QCOMPARE(QString::fromStdString(position.details.racetime), item);
        }
        // Only the new race is selected; every other row, meetings included, must have selected 0.
        QCOMPARE(position.entry.selected, p == selected ? SELECTED : 0);
    }
    // The new race: its meeting's caption, today's date, 20 fresh runners, no places.
    const Position& race = h.model->list[selected];
    QCOMPARE(race.details.racetime, time.toStdString());
    QCOMPARE(race.details.tot_runners, 12);
    QCOMPARE(race.details.top_weight, 140.0);
    // meeting_above finds the meeting row for the new race, and that row's caption must be the
    // race's meetname.
    QCOMPARE(race.details.meetname, h.model->list[meeting_above(*h.model, selected)].entry.caption);
    QCOMPARE(race.entry.datecreate, std::string("16 Dec, 2026"));
    QCOMPARE(race.entry.caption, time.toStdString() + " (Runners: 12 - Top Weight: 10st 0lb)");
    for (int slot = 1; slot <= MAX_RUNNERS; ++slot) {
        QCOMPARE(race.runners[slot].horseno, slot);
        QCOMPARE(race.runners[slot].name, std::string("<No Name>"));
        QCOMPARE(race.runners[slot].weight, 0.0);
    }
    for (int place = 1; place <= PLACES; ++place)
        QCOMPARE(race.actuals.place[place], 0);
    QVERIFY(h.main->panel()->is_highlighted(selected)); // all on screen: top row 1
}

void AddRaceWizardTest::finishHandsTheMainWindowBack() {
    WizardHarness h;
    h.add_meeting("Ascot");
    // Before any race exists, New Horse is unavailable; after Finish it becomes available and New
    // Race is chosen.
    QCOMPARE(h.main->choice_state(MainWindow::NEW_HORSE), ChoiceState::Unavailable);
    h.add_race_through_wizard(1, QStringLiteral("2:30"), QStringLiteral("12"), QStringLiteral("10"),
                              QStringLiteral("0"));
    QVERIFY(!h.wizard);
    // Retries, processing events, until no AddRaceWizard child is left under the main window.
    QTRY_VERIFY(h.main->findChildren<AddRaceWizard*>().isEmpty()); // deleted
    QCOMPARE(h.model->state.window_level, 0);
    QVERIFY(h.main->entry_commands_on());
    QCOMPARE(h.main->choice_state(MainWindow::NEW_HORSE), ChoiceState::Available);
    QCOMPARE(h.main->choice_state(MainWindow::NEW_RACE), ChoiceState::Chosen);
    QVERIFY(h.platform.messages.empty());

    // The new race can be clicked and has a second race added to its meeting.
    h.add_race_through_wizard(2, QStringLiteral("1:45"), QStringLiteral("6"), QStringLiteral("9"),
                              QStringLiteral("7"));
    QCOMPARE(h.caption_at(2), std::string("1:45 (Runners: 6 - Top Weight: 9st 7lb)"));
    QCOMPARE(h.caption_at(3), std::string("2:30 (Runners: 12 - Top Weight: 10st 0lb)"));
    QCOMPARE(h.model->state.next_free, 4);
}

void AddRaceWizardTest::cancelAddsNothing_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("escape");
    // Six rows: the Cancel button and the Escape key on each of the three steps.
    for (int step = 1; step <= 3; ++step) {
        QTest::addRow("Cancel on step %d", step) << step << false;
        QTest::addRow("Escape on step %d", step) << step << true;
    }
}

void AddRaceWizardTest::cancelAddsNothing() {
    QFETCH(int, step);
    QFETCH(bool, escape);
    WizardHarness h;
    open_on_step(h, step);
    // The stones box gets text whatever the step, so a cancel must discard it too.
    h.box("tw_stones")->setText(QStringLiteral("10"));
    const std::string before = h.caption_at(1);

    if (escape)
        QTest::keyClick(h.wizard->focusWidget(), Qt::Key_Escape);
    else
        h.click("cancelbut");
    h.settle();
    // Nothing is added: next_free stays 2, row 1 keeps its caption, row 2 is empty, the main
    // window is back at level 0 with entry commands on, and New Horse stays unavailable as there
    // is still no race.
    QVERIFY(!h.wizard);
    QCOMPARE(h.model->state.next_free, 2);
    QCOMPARE(h.caption_at(1), before);
    QCOMPARE(h.caption_at(2), std::string());
    QCOMPARE(h.model->state.window_level, 0);
    QVERIFY(h.main->entry_commands_on());
    QCOMPARE(h.main->choice_state(MainWindow::NEW_HORSE), ChoiceState::Unavailable);
    QVERIFY(h.platform.messages.empty());
}

void AddRaceWizardTest::aFullListLosesNothing() {
    WizardHarness h;
    h.add_meeting("Ascot");
    // Races fill rows 2 to MAX_ENTRIES - 1, so with Ascot at row 1 exactly one row is free.
    for (int i = 2; i < MAX_ENTRIES; ++i)
        h.add_race("Ascot", "2:30");
    h.open_from_row(1); // one place left when it opens...
    h.type("racetime", QStringLiteral("4:00"));
    h.next();
    h.type("tot_runners", QStringLiteral("12"));
    h.next();
    h.type("tw_stones", QStringLiteral("10"));
    // ...and none by Finish.
    h.add_race("Ascot", "5:00");
    // A copy of the list as it was just before Finish, to compare every caption afterwards.
    const auto before = std::make_unique<EntryList>(h.model->list);
    h.next();

    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0].title, std::string("Create Error"));
    QCOMPARE(h.platform.messages[0].icon, MessageIcon::Exclamation);
    QVERIFY(h.platform.messages[0].text.find("180") != std::string::npos);
    // next_free of MAX_ENTRIES + 1 means the list is full, and Finish changed no caption.
    QCOMPARE(h.model->state.next_free, MAX_ENTRIES + 1);
    for (int p = 1; p <= MAX_ENTRIES; ++p)
        QCOMPARE(h.model->list[p].entry.caption, (*before)[p].entry.caption);
    // The wizard stays on its last step with what was typed; Cancel leaves it.
    QVERIFY(h.wizard && h.wizard->isVisible());
    QCOMPARE(h.wizard->position(), 3);
    QCOMPARE(h.box("tw_stones")->text(), QStringLiteral("10"));
    QCOMPARE(h.model->state.window_level, 1);
    h.click("cancelbut");
    QCOMPARE(h.model->state.window_level, 0);

    // New Race on the full list opens no wizard.
    h.open_from_row(1);
    QVERIFY(!h.wizard);
    QCOMPARE(h.platform.messages.size(), size_t(2));
    QCOMPARE(h.platform.messages[1].title, std::string("Create Error"));
    QCOMPARE(h.model->state.window_level, 0);
}

// --- Commentary, help, tutorial -------------------------------------------------------

void AddRaceWizardTest::commentaryPlaysOnEachStepWhenSoundsAreOn_data() {
    QTest::addColumn<int>("soundon");
    QTest::addColumn<QStringList>("expected");
    // The variants give the clip numbers in turn: racetime2 for step 1, runners1 for step 2,
    // topweight2 for step 3, and runners1 again after Back.
    QTest::newRow("sounds on") << 1
                               << QStringList{"racetime2.wav", "runners1.wav", "topweight2.wav",
                                              "runners1.wav"};
    QTest::newRow("sounds off") << 0 << QStringList{};
}

void AddRaceWizardTest::commentaryPlaysOnEachStepWhenSoundsAreOn() {
    QFETCH(int, soundon);
    QFETCH(QStringList, expected);
    WizardHarness h;
    h.model->settings.soundon = static_cast<int16_t>(soundon);
    // Expected paths are this data folder followed by "/sound/" and the clip name.
    h.platform.data_folder_path = "/opt/gallopex";
    h.platform.variants = {2, 1, 2, 1};
    open_on_step(h, 3);
    h.click("backbut");

    QStringList played;
    for (const std::string& path : h.platform.sounds)
        played << QString::fromStdString(path);
    for (QString& path : expected)
        path = QStringLiteral("/opt/gallopex/sound/") + path;
    QCOMPARE(played, expected);
    // A refused step plays nothing more.
    h.type("tot_runners", QStringLiteral("1"));
    h.next();
    QCOMPARE(h.platform.sounds.size(), size_t(expected.size()));
}

void AddRaceWizardTest::newspaperHelpOnTheLastStep() {
    WizardHarness h;
    open_on_step(h, 3);
    h.click("ctxthelpbut");
    // One popup with id 15 is expected, and no help topic.
    QCOMPARE(h.platform.help_popups, std::vector<int>{15});
    QVERIFY(h.platform.help_topics.empty());
    h.click("backbut");
    h.click("ctxthelpbut"); // disabled
    QCOMPARE(h.platform.help_popups.size(), size_t(1));
}

void AddRaceWizardTest::tutorialPointsAtNewHorseAfterFinish_data() {
    QTest::addColumn<int>("tutorial");
    QTest::newRow("first run") << 1;
    QTest::newRow("later runs") << 0;
}

void AddRaceWizardTest::tutorialPointsAtNewHorseAfterFinish() {
    QFETCH(int, tutorial);
    WizardHarness h;
    // The pointer must not show while the wizard is open or after Cancel; only Finish shows it,
    // and only when tutorial mode is 1.
    h.model->state.tutorial_mode = static_cast<int16_t>(tutorial);
    h.add_meeting("Ascot");
    h.open_from_row(1);
    QVERIFY(!h.main->pointer_shown(Pointer::NewHorse));
    h.click("cancelbut");
    QVERIFY(!h.main->pointer_shown(Pointer::NewHorse));

    h.add_race_through_wizard(1, QStringLiteral("2:30"), QStringLiteral("12"), QStringLiteral("10"),
                              QStringLiteral("0"));
    QCOMPARE(h.main->pointer_shown(Pointer::NewHorse), tutorial == 1);
}

void AddRaceWizardTest::closingTheMainWindowClosesTheWizard() {
    WizardHarness h;
    open_on_step(h, 3);
    h.type("tw_stones", QStringLiteral("10"));
    // Closing the main window while step 3 holds a typed weight must emit closed once, close the
    // wizard, add no race and quit help once.
    QSignalSpy closed(h.main.get(), &MainWindow::closed);
    h.main->close();
    h.settle();

    QCOMPARE(closed.size(), 1);
    QVERIFY(!h.wizard);
    QCOMPARE(h.model->state.next_free, 2);
    QCOMPARE(h.caption_at(2), std::string());
    QCOMPARE(h.platform.help_quits, 1);
    // Only the offer to save the meeting created before the wizard opened.
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0].title, std::string("Unsaved Changes"));
}

// Registers the class as AddRaceWizardTest with widgets needed, so main gives it a QApplication
// set to 96 DPI.
WINDOW_TEST_MAIN(AddRaceWizardTest)
#include "add_race_wizard_test.moc"
