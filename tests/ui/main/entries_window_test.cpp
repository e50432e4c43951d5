// The entries window: rows, tree connectors, selection, the New choices, scrolling and the
// picture buttons.
#include "main_window_harness.h"
#include "window_test_main.h"

#include <QSignalSpy>

using namespace gallopex;
using namespace gallopex::ui;

class EntriesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void rowsShowMeetingsBoldAndRacesIndented();
    void treeOfAMeetingWithThreeRaces();
    void treeAcrossTheBottomEdge();
    void raceOnTheFirstRowWithItsMeetingAbove();
    void selectingAMeetingOrARaceSetsTheNewChoices();
    void clickingAnEmptyRowChangesNothing();
    void clicksAreIgnoredWhileAnotherWindowIsOpen();
    void selectionSurvivesScrolling();
    void bringIntoView_data();
    void bringIntoView();
    void choosingANewChoice();
    void pictureButtonsShowTheirFaces();
    void wheelOverTheListScrolls();
};

// A meeting row's caption starts at x 31 and a race row's at x 48, so races sit 17 pixels further
// in. Both captions end at x 409 (31 + 378 and 48 + 361). Row 2's top at y 24 is row 1's y 8 plus
// the 16-pixel pitch.
void EntriesWindowTest::rowsShowMeetingsBoldAndRacesIndented() {
    Harness h;
    h.add_meeting("Ascot", "5 Jan, 2003");
    h.add_race("Ascot", "2:30");

    QCOMPARE(h.caption(1)->text(), QStringLiteral("Ascot"));
    QVERIFY(h.caption(1)->font().bold());
    QCOMPARE(h.caption(1)->geometry(), QRect(31, 8, 378, 17));
    QCOMPARE(h.icon(1), QStringLiteral("meetimage"));
    // A meeting row fills only the connector column, with "meetimage"; its race picture column
    // stays empty.
    QCOMPARE(h.race_icon(1), QString());

    QCOMPARE(h.caption(2)->text(), QStringLiteral("2:30 (Runners: 12 - Top Weight: 10st 0lb)"));
    QVERIFY(!h.caption(2)->font().bold());
    QCOMPARE(h.caption(2)->geometry(), QRect(48, 24, 361, 17));
    QCOMPARE(h.icon(2), QStringLiteral("divider"));
    QCOMPARE(h.race_icon(2), QStringLiteral("raceimage"));

    // The date is read on row 2, beside a race caption, and is right-aligned in a 161-pixel box
    // running from x 408 to x 569.
    QCOMPARE(h.date(2)->text(), QStringLiteral("5 Jan, 2003"));
    QCOMPARE(h.date(2)->geometry(), QRect(408, 24, 161, 17));
    QVERIFY(h.date(2)->alignment() & Qt::AlignRight);
    // The caption must fit its row: the font is sized for the 16-pixel row pitch.
    QVERIFY(QFontMetrics(h.caption(1)->font()).height() <= 17);

    // Rows past the two entries must come out blank, icons included, so text left over from a
    // longer list cannot linger.
    for (int r = 3; r <= VISIBLE_ROWS; ++r) {
        QCOMPARE(h.caption(r)->text(), QString());
        QCOMPARE(h.icon(r), QString());
    }
    // An empty row still carries the window's tooltip, the same one the panel has.
    QCOMPARE(h.caption(5)->toolTip(), QStringLiteral("Database Entries Window"));
    QCOMPARE(h.main->panel()->toolTip(), QStringLiteral("Database Entries Window"));
}

// Positions here are York 1, Ascot 2, its races 3 to 5 and Kelso 6. A race followed by another
// race of its meeting gets "divider2" and the meeting's last race gets "divider". Every meeting
// gets "meetimage" and no race picture.
void EntriesWindowTest::treeOfAMeetingWithThreeRaces() {
    Harness h;
    h.add_meeting("York");
    h.add_meeting("Ascot");
    h.add_race("Ascot", "1:30");
    h.add_race("Ascot", "2:00");
    h.add_race("Ascot", "2:30");
    h.add_meeting("Kelso");

    const QStringList icons = {"meetimage", "meetimage", "divider2",
                               "divider2",  "divider",   "meetimage"};
    for (int r = 1; r <= 6; ++r)
        QCOMPARE(h.icon(r), icons[r - 1]);
    for (int r = 3; r <= 5; ++r)
        QCOMPARE(h.race_icon(r), QStringLiteral("raceimage"));
    QCOMPARE(h.race_icon(6), QString());
}

// Eight filler entries put Ascot on row 9 and its races at positions 10 to 12. At top 1 only the
// first race is on screen, and it shows the closing "divider".
void EntriesWindowTest::treeAcrossTheBottomEdge() {
    Harness h;
    h.add_entries(8);
    h.add_meeting("Ascot"); // row 9
    h.add_race("Ascot", "1:30");
    h.add_race("Ascot", "2:00");
    h.add_race("Ascot", "2:30");

    QCOMPARE(h.icon(9), QStringLiteral("meetimage"));
    QCOMPARE(h.icon(10), QStringLiteral("divider")); // the race below is off screen
    QVERIFY(h.scroller()->isEnabled());

    // With the top at position 2, Ascot moves to row 8. The 1:30 race on row 9 now has its 2:00
    // sibling visible below it and turns into "divider2". Row 10 holds the 2:00 race with
    // "divider", because 2:30 is off screen.
    h.scroller()->setValue(2);
    QCOMPARE(h.top_row(), 2);
    QCOMPARE(h.icon(8), QStringLiteral("meetimage"));
    QCOMPARE(h.icon(9), QStringLiteral("divider2"));
    QCOMPARE(h.icon(10), QStringLiteral("divider"));
    QCOMPARE(h.caption(10)->text(), QStringLiteral("2:00 (Runners: 12 - Top Weight: 10st 0lb)"));
}

// Twelve entries scrolled to top 2 leave the meeting off screen above. Row 1 is still drawn as a
// race, indented to x 48. Row 10 (position 11) ends with "divider" even though position 12
// follows.
void EntriesWindowTest::raceOnTheFirstRowWithItsMeetingAbove() {
    Harness h;
    h.add_meeting("Ascot");
    for (int i = 1; i <= 11; ++i)
        h.add_race("Ascot", std::to_string(i) + ":15");
    h.scroller()->setValue(2);
    QCOMPARE(h.icon(1), QStringLiteral("divider2"));
    QCOMPARE(h.race_icon(1), QStringLiteral("raceimage"));
    QCOMPARE(h.caption(1)->x(), 48);
    QCOMPARE(h.icon(10), QStringLiteral("divider"));
}

// Per the test's own comments, choice states 1, 2 and 3 are New Meeting, New Race and New Horse.
// After ascot() and York, position 2 is a race and position 3 is a meeting.
void EntriesWindowTest::selectingAMeetingOrARaceSetsTheNewChoices() {
    Harness h;
    h.ascot();
    h.add_meeting("York");
    QCOMPARE(h.main->choice_state(1), ChoiceState::Chosen);
    QCOMPARE(h.main->choice_state(2), ChoiceState::Unavailable);
    QVERIFY(!h.edit()->isEnabled());

    h.click_row(2); // a race: all three offered, New Meeting stays chosen
    QCOMPARE(h.main->choice_state(1), ChoiceState::Chosen);
    QCOMPARE(h.main->choice_state(2), ChoiceState::Available);
    QCOMPARE(h.main->choice_state(3), ChoiceState::Available);
    QVERIFY(h.highlighted(2));
    QCOMPARE(h.model->list[2].entry.selected, SELECTED);
    QVERIFY(h.edit()->isEnabled() && h.del()->isEnabled());
    QVERIFY(h.action("graph_actual_menu")->isEnabled());
    QVERIFY(h.main->panel()->hasFocus());
    // The highlight colours are taken from the panel's own active palette, so the comparison holds
    // under any system theme.
    const QPalette system = h.main->panel()->palette();
    QCOMPARE(h.caption(2)->palette().color(QPalette::Window),
             system.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(h.date(2)->palette().color(QPalette::WindowText),
             system.color(QPalette::Active, QPalette::HighlightedText));
    QVERIFY(h.caption(2)->autoFillBackground());

    h.choose(3);
    // Choosing 3 and then clicking a meeting makes New Horse unavailable. The chosen state moves
    // to New Race rather than staying on an unavailable choice.
    h.click_row(3); // a meeting while New Horse is chosen: New Race takes over
    QCOMPARE(h.main->choice_state(2), ChoiceState::Chosen);
    QCOMPARE(h.main->choice_state(3), ChoiceState::Unavailable);
    QCOMPARE(h.main->choice_state(1), ChoiceState::Available);
    // Deselecting row 2 must undo its fill and return the caption to the panel's button text
    // colour. It must also set the model's selected flag back to 0.
    QVERIFY(!h.highlighted(2));
    QVERIFY(!h.caption(2)->autoFillBackground());
    QCOMPARE(h.caption(2)->palette().color(QPalette::WindowText),
             h.main->panel()->palette().color(QPalette::ButtonText));
    QCOMPARE(h.model->list[2].entry.selected, 0);

    h.click_row(2); // back to a race: New Race stays chosen, New Horse offered
    QCOMPARE(h.main->choice_state(2), ChoiceState::Chosen);
    QCOMPARE(h.main->choice_state(3), ChoiceState::Available);

    // A click on the date does the same as a click on the caption.
    QTest::mouseClick(h.date(1), Qt::LeftButton);
    QVERIFY(h.highlighted(1));
    QCOMPARE(h.model->list[1].entry.selected, SELECTED);
}

// Row 5 and the date on row 6 lie past the end of ascot()'s entries. Those clicks must leave row 1
// selected and the edit button enabled.
void EntriesWindowTest::clickingAnEmptyRowChangesNothing() {
    Harness h;
    h.ascot();
    h.click_row(1);
    h.click_row(5);
    QTest::mouseClick(h.date(6), Qt::LeftButton);
    QVERIFY(h.highlighted(1));
    QCOMPARE(h.model->list[1].entry.selected, SELECTED);
    QCOMPARE(h.model->list[5].entry.selected, 0);
    QCOMPARE(h.caption(5)->text(), QString());
    QVERIFY(h.edit()->isEnabled());
}

// Setting window_level to 1 together with set_entry_commands(false) recreates the state another
// window leaves behind. Row clicks and double clicks must then neither move the selection nor open
// anything.
void EntriesWindowTest::clicksAreIgnoredWhileAnotherWindowIsOpen() {
    Harness h;
    h.add_entries(14, 3);
    h.click_row(2);
    h.model->state.window_level = 1; // as the race editor leaves it
    h.main->set_entry_commands(false);

    h.click_row(3);
    h.double_click_row(3);
    QVERIFY(h.highlighted(2));
    QCOMPARE(h.model->list[3].entry.selected, 0);
    QVERIFY(h.main->opened.empty());
    QVERIFY(!h.edit()->isEnabled());

    // Scrolling to 3 puts position 3's caption on row 1 even while entry clicks are blocked.
    h.scroller()->setValue(3); // scrolling stays possible
    QCOMPARE(h.top_row(), 3);
    QCOMPARE(h.caption(1)->text(), QString::fromStdString(h.caption_at(3)));
}

// From top 5 onward, position 1 is off screen, so no row may be highlighted. The selection is kept
// in the model and comes back once its row is shown again.
void EntriesWindowTest::selectionSurvivesScrolling() {
    Harness h;
    h.add_entries(20);
    h.click_row(1);
    h.scroller()->setValue(5);
    for (int r = 1; r <= VISIBLE_ROWS; ++r)
        QVERIFY(!h.highlighted(r));
    h.scroller()->setValue(1);
    QVERIFY(h.highlighted(1));
    QCOMPARE(h.caption(1)->text(), QStringLiteral("M1"));
}

// Each case scrolls a list of `entries` to `top`, brings `position` into view, and expects the row
// it lands on and the new top. The top never goes past entries minus 9, so 25 entries stop at top
// 16 and 180 stop at top 171.
void EntriesWindowTest::bringIntoView_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("new_top");

    // Only two entries follow position 23 of 25, so it cannot be row 1. Top 16 shows 16 to 25,
    // which puts 23 on row 23 - 16 + 1 = 8.
    QTest::newRow("below: fewer than nine follow") << 25 << 1 << 23 << 8 << 16;
    QTest::newRow("below: enough follow") << 25 << 1 << 12 << 1 << 12;
    // An entry above the shown rows becomes the new top and lands on row 1.
    QTest::newRow("above the rows") << 25 << 10 << 4 << 1 << 4;
    QTest::newRow("the last entry") << 25 << 1 << 25 << 10 << 16;
    // 180 entries end at top 171, so position 175 lands on row 175 - 171 + 1 = 5.
    QTest::newRow("near the end of a full list") << 180 << 1 << 175 << 5 << 171;
}

void EntriesWindowTest::bringIntoView() {
    QFETCH(int, entries);
    QFETCH(int, top);
    QFETCH(int, position);
    QFETCH(int, row);
    QFETCH(int, new_top);
    Harness h;
    h.add_entries(entries);
    h.scroller()->setValue(top);
    // bring_into_view returns the screen row, and the scroller must end up at the same top as the
    // window.
    QCOMPARE(h.main->bring_into_view(static_cast<int16_t>(position)), row);
    QCOMPARE(h.top_row(), new_top);
    QCOMPARE(h.scroller()->value(), new_top);
    QCOMPARE(h.caption(row)->text(), QString::fromStdString(h.caption_at(position)));
}

void EntriesWindowTest::choosingANewChoice() {
    Harness h;
    h.ascot();

    // Choosing New Race while it is unavailable must leave New Meeting chosen.
    h.choose(2); // unavailable: nothing
    QCOMPARE(h.main->choice_state(1), ChoiceState::Chosen);
    QCOMPARE(h.main->choice_state(2), ChoiceState::Unavailable);

    h.click_row(2);
    // The caption chooses as well as the bullet.
    QTest::mouseClick(h.find<QLabel>("newlabel3"), Qt::LeftButton);
    QCOMPARE(h.main->choice_state(1), ChoiceState::Available);
    QCOMPARE(h.main->choice_state(2), ChoiceState::Available);
    QCOMPARE(h.main->choice_state(3), ChoiceState::Chosen);

    auto* bullet = h.find<QLabel>("newitem2");
    QCOMPARE(bullet->toolTip(), QStringLiteral("Select to Create New Race"));
    // Selecting the meeting makes New Horse unavailable again. Its label turns grey (192, 192,
    // 192), while the still available New Race label is black.
    h.click_row(1);
    QCOMPARE(h.main->choice_state(3), ChoiceState::Unavailable);
    auto* label = h.find<QLabel>("newlabel3");
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(192, 192, 192));
    QCOMPARE(h.find<QLabel>("newlabel2")->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// Faces follow a pattern: an "off" face while disabled, an "in" face while pressed, and the plain
// face when enabled and released.
void EntriesWindowTest::pictureButtonsShowTheirFaces() {
    Harness h;
    h.add_meeting("Ascot");
    QCOMPARE(h.go()->face(), QStringLiteral("gobutimg"));
    QCOMPARE(h.edit()->face(), QStringLiteral("editbutoffimg"));
    QCOMPARE(h.del()->face(), QStringLiteral("delbutoffimg"));

    // A disabled button takes neither presses nor clicks.
    QSignalSpy edit_clicks(h.edit(), &QAbstractButton::clicked);
    QTest::mousePress(h.edit(), Qt::LeftButton);
    QCOMPARE(h.edit()->face(), QStringLiteral("editbutoffimg"));
    QTest::mouseRelease(h.edit(), Qt::LeftButton);
    QCOMPARE(edit_clicks.count(), 0);

    h.click_row(1);
    QCOMPARE(h.edit()->face(), QStringLiteral("editbutimg"));
    QCOMPARE(h.del()->face(), QStringLiteral("delbutimg"));

    // The face is back to normal when the click is handled.
    QString face_at_click;
    QObject::connect(h.del(), &QAbstractButton::clicked, [&] { face_at_click = h.del()->face(); });
    // The delete click brings up exactly one message; answering No keeps the entries.
    h.platform.default_answer = MessageAnswer::No;
    QTest::mousePress(h.del(), Qt::LeftButton);
    QCOMPARE(h.del()->face(), QStringLiteral("delbutinimg"));
    QTest::mouseRelease(h.del(), Qt::LeftButton);
    QCOMPARE(face_at_click, QStringLiteral("delbutimg"));
    QCOMPARE(h.platform.messages.size(), size_t(1));

    QTest::mousePress(h.go(), Qt::LeftButton);
    QCOMPARE(h.go()->face(), QStringLiteral("gobutinimg"));
    QTest::mouseRelease(h.go(), Qt::LeftButton);
    QCOMPARE(h.go()->face(), QStringLiteral("gobutimg"));

    QCOMPARE(h.go()->toolTip(), QStringLiteral("Create New Item"));
    QCOMPARE(h.edit()->toolTip(), QStringLiteral("Edit Selected Database Entry"));
    QCOMPARE(h.del()->toolTip(), QStringLiteral("Delete Selected Database Entry"));
}

// One wheel notch down (angle delta -120) over the panel must move the top past 1 and redraw row 1
// from the new top.
void EntriesWindowTest::wheelOverTheListScrolls() {
    Harness h;
    h.add_entries(30);
    const QPoint inside(200, 50);
    QWheelEvent down(inside, h.main->panel()->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(h.main->panel(), &down);
    QVERIFY(h.top_row() > 1);
    QCOMPARE(h.caption(1)->text(), QString::fromStdString(h.caption_at(h.top_row())));
}

WINDOW_TEST_MAIN(EntriesWindowTest)
#include "entries_window_test.moc"
