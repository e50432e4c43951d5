// A race's top weight is one weight in every window: the add-race wizard takes it, the race
// editor shows it, and the horse wizard checks and rates the weight carried against the top
// weight the race editor shows, in whatever units the user works in.
#include "race_editor_harness.h"
#include "window_test_main.h"

#include "ui/wizards/add_race_wizard.h"

#include <QPointer>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// The horse wizard for runner 1 of the open race, walked to its weight step.
HorseWizard* wizard_at_weight(EditorHarness& h) {
    h.editor()->edithorse(1);
    HorseWizard* wizard = h.wizard();
    EditorHarness::activate(wizard);
    h.set_text("horsename", QStringLiteral("Red Rum"));
    h.next();
    h.form_box(1)->setText(QStringLiteral("1"));
    h.next();
    h.set_text("horseage", QStringLiteral("5"));
    h.next();
    return wizard;
}

// Types a weight carried in stones and pounds and presses Next: true when it was taken.
bool carried(EditorHarness& h, const char* stones, const char* pounds) {
    const size_t before = h.platform.messages.size();
    h.set_text("tw_stones", QString::fromLatin1(stones));
    h.set_text("tw_pounds", QString::fromLatin1(pounds));
    h.next();
    return h.platform.messages.size() == before;
}

const char* const ABOVE_TOP =
    "Please make sure that the Weight Carried value is no more than the Top Weight.";

} // namespace

class TopWeightTest : public QObject {
    Q_OBJECT

private slots:
    void oneHundredStonesIsOneWeightInEveryWindow();
    void aKilogramTopWeightInStonesAndPounds();
    void aStonesTopWeightInKilogramsRatesAsShown();
};

void TopWeightTest::oneHundredStonesIsOneWeightInEveryWindow() {
    EditorHarness h;
    h.add_meeting("Ascot");
    // The add-race wizard: 99 st 14 lb is 100 st.
    h.main->select_row(1);
    h.main->choose_new(MainWindow::NEW_RACE);
    h.main->create();
    QPointer<AddRaceWizard> addrace = h.main->findChild<AddRaceWizard*>();
    QVERIFY(addrace);
    auto type = [&](const char* box, const char* text) {
        addrace->findChild<QLineEdit*>(QString::fromLatin1(box))
            ->setText(QString::fromLatin1(text));
    };
    auto next = [&] {
        QTest::mouseClick(addrace->findChild<QPushButton*>("nextbut"), Qt::LeftButton);
    };
    type("racetime", "2:30");
    next();
    type("tot_runners", "8");
    next();
    type("tw_stones", "99");
    type("tw_pounds", "14");
    next();
    QTRY_VERIFY(!addrace);
    QCOMPARE(h.model->list[2].details.top_weight, 1400.0);
    QCOMPARE(h.model->list[2].entry.caption,
             std::string("2:30 (Runners: 8 - Top Weight: 100st 0lb)"));

    // The race editor shows it as 100 st 0 lb.
    h.open(2);
    QCOMPARE(h.field("tw_stones")->text(), QStringLiteral("100"));
    QCOMPARE(h.field("tw_pounds")->text(), QStringLiteral("0"));

    // The horse wizard checks against it: the tick fills 100 st 0 lb, which passes, and so
    // does 99 st 14 lb; 100 st 1 lb is too much.
    wizard_at_weight(h);
    QCOMPARE(h.wizard()->tw_label_text(), std::string("1400"));
    h.in_wizard<QCheckBox>("tw_check")->click();
    QCOMPARE(h.wizard_box("tw_stones")->text(), QStringLiteral("100"));
    QCOMPARE(h.wizard_box("tw_pounds")->text(), QStringLiteral("0"));
    QVERIFY(!carried(h, "100", "1"));
    QCOMPARE(h.messages().back(), std::string(ABOVE_TOP));
    QVERIFY(carried(h, "99", "14"));
    h.back();
    QCOMPARE(h.wizard_box("tw_stones")->text(), QStringLiteral("100"));
    QCOMPARE(h.wizard_box("tw_pounds")->text(), QStringLiteral("0"));
    h.next();
    h.set_text("sp", QStringLiteral("1"));
    h.next();
    QTRY_VERIFY(!h.wizard());
    QCOMPARE(h.model->list[2].runners[1].weight, 1400.0);

    // Closed untouched, the race keeps its top weight.
    h.action("file_close_menu")->trigger();
    QTRY_VERIFY(!h.editor());
    QCOMPARE(h.model->list[2].details.top_weight, 1400.0);
}

void TopWeightTest::aKilogramTopWeightInStonesAndPounds() {
    // A race entered as 63.6 kg keeps 139.92 lb; the user then works in stones and pounds.
    EditorHarness h;
    const int16_t race = h.ascot(8, 63.6 * 2.2);
    h.open(race);
    QCOMPARE(h.field("tw_stones")->text(), QStringLiteral("10"));
    QCOMPARE(h.field("tw_pounds")->text(), QStringLiteral("0"));

    wizard_at_weight(h);
    QCOMPARE(h.wizard()->tw_label_text(), std::string("140"));
    QVERIFY(!carried(h, "10", "1"));
    QVERIFY(carried(h, "9", "7"));
    h.set_text("sp", QStringLiteral("2"));
    h.next();
    QTRY_VERIFY(!h.wizard());
    QCOMPARE(h.messages(), std::vector<std::string>{ABOVE_TOP});
    // Rated against the 10 st 0 lb the editor shows: 7 lb under it is grade C. Age 5 B,
    // six results of 1 A x6, second in the betting B, number 1 of 8 C: A 6, B 2, C 2 is
    // 137 + 70 + 34.
    const Runner& runner = h.model->list[race].runners[1];
    QCOMPARE(runner.weight, 133.0);
    QCOMPARE(runner.rating, 241);

    // Closed untouched, the race keeps its 139.92 lb.
    h.action("file_close_menu")->trigger();
    QTRY_VERIFY(!h.editor());
    QCOMPARE(h.model->list[race].details.top_weight, 63.6 * 2.2);
}

void TopWeightTest::aStonesTopWeightInKilogramsRatesAsShown() {
    // A 9 st 7 lb race (133 lb) read in kilograms shows 60.5 kg, which is 133.1 lb: the
    // runner is rated against that, as the user reads it.
    EditorHarness h;
    h.model->settings.metricset = 1;
    const int16_t race = h.ascot(8, 133);
    h.enter_runner(race, 2, "Rated", 175);
    h.open(race);
    QCOMPARE(h.field("tw_kgs")->text(), QStringLiteral("60.5"));

    wizard_at_weight(h);
    QCOMPARE(h.wizard()->tw_label_text(), std::string("133.1"));
    h.set_text("tw_kgs", QStringLiteral("58.9"));
    h.next();
    h.set_text("sp", QStringLiteral("1"));
    h.next();
    QTRY_VERIFY(!h.wizard());
    QVERIFY(h.messages().empty());
    // 58.9 kg is 129.58 lb, 3.52 lb under the top weight: 4 lb, grade D (against the
    // stored 133 lb it would be 3 lb, grade E, and 269). Age 5 B, six results of 1 A x6,
    // favourite A, number 1 of 8 C: A 7, B 1, C 1, D 1 is 161 + 45 + 31 + 41.
    const Runner& runner = h.model->list[race].runners[1];
    QCOMPARE(runner.rating, 278);
    // 278 against 175 is a margin of 103: the 4 point win (2 points each at 269).
    QCOMPARE(h.hresult(1)->text(), QStringLiteral("Horse 1 (278)"));
    QCOMPARE(h.hresult(1)->toolTip(), QStringLiteral("Suggested Bet: 4 point win on horse 1"));

    // Closed untouched, the race keeps its 133 lb and nobody is warned.
    h.action("file_close_menu")->trigger();
    QTRY_VERIFY(!h.editor());
    QCOMPARE(h.model->list[race].details.top_weight, 133.0);
    QVERIFY(h.messages().empty());
}

WINDOW_TEST_MAIN(TopWeightTest)
#include "top_weight_test.moc"
