// Changing a race's details in the race editor: the race time, the Enter key, the number
// of runners with its question, the top-weight warning, and what closing restores.
#include "race_editor_harness.h"
#include "window_test_main.h"

#include <QPointer>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// The exact text that every top-weight warning is compared against.
const std::string WARNING_TEXT =
    "By changing the top weight with horses already analysed,\nyou will invalidate all grades "
    "for those horses.\n\nTo ensure that all horse scores are accurate, you may need to "
    "re-enter\nthe horse data.";

// Counts only messages titled "Warning". The runner-count question and any other recorded message
// are not counted.
int warnings(const EditorHarness& h) {
    int count = 0;
    for (const Message& message : h.platform.messages)
        count += message.title == "Warning" ? 1 : 0;
    return count;
}

// The QPointer becomes null once the editor object is destroyed. QTRY_VERIFY keeps processing
// events until then, or until its timeout, so a deferred deletion is waited for.
void close_editor(EditorHarness& h) {
    QPointer<RaceEditor> editor = h.editor();
    h.action("file_close_menu")->trigger();
    QTRY_VERIFY(!editor);
}

} // namespace

class RaceDetailsTest : public QObject {
    Q_OBJECT

private slots:
    void aPointInTheRaceTimeBecomesAColon();
    void enterMovesTheFocus_data();
    void enterMovesTheFocus();
    void fewerRunnersAskBeforeErasing_data();
    void fewerRunnersAskBeforeErasing();
    void moreRunnersAskNothing();
    void anUnchangedRunnerCountTouchesNothing();
    void unusableRunnerCountsReturnSilently_data();
    void unusableRunnerCountsReturnSilently();
    void topWeightWarning_data();
    void topWeightWarning();
    void closingRestoresAnEmptiedTopWeight_data();
    void closingRestoresAnEmptiedTopWeight();
    void closingRestoresAnEmptyRaceTime();
    void anUntouchedTopWeightIsKeptExactly();
};

void RaceDetailsTest::aPointInTheRaceTimeBecomesAColon() {
    EditorHarness h;
    h.open(h.ascot());
    FieldBox* time = h.field("racetime");
    h.type(time, QStringLiteral("12.45"));
    // The point is replaced in place: "12.45" becomes "12:45", with the cursor left at the end,
    // position 5.
    QCOMPARE(time->text(), QStringLiteral("12:45"));
    QCOMPARE(time->cursorPosition(), 5);
    // Anything else is taken as typed and read leniently later.
    h.type(time, QStringLiteral("x9"));
    QCOMPARE(time->text(), QStringLiteral("x9"));
}

void RaceDetailsTest::enterMovesTheFocus_data() {
    QTest::addColumn<int>("metricset");
    QTest::addColumn<int>("poundsonly");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Enter moves from the time to the runner count, then to the first top-weight box. That box is
    // stones by default, pounds when poundsonly is 1, and kilograms when metricset is 1. The last
    // weight box leads back to the time.
    QTest::newRow("time to runners") << 0 << 0 << "racetime"
                                     << "tot_runners";
    QTest::newRow("runners to stones") << 0 << 0 << "tot_runners"
                                       << "tw_stones";
    QTest::newRow("runners to pounds, pounds only") << 0 << 1 << "tot_runners"
                                                    << "tw_pounds";
    QTest::newRow("runners to kilograms") << 1 << 0 << "tot_runners"
                                          << "tw_kgs";
    QTest::newRow("stones to pounds") << 0 << 0 << "tw_stones"
                                      << "tw_pounds";
    QTest::newRow("pounds to time") << 0 << 0 << "tw_pounds"
                                    << "racetime";
    QTest::newRow("kilograms to time") << 1 << 0 << "tw_kgs"
                                       << "racetime";
}

void RaceDetailsTest::enterMovesTheFocus() {
    QFETCH(int, metricset);
    QFETCH(int, poundsonly);
    QFETCH(QString, from);
    QFETCH(QString, to);
    EditorHarness h;
    h.model->settings.metricset = static_cast<int16_t>(metricset);
    h.model->settings.poundsonly = static_cast<int16_t>(poundsonly);
    h.open(h.ascot());
    FieldBox* source = h.field(from.toLatin1().constData());
    FieldBox* target = h.field(to.toLatin1().constData());
    const QString before = source->text();
    source->setFocus(Qt::TabFocusReason);
    // end(false) puts the cursor at the end without selecting. The selection check then shows that
    // Enter itself selected the target's whole text.
    source->end(false);
    QTest::keyClick(source, Qt::Key_Return);
    QVERIFY(target->hasFocus());
    QCOMPARE(target->selectedText(), target->text());
    QCOMPARE(source->text(), before); // the key never reaches the text
    // Moving with Enter over unchanged values raises no question or warning.
    QVERIFY(h.platform.messages.empty());
}

void RaceDetailsTest::fewerRunnersAskBeforeErasing_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void RaceDetailsTest::fewerRunnersAskBeforeErasing() {
    QFETCH(bool, yes);
    EditorHarness h;
    // Twelve runners, with data in slots 2, 9 and 12, and horse 9 recorded first. Cutting to 8
    // drops slots 9 to 12, so the question counts 12 − 8 = 4 runners.
    const int16_t race = h.ascot(12);
    h.enter_runner(race, 2, "Stays", 200);
    h.enter_runner(race, 9, "Goes", 300);
    h.enter_runner(race, 12, "Goes Too", 250);
    h.model->list[race].actuals.place[1] = 9;
    h.open(race);
    h.platform.message_answers = {yes ? MessageAnswer::Yes : MessageAnswer::No};
    FieldBox* runners = h.field("tot_runners");
    h.type(runners, QStringLiteral("8"));
    h.leave(runners);

    QCOMPARE(h.platform.messages.size(), size_t(1));
    const Message& question = h.last_message();
    QCOMPARE(question.text, std::string("By altering the number of runners from 12 to 8, will "
                                        "consequently erase 4 runner's data.\nAre you sure?"));
    QCOMPARE(question.title, std::string("Edit Number of Runners"));
    QCOMPARE(question.icon, MessageIcon::Exclamation);
    QCOMPARE(question.buttons, MessageButtons::YesNo);

    const auto& runners_of_race = h.model->list[race].runners;
    if (yes) {
        QCOMPARE(runners->text(), QStringLiteral("8"));
        for (int k = 1; k <= MAX_RUNNERS; ++k)
            QCOMPARE(h.box(k)->isVisible(), k <= 8);
        // Each erased slot is reset to "<No Name>", rating 0, and a horse number equal to its
        // slot.
        for (int k = 9; k <= 12; ++k) {
            QCOMPARE(runners_of_race[k].name, std::string("<No Name>"));
            QCOMPARE(runners_of_race[k].rating, 0);
            QCOMPARE(runners_of_race[k].horseno, k);
        }
        QCOMPARE(runners_of_race[2].name, std::string("Stays"));
        // Horse 2 is the only rated runner left, so the first result line shows it and the second
        // is blank.
        QCOMPARE(h.hresult(1)->text(), QStringLiteral("Horse 2 (200)"));
        QCOMPARE(h.hresult(2)->text(), QString());
        // With eight runners, three place boxes are enabled and the fourth is not. Each list still
        // has an item at index 8 for the eighth horse.
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(h.place(k)->isEnabled(), k <= 3);
            QCOMPARE(h.place(k)->itemText(8), QStringLiteral("Horse 8 (<No Name>)"));
        }
        // The result stays the user's record; a later count has to be raised again.
        QCOMPARE(h.model->list[race].actuals.place[1], 9);
        // Editing another runner and leaving the time box raises no second question, because 8 is
        // now the accepted count.
        h.enter_runner(race, 3, "Unchanged", 180);
        h.leave(h.field("racetime"));
        QCOMPARE(h.platform.messages.size(), size_t(1)); // the new count is accepted
        close_editor(h);
        QCOMPARE(h.model->list[race].details.tot_runners, 8);
    } else {
        // On No the box goes back to 12, keeps the focus with its text selected, and every
        // runner's data is kept.
        QCOMPARE(runners->text(), QStringLiteral("12"));
        QVERIFY(runners->hasFocus());
        QCOMPARE(runners->selectedText(), QStringLiteral("12"));
        QCOMPARE(runners_of_race[9].name, std::string("Goes"));
        QCOMPARE(runners_of_race[12].rating, 250);
        QVERIFY(h.box(12)->isVisible());
        close_editor(h);
        QCOMPARE(h.model->list[race].details.tot_runners, 12);
    }
}

void RaceDetailsTest::moreRunnersAskNothing() {
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.open(race);
    FieldBox* runners = h.field("tot_runners");
    h.type(runners, QStringLiteral("12"));
    h.leave(runners);
    QVERIFY(h.platform.messages.empty());
    // Growing from 8 to 12 shows boxes 1 to 12. The new boxes 9 to 12 show the OFF picture, and
    // the place list holds 13 items for 12 runners.
    for (int k = 1; k <= MAX_RUNNERS; ++k)
        QCOMPARE(h.box(k)->isVisible(), k <= 12);
    for (int k = 9; k <= 12; ++k)
        QCOMPARE(h.box(k)->picture_name(), RunnerBox::OFF);
    QCOMPARE(h.place(1)->count(), 13);
    close_editor(h);
    QCOMPARE(h.model->list[race].details.tot_runners, 12);
    // Closing rebuilds the race's caption with the new count.
    QCOMPARE(h.model->list[race].entry.caption,
             std::string("2:30 (Runners: 12 - Top Weight: 10st 0lb)"));
}

void RaceDetailsTest::anUnchangedRunnerCountTouchesNothing() {
    // A file may hold data above the race's count; passing through the box keeps it, and
    // the selection with it.
    EditorHarness h;
    const int16_t race = h.ascot(8);
    h.enter_runner(race, 10, "Above The Count", 180);
    h.enter_runner(race, 3, "Selected", 200);
    h.open(race);
    h.click_box(3);
    FieldBox* runners = h.field("tot_runners");
    // Typing the count the race already has and leaving the box changes nothing: no question,
    // runner 10 is kept above the count, box 3 stays selected and Delete stays enabled.
    h.type(runners, QStringLiteral("8"));
    h.leave(runners);
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(h.model->list[race].runners[10].name, std::string("Above The Count"));
    QCOMPARE(h.box(3)->picture_name(), RunnerBox::SELECTED);
    QVERIFY(h.action("edit_delete_menu")->isEnabled());
}

void RaceDetailsTest::unusableRunnerCountsReturnSilently_data() {
    QTest::addColumn<QString>("typed");
    // Counts of 1, 0 and 21, letters, and an empty box are each refused.
    QTest::newRow("one") << "1";
    QTest::newRow("nought") << "0";
    QTest::newRow("twenty-one") << "21";
    QTest::newRow("letters") << "ab";
    QTest::newRow("empty") << "";
}

void RaceDetailsTest::unusableRunnerCountsReturnSilently() {
    QFETCH(QString, typed);
    EditorHarness h;
    const int16_t race = h.ascot(12);
    h.enter_runner(race, 12, "Safe", 250);
    h.open(race);
    FieldBox* runners = h.field("tot_runners");
    h.type(runners, typed);
    h.leave(runners);
    // The box returns to 12 with no message, and runner 12's data and box survive.
    QCOMPARE(runners->text(), QStringLiteral("12"));
    QVERIFY(h.platform.messages.empty());
    QCOMPARE(h.model->list[race].runners[12].name, std::string("Safe"));
    QVERIFY(h.box(12)->isVisible());
}

void RaceDetailsTest::topWeightWarning_data() {
    QTest::addColumn<bool>("rated");
    QTest::addColumn<QString>("stones");
    QTest::addColumn<QString>("pounds");
    QTest::addColumn<int>("on_leaving");
    QTest::addColumn<int>("at_closing");
    // on_leaving counts warnings raised once the pounds box is left; at_closing counts those added
    // by closing. A real change with a rated runner warns at both points. With no runner rated
    // above 0, or with the weight typed back to 140 lb, there is no warning.
    QTest::newRow("changed, a rated runner") << true << "10"
                                             << "2" << 1 << 1;
    QTest::newRow("changed, no rated runner") << false << "10"
                                              << "2" << 0 << 0;
    QTest::newRow("typed back to the same weight") << true << "10"
                                                   << "0" << 0 << 0;
    // 9 st 0 lb on leaving the stones box, 9 st 14 lb (140 lb) at closing.
    QTest::newRow("same weight written otherwise") << true << "9"
                                                   << "14" << 1 << 0;
}

void RaceDetailsTest::topWeightWarning() {
    QFETCH(bool, rated);
    QFETCH(QString, stones);
    QFETCH(QString, pounds);
    QFETCH(int, on_leaving);
    QFETCH(int, at_closing);
    EditorHarness h;
    const int16_t race = h.ascot(8, 140);
    // A rating of 200 makes the runner count as analysed; 0 leaves it unrated.
    h.enter_runner(race, 1, "Runner", rated ? 200 : 0);
    h.open(race);
    h.type(h.field("tw_stones"), stones);
    h.type(h.field("tw_pounds"), pounds); // leaves the stones box
    h.leave(h.field("tw_pounds"));
    const int before_closing = warnings(h);
    QCOMPARE(before_closing, on_leaving);
    close_editor(h);
    // Subtracting the earlier count leaves only the warnings raised by closing.
    QCOMPARE(warnings(h) - before_closing, at_closing);
    // Only the last message is checked, and only when some warning was raised.
    if (warnings(h) > 0) {
        QCOMPARE(h.platform.messages.back().text, WARNING_TEXT);
        QCOMPARE(h.platform.messages.back().icon, MessageIcon::Exclamation);
        QCOMPARE(h.platform.messages.back().buttons, MessageButtons::Ok);
    }
    // The warning informs only: ratings stay and the typed weight is stored.
    QCOMPARE(h.model->list[race].runners[1].rating, rated ? 200 : 0);
    // The stored weight is stones × 14 + pounds: 10 and 2 give 142, and 9 and 14 give 140.
    QCOMPARE(h.model->list[race].details.top_weight,
             value_of(stones.toStdString()) * 14 + value_of(pounds.toStdString()));
}

void RaceDetailsTest::closingRestoresAnEmptiedTopWeight_data() {
    QTest::addColumn<int>("metricset");
    QTest::addColumn<double>("weight");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("caption");
    QTest::newRow("stones and pounds")
        << 0 << 145.0 << 145.0 << "2:30 (Runners: 12 - Top Weight: 10st 5lb)";
    // 139.92 lb shows as 63.6 kg, and 63.6 × 2.2 = 139.92. A race at 140 lb whose kilograms box is
    // emptied also ends up stored as 139.92 with the same caption.
    QTest::newRow("kilograms entered as 63.6")
        << 1 << 139.92 << 139.92 << "2:30 (Runners: 12 - Top Weight: 63.6kg)";
    QTest::newRow("kilograms of 140 lb")
        << 1 << 140.0 << 139.92 << "2:30 (Runners: 12 - Top Weight: 63.6kg)";
}

void RaceDetailsTest::closingRestoresAnEmptiedTopWeight() {
    QFETCH(int, metricset);
    QFETCH(double, weight);
    QFETCH(double, stored);
    QFETCH(QString, caption);
    EditorHarness h;
    h.model->settings.metricset = static_cast<int16_t>(metricset);
    const int16_t race = h.ascot(12, weight);
    h.open(race);
    // Metric mode has a single kilograms box; otherwise both the stones and pounds boxes are
    // emptied.
    if (metricset == 1) {
        h.type(h.field("tw_kgs"), QString());
    } else {
        h.type(h.field("tw_stones"), QString());
        h.type(h.field("tw_pounds"), QString());
    }
    QPointer<RaceEditor> editor = h.editor();
    FieldBox* stones = h.field("tw_stones");
    FieldBox* pounds = h.field("tw_pounds");
    FieldBox* kgs = h.field("tw_kgs");
    QStringList shown;
    // The texts are captured when closed is emitted, while the boxes still exist. Once
    // close_editor returns, the editor and its child boxes have been destroyed.
    QObject::connect(editor, &RaceEditor::closed, [&] {
        shown = {stones->text(), pounds->text(), kgs->text()};
    });
    close_editor(h);
    if (metricset == 1)
        QCOMPARE(shown.at(2), QStringLiteral("63.6"));
    else
        QCOMPARE(shown.mid(0, 2), QStringList({"10", "5"}));
    QCOMPARE(h.model->list[race].details.top_weight, stored);
    QCOMPARE(QString::fromStdString(h.model->list[race].entry.caption), caption);
    // Restoring an emptied weight raises no warning.
    QVERIFY(h.platform.messages.empty());
}

void RaceDetailsTest::closingRestoresAnEmptyRaceTime() {
    EditorHarness h;
    const int16_t race = h.ascot(12);
    h.open(race);
    // An emptied race time closes back to the stored 2:30.
    h.type(h.field("racetime"), QString());
    close_editor(h);
    QCOMPARE(h.model->list[race].details.racetime, std::string("2:30"));
}

void RaceDetailsTest::anUntouchedTopWeightIsKeptExactly() {
    // 139.92 lb shows as 10 st 0 lb in stones and pounds: the fields round it. Unless the
    // user changes them, the race keeps its own weight and nobody is warned.
    EditorHarness h;
    const int16_t race = h.ascot(12, 139.92);
    h.enter_runner(race, 1, "Rated", 200);
    h.open(race);
    QCOMPARE(h.field("tw_stones")->text(), QStringLiteral("10"));
    QCOMPARE(h.field("tw_pounds")->text(), QStringLiteral("0"));
    // The stones and pounds boxes are focused and left unchanged. This must not write back the
    // rounded 140 lb, and must not warn even though a runner is rated.
    h.field("tw_stones")->setFocus(Qt::TabFocusReason);
    h.leave(h.field("tw_stones"));
    h.leave(h.field("tw_pounds"));
    close_editor(h);
    QCOMPARE(h.model->list[race].details.top_weight, 139.92);
    QVERIFY(h.platform.messages.empty());
}

WINDOW_TEST_MAIN(RaceDetailsTest)
#include "race_details_test.moc"
