// The main window's commands: Create, naming a meeting, Edit, Delete, Analyse, the
// tutorial pointers, Help and Exit.
#include "main_window_harness.h"
#include "window_test_main.h"

#include <QAbstractItemView>
#include <QLineEdit>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

void type_name(Harness& h, const QString& text) {
    h.field()->lineEdit()->selectAll();
    bool typeable = true;
    // One character outside the range makes typeable false, and it stays false for the rest of the
    // loop.
    for (QChar c : text)
        typeable = typeable && c.unicode() >= 32 && c.unicode() < 128;
    if (typeable)
        QTest::keyClicks(h.field(), text);
    else
        h.field()->lineEdit()->insert(text); // as pasted: the test keyboard types ASCII only
}

// Moves the keyboard focus out of the name field, as a click on the panel's border does.
void click_elsewhere(Harness& h) {
    // The point (3, 3) lies inside the panel, so the click lands on the panel itself rather than
    // on the name field or on a row.
    QTest::mouseClick(h.main->panel(), Qt::LeftButton, {}, QPoint(3, 3));
}

} // namespace

// Qt Test runs each private slot as one test. A slot ending in _data fills the table of rows for
// the slot of the same name, which reads each row with QFETCH.
class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void newMeetingOpensTheNameField_data();
    void newMeetingOpensTheNameField();
    void namingWithEnter_data();
    void namingWithEnter();
    void aCourseChosenFromTheListFillsTheField();
    void namingFieldLosingFocusKeepsTheOldName();
    void scrollingHidesTheNameField();
    void editOfAMeetingRenamesOnlyTheMeeting();
    void editAndDoubleClickOfARaceOpenTheRaceEditor();
    void deleteKeysAskOnlyWithASelection_data();
    void deleteKeysAskOnlyWithASelection();
    void deleteAMeetingWithItsRaces_data();
    void deleteAMeetingWithItsRaces();
    void deleteAnsweredNoChangesNothing();
    void deletingARaceResetsTheChoices();
    void newRaceOpensTheWizardForTheMeeting();
    void newHorseOpensTheRaceEditorForANewRunner();
    void createDoesNothingWhileAnotherWindowIsOpen();
    void aFullListRefusesNewEntries();
    void finishOfAWizardHandsTheWindowBack();
    void analyseFindsTheMeetingAndItsRaces();
    void helpAboutAndExit();
    void menusAndShortcuts();
};

void CommandsTest::newMeetingOpensTheNameField_data() {
    // For each row: how many entries come before the new meeting, the top row expected afterwards,
    // the name field's y position, and whether the scroll bar is enabled.
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("field_y");
    QTest::addColumn<bool>("scrollable");

    // In these figures the rows are 16 pixels apart, starting at 6. Five entries put the new
    // meeting at position 6, which is row 6, so y is 6 + 5 × 16 = 86. Twelve entries put it at
    // position 13; with top 4 that is row 10, so y is 150.
    QTest::newRow("empty list") << 0 << 1 << 6 << false;
    QTest::newRow("five entries") << 5 << 1 << 86 << false;
    QTest::newRow("nine entries: the tenth row") << 9 << 1 << 150 << true;
    QTest::newRow("twelve entries") << 12 << 4 << 150 << true;
}

void CommandsTest::newMeetingOpensTheNameField() {
    QFETCH(int, entries);
    QFETCH(int, top);
    QFETCH(int, field_y);
    QFETCH(bool, scrollable);
    Harness h;
    h.add_entries(entries, 2);
    // Any existing entry is selected first, so the test can check that creating the meeting moves
    // the selection away from it.
    if (entries > 0)
        h.click_row(1);

    h.click_go();
    // The new meeting is appended after the last entry. With 5 entries it lands at position 6, and
    // next_free becomes 7.
    const int position = entries + 1;
    QCOMPARE(h.next_free(), position + 1);
    QCOMPARE(h.caption_at(position), std::string("<No Name>"));
    QCOMPARE(h.model->list[position].entry.datecreate, std::string("16 Dec, 2026"));
    QCOMPARE(h.model->list[position].entry.kind, EntryKind::Meeting);
    QCOMPARE(h.model->list[position].entry.selected, SELECTED);
    if (entries > 0)
        QCOMPARE(h.model->list[1].entry.selected, 0);
    QCOMPARE(h.top_row(), top);
    QCOMPARE(h.scroller()->isEnabled(), scrollable);
    QCOMPARE(h.scroller()->value(), top);

    QVERIFY(h.field()->isVisible());
    QCOMPARE(h.field()->geometry(), QRect(31, field_y, 193, 21));
    QCOMPARE(h.field()->currentText(), QStringLiteral("<No Name>"));
    QCOMPARE(h.field()->lineEdit()->selectedText(), QStringLiteral("<No Name>"));
    QVERIFY(h.field()->hasFocus());
    // While the name is being typed, Edit, Delete and Analyse stay off even though the new meeting
    // is selected.
    QVERIFY(!h.edit()->isEnabled() && !h.del()->isEnabled());
    QVERIFY(!h.action("graph_actual_menu")->isEnabled());
    // The new row is not highlighted under the field.
    const int row = position - top + 1;
    QCOMPARE(h.caption(row)->text(), QStringLiteral("<No Name>"));
    QVERIFY(!h.highlighted(row));
}

void CommandsTest::namingWithEnter_data() {
    // typed is what reaches the field; stored is the caption and the meeting name that Enter
    // keeps.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("typed name") << QStringLiteral("Ascot") << QStringLiteral("Ascot");
    QTest::newRow("empty field") << QString() << QStringLiteral("<No Name>");
    // Typing the first letters of a course does not complete them: "newm" is stored as typed.
    QTest::newRow("the first letters of a course, as typed")
        << QStringLiteral("newm") << QStringLiteral("newm");
    QTest::newRow("a course's first letters in its own spelling")
        << QStringLiteral("Newb") << QStringLiteral("Newb");
    // Each line break becomes a blank. "Down\nRoyal\r" is stored as "Down Royal ", trailing blank
    // included.
    QTest::newRow("pasted with line breaks: one line of the file")
        << QStringLiteral("Down\nRoyal\r") << QStringLiteral("Down Royal ");
    // Leading and trailing blanks are kept, and the é survives the trip into the model.
    QTest::newRow("name with blanks and a Latin-1 letter")
        << QStringLiteral(" Down Royal \u00e9") << QStringLiteral(" Down Royal \u00e9");
}

void CommandsTest::namingWithEnter() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Harness h;
    // The course list is given only so the test can show that Enter stores the typed text rather
    // than a matching course.
    h.field()->set_courses({"Newbury", "Newmarket", "Ascot"});
    h.add_entries(3, 1);
    h.click_go();
    type_name(h, typed);
    // After an empty type_name the field still holds the selected "<No Name>". Clearing it makes
    // Enter see an empty field, which is stored as "<No Name>".
    if (typed.isEmpty())
        h.field()->clearEditText();
    QTest::keyClick(h.field(), Qt::Key_Return);

    // The model's string is read back as Latin-1, so the é must be one Latin-1 byte for this
    // comparison to hold.
    QCOMPARE(QString::fromLatin1(h.caption_at(4).c_str()), stored);
    QCOMPARE(QString::fromLatin1(h.model->list[4].details.meetname.c_str()), stored);
    QCOMPARE(h.model->list[4].entry.datecreate, std::string("16 Dec, 2026"));
    QCOMPARE(h.next_free(), 5);
    QVERIFY(!h.field()->isVisible());
    QVERIFY(h.highlighted(4));
    QCOMPARE(h.caption(4)->text(), stored);
    QVERIFY(h.edit()->isEnabled() && h.del()->isEnabled());
    // Once the meeting is named and selected, choice 1 is chosen, choice 2 is offered, and choice
    // 3 is not.
    QCOMPARE(h.main->choice_state(1), ChoiceState::Chosen);
    QCOMPARE(h.main->choice_state(2), ChoiceState::Available);
    QCOMPARE(h.main->choice_state(3), ChoiceState::Unavailable);
    QCOMPARE(h.field()->count(), 3); // Enter adds nothing to the course list
}

void CommandsTest::aCourseChosenFromTheListFillsTheField() {
    Harness h;
    h.field()->set_courses({"Newbury", "Newmarket", "Ascot"});
    h.click_go();
    type_name(h, QStringLiteral("newm"));
    // Typing alone changes nothing but the field's text.
    QCOMPARE(h.field()->currentText(), QStringLiteral("newm"));
    // The list opens on the first course that starts with what is typed.
    h.field()->showPopup();
    QAbstractItemView* list = h.field()->view();
    // The popup can become visible only after events are processed, so QTRY_VERIFY waits for it
    // instead of checking once.
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Newmarket"));
    QCOMPARE(h.field()->currentText(), QStringLiteral("newm"));
    // Return in the popup copies the course into the field. The Return on the field that follows
    // is what stores it, at position 1 of the empty list.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(h.field()->currentText(), QStringLiteral("Newmarket"));
    QTest::keyClick(h.field(), Qt::Key_Return);
    QCOMPARE(h.caption_at(1), std::string("Newmarket"));
}

void CommandsTest::namingFieldLosingFocusKeepsTheOldName() {
    Harness h;
    h.add_meeting("Ascot");
    h.click_go();
    type_name(h, QStringLiteral("York"));
    // Losing focus neither stores nor drops the typed text.
    click_elsewhere(h);

    QVERIFY(h.field()->isVisible()); // the field stays with its text
    QCOMPARE(h.field()->currentText(), QStringLiteral("York"));
    QCOMPARE(h.caption_at(2), std::string("<No Name>"));

    // Selecting a row is what ends naming. The text "York" is thrown away and the row keeps "<No
    // Name>".
    h.click_row(1); // the next selection drops what was typed
    QVERIFY(!h.field()->isVisible());
    QCOMPARE(h.caption_at(2), std::string("<No Name>"));
    QCOMPARE(h.caption(2)->text(), QStringLiteral("<No Name>"));
}

void CommandsTest::scrollingHidesTheNameField() {
    Harness h;
    // The new meeting lands at position 15, below the first screen of rows.
    h.add_entries(14);
    h.click_go();
    type_name(h, QStringLiteral("York"));
    // Scrolling ends naming, just as a click elsewhere would. The entry stays selected at 15, but
    // Edit and Delete stay off.
    h.scroller()->setValue(2);

    QVERIFY(!h.field()->isVisible());
    QCOMPARE(h.caption_at(15), std::string("<No Name>"));
    QCOMPARE(h.model->list[15].entry.selected, SELECTED);
    QVERIFY(!h.edit()->isEnabled() && !h.del()->isEnabled());
    // With top 6, position 15 is row 6 + 10 − 1 = 15 − 6 + 1 = 10, which is highlighted again
    // without the field.
    h.scroller()->setValue(6);
    QVERIFY(h.highlighted(10));
    QVERIFY(!h.field()->isVisible());
}

void CommandsTest::editOfAMeetingRenamesOnlyTheMeeting() {
    Harness h;
    h.ascot();
    h.click_row(1);
    QTest::mouseClick(h.edit(), Qt::LeftButton);

    QVERIFY(h.field()->isVisible());
    // A y of 6 is row 1, the meeting's own row.
    QCOMPARE(h.field()->y(), 6);
    QCOMPARE(h.field()->lineEdit()->selectedText(), QStringLiteral("Ascot"));
    QVERIFY(!h.highlighted(1));
    QCOMPARE(h.model->list[1].entry.selected, SELECTED);
    QVERIFY(!h.edit()->isEnabled());

    type_name(h, QStringLiteral("Sandown"));
    // Key_Enter (the keypad key) commits the name just as Return does in namingWithEnter.
    QTest::keyClick(h.field(), Qt::Key_Enter);
    QCOMPARE(h.caption_at(1), std::string("Sandown"));
    // Renaming keeps the meeting's creation date, and it leaves its race's meeting name at
    // "Ascot".
    QCOMPARE(h.model->list[1].entry.datecreate, std::string("5 Jan, 2003"));
    QCOMPARE(h.model->list[2].details.meetname, std::string("Ascot"));

    // Renaming again but clicking another row first keeps the name.
    h.double_click_row(1);
    QVERIFY(h.field()->isVisible());
    type_name(h, QStringLiteral("Kelso"));
    h.click_row(2);
    QCOMPARE(h.caption_at(1), std::string("Sandown"));
    QVERIFY(!h.field()->isVisible());
}

void CommandsTest::editAndDoubleClickOfARaceOpenTheRaceEditor() {
    Harness h;
    h.add_entries(20, 4);
    h.click_row(3);
    // Edit first scrolls the selection back to the top, at position 3, and then records the opened
    // window.
    h.scroller()->setValue(8); // the selection off screen: Edit brings it back
    QTest::mouseClick(h.edit(), Qt::LeftButton);
    QCOMPARE(h.top_row(), 3);
    QCOMPARE(h.main->opened.size(), size_t(1));
    QCOMPARE(h.main->opened[0].window, std::string("editrace"));
    QCOMPARE(h.main->opened[0].position, 3);
    QCOMPARE(h.main->opened[0].new_horse, false);
    QCOMPARE(h.main->opened[0].window_level, 1);
    QVERIFY(!h.main->opened[0].entry_commands);

    // The test ends the child window itself. This resets window_level to 0, which turns Edit back
    // on.
    h.main->child_window_closed();
    QCOMPARE(h.model->state.window_level, 0);
    QVERIFY(h.edit()->isEnabled());
    // With the top still 3, row 5 is position 3 + 5 − 1 = 7.
    h.double_click_row(5); // the first race of the second meeting
    QCOMPARE(h.main->opened.size(), size_t(2));
    QCOMPARE(h.main->opened[1].position, 7);
    QVERIFY(h.highlighted(5));
}

void CommandsTest::deleteKeysAskOnlyWithASelection_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("selected");
    QTest::newRow("Backspace, row selected") << int(Qt::Key_Backspace) << true;
    QTest::newRow("Delete, row selected") << int(Qt::Key_Delete) << true;
    QTest::newRow("Backspace, nothing selected") << int(Qt::Key_Backspace) << false;
    QTest::newRow("Delete, nothing selected") << int(Qt::Key_Delete) << false;
}

void CommandsTest::deleteKeysAskOnlyWithASelection() {
    QFETCH(int, key);
    QFETCH(bool, selected);
    Harness h;
    h.ascot();
    if (selected)
        h.click_row(2);
    // The answer No keeps the list unchanged, so the count of entries below only shows that
    // nothing was deleted.
    h.platform.default_answer = MessageAnswer::No;
    h.main->panel()->setFocus();
    // The key is stored as an int in the data table and cast back to Qt::Key here.
    QTest::keyClick(h.main->panel(), Qt::Key(key));
    QTest::keyClick(h.main->panel(), Qt::Key_X); // any other key: nothing

    if (selected) {
        // Each delete key asks exactly once, and only when a row is selected. The X key that
        // follows adds no message.
        QCOMPARE(h.platform.messages.size(), size_t(1));
        QCOMPARE(
            h.platform.messages[0],
            (Message{MessageIcon::Question, "Delete Item",
                     "Delete selected race information,\nAre you sure?", MessageButtons::YesNo}));
    } else {
        QVERIFY(h.platform.messages.empty());
    }
    QCOMPARE(h.next_free(), 3);
}

void CommandsTest::deleteAMeetingWithItsRaces_data() {
    // The figures trace to the expected results row by row. In the third row, 16 meetings come
    // before Ascot at 17, and its races take 18 to 20, so 20 entries remain... after the delete,
    // 16 remain and next_free is 17. The top then moves from 11 up to 17 − 10 = 7.
    QTest::addColumn<int>("before_races");    // entries before the meeting
    QTest::addColumn<int>("races");           // races of the meeting
    QTest::addColumn<int>("after");           // entries after its races
    QTest::addColumn<int>("top");             // scrolled to before the delete
    QTest::addColumn<bool>("scroll_enabled"); // afterwards
    QTest::addColumn<int>("new_top");

    QTest::newRow("fifteen entries, four races: fits") << 5 << 4 << 5 << 6 << false << 1;
    // Here 2 + 1 + 2 + 25 = 30 entries become 27 after the delete, and top 3 is kept.
    QTest::newRow("thirty entries keep their scroll position") << 2 << 2 << 25 << 3 << true << 3;
    QTest::newRow("scrolled to the end: the top moves up") << 16 << 3 << 0 << 11 << true << 7;
    QTest::newRow("a meeting without races") << 0 << 0 << 12 << 1 << true << 1;
}

void CommandsTest::deleteAMeetingWithItsRaces() {
    QFETCH(int, before_races);
    QFETCH(int, races);
    QFETCH(int, after);
    QFETCH(int, top);
    QFETCH(bool, scroll_enabled);
    QFETCH(int, new_top);
    Harness h;
    for (int i = 0; i < before_races; ++i)
        h.add_meeting("B" + std::to_string(i));
    h.add_meeting("Ascot");
    for (int i = 0; i < races; ++i)
        h.add_race("Ascot", std::to_string(i + 1) + ":00");
    for (int i = 0; i < after; ++i)
        h.add_meeting("A" + std::to_string(i));
    const int total = before_races + 1 + races + after;
    const int meeting = before_races + 1;
    // The meeting is scrolled into view and then clicked on its row. After that the view scrolls
    // to `top`, so the meeting may be off screen when Delete is clicked.
    h.main->bring_into_view(static_cast<int16_t>(meeting));
    h.click_row(meeting - h.top_row() + 1);
    h.scroller()->setValue(top);

    // No answer is set here, and the test expects the deletion to go ahead.
    QTest::mouseClick(h.del(), Qt::LeftButton);

    QCOMPARE(h.platform.messages.size(), size_t(1));
    const std::string count = std::to_string(races);
    QCOMPARE(h.platform.messages[0].text, "Delete the \"Ascot\" meeting and the " + count +
                                              " associated race(s),\nAre you sure?");
    QCOMPARE(h.platform.messages[0].title, std::string("Delete Item"));
    QCOMPARE(h.platform.messages[0].icon, MessageIcon::Question);
    // The meeting and all its races go. In the first row, 15 − 1 − 4 = 10 entries remain.
    const int remaining = total - 1 - races;
    QCOMPARE(h.next_free(), remaining + 1);
    QCOMPARE(h.scroller()->isEnabled(), scroll_enabled);
    QCOMPARE(h.top_row(), new_top);
    if (scroll_enabled)
        QCOMPARE(h.scroller()->maximum(), remaining + 1 - 10);
    // The remaining entries are packed down from position 1. Every place after them, up to
    // MAX_ENTRIES, is Empty.
    for (int p = 1; p <= remaining; ++p)
        QVERIFY(h.caption_at(p) != "Ascot" && h.model->list[p].details.meetname != "Ascot");
    for (int p = remaining + 1; p <= MAX_ENTRIES; ++p)
        QCOMPARE(h.model->list[p].entry.kind, EntryKind::Empty);
    // The rows show the list from the new top, blank past its end.
    for (int r = 1; r <= VISIBLE_ROWS; ++r) {
        const int p = new_top + r - 1;
        QCOMPARE(h.caption(r)->text(),
                 QString::fromStdString(p <= remaining ? h.caption_at(p) : ""));
        QVERIFY(!h.highlighted(r));
    }
    QVERIFY(!h.edit()->isEnabled());
    // With nothing selected, only choice 1 stays chosen, and choice 2 becomes unavailable.
    QCOMPARE(h.main->choice_state(1), ChoiceState::Chosen);
    QCOMPARE(h.main->choice_state(2), ChoiceState::Unavailable);
}

void CommandsTest::deleteAnsweredNoChangesNothing() {
    Harness h;
    h.add_entries(30, 2);
    h.click_row(5);
    h.scroller()->setValue(15);
    h.platform.default_answer = MessageAnswer::No;
    QTest::mouseClick(h.del(), Qt::LeftButton);
    // Delete answered No leaves all 30 entries.
    QCOMPARE(h.next_free(), 31);
    // Before asking, Delete scrolled the selection at position 5 to the top, so it now sits on row
    // 1.
    QCOMPARE(h.top_row(), 5); // scrolled into view to ask, and left there
    QVERIFY(h.highlighted(1));
    QCOMPARE(h.model->list[5].entry.selected, SELECTED);
    QVERIFY(h.del()->isEnabled());
}

void CommandsTest::deletingARaceResetsTheChoices() {
    Harness h;
    h.ascot();
    h.add_race("Ascot", "3:00");
    // Row 2 is the race that ascot() added; choosing 3 before deleting shows that the choice does
    // not survive the delete.
    h.click_row(2);
    h.choose(3);
    QTest::mouseClick(h.del(), Qt::LeftButton);
    QCOMPARE(h.next_free(), 3);
    // The 3:00 race moves up into position 2, and row 3 is left blank with no icon.
    QCOMPARE(h.caption_at(2), std::string("3:00 (Runners: 12 - Top Weight: 10st 0lb)"));
    QCOMPARE(h.caption(3)->text(), QString());
    QCOMPARE(h.icon(3), QString());
    QCOMPARE(h.icon(2), QStringLiteral("divider"));
    QCOMPARE(h.main->choice_state(1), ChoiceState::Chosen);
    QCOMPARE(h.main->choice_state(2), ChoiceState::Unavailable);
    QCOMPARE(h.main->choice_state(3), ChoiceState::Unavailable);
    // The choices go back to 1, and the Go button shows its plain face.
    QCOMPARE(h.go()->face(), QStringLiteral("gobutimg"));
}

void CommandsTest::newRaceOpensTheWizardForTheMeeting() {
    Harness h;
    h.add_entries(30, 5); // meetings at 1, 7, 13, 19, 25
    // Position 4 falls between the meetings at 1 and 7, so it is a race of the meeting at 1.
    h.click_row(4);       // a race of the meeting at 1
    h.choose(2);
    // With top 20, the meeting at 1 is off screen. Opening the wizard scrolls back so that it is
    // at the top.
    h.scroller()->setValue(20); // the meeting off screen
    h.click_go();
    QCOMPARE(h.main->opened.size(), size_t(1));
    QCOMPARE(h.main->opened[0].window, std::string("addrace"));
    QCOMPARE(h.main->opened[0].position, 1);
    QCOMPARE(h.main->opened[0].window_level, 1);
    QVERIFY(!h.main->opened[0].entry_commands);
    QCOMPARE(h.top_row(), 1);

    // With the meeting on screen nothing moves.
    h.main->child_window_closed();
    h.scroller()->setValue(8);
    // With top 8, row 10 is position 8 + 10 − 1 = 17. Its meeting at 13 is on screen (8 to 17), so
    // the top stays 8.
    h.click_row(10); // position 17: a race of the meeting at 13
    h.click_go();
    QCOMPARE(h.main->opened[1].position, 13);
    QCOMPARE(h.top_row(), 8);
}

void CommandsTest::newHorseOpensTheRaceEditorForANewRunner() {
    Harness h;
    h.add_entries(3, 2);
    h.click_row(3);
    h.choose(3);
    // Choice 3 on a race opens the race editor in new-horse mode on that race, rather than opening
    // a wizard.
    h.click_go();
    QCOMPARE(h.main->opened.size(), size_t(1));
    QCOMPARE(h.main->opened[0].window, std::string("editrace"));
    QCOMPARE(h.main->opened[0].position, 3);
    QCOMPARE(h.main->opened[0].new_horse, true);
    QCOMPARE(h.main->opened[0].window_level, 1);
    QCOMPARE(h.model->state.new_horse_mode, 1);
}

void CommandsTest::createDoesNothingWhileAnotherWindowIsOpen() {
    Harness h;
    h.add_entries(3, 2);
    h.click_row(1);
    // Setting window_level to 1 by hand stands for an open child window. No window is shown.
    h.model->state.window_level = 1;
    h.main->set_entry_commands(false);
    for (int choice : {1, 2}) {
        h.choose(choice);
        h.click_go();
    }
    // Neither Create choice adds an entry or opens a window while the level is above 0.
    QCOMPARE(h.next_free(), 4);
    QVERIFY(h.main->opened.empty());
    QVERIFY(!h.field()->isVisible());
}

void CommandsTest::aFullListRefusesNewEntries() {
    Harness h;
    h.add_entries(MAX_ENTRIES, 3);
    const std::string last = h.caption_at(MAX_ENTRIES);
    h.click_row(1);
    for (int choice : {1, 2}) {
        h.choose(choice);
        h.click_go();
    }
    // Each of the two refusals shows its own error, and the list and the selection stay unchanged.
    QCOMPARE(h.platform.messages.size(), size_t(2));
    for (const Message& message : h.platform.messages) {
        QCOMPARE(message.title, std::string("Create Error"));
        QCOMPARE(message.icon, MessageIcon::Exclamation);
        QCOMPARE(message.buttons, MessageButtons::Ok);
        QVERIFY(message.text.find("180") != std::string::npos);
    }
    QCOMPARE(h.next_free(), MAX_ENTRIES + 1);
    QCOMPARE(h.caption_at(MAX_ENTRIES), last);
    QCOMPARE(h.model->list[1].entry.selected, SELECTED);
    QVERIFY(h.main->opened.empty());
    QVERIFY(!h.field()->isVisible());
    QCOMPARE(h.model->state.window_level, 0);
    // The function still reports the list as full after the refusals.
    QVERIFY(h.main->refuse_if_list_full());

    // One place free: the meeting goes in.
    h.click_row(2);
    QTest::mouseClick(h.del(), Qt::LeftButton);
    h.choose(1);
    h.click_go();
    // The new meeting fills the single freed place at the end, so next_free is back to MAX_ENTRIES
    // + 1.
    QCOMPARE(h.next_free(), MAX_ENTRIES + 1);
    QCOMPARE(h.caption_at(MAX_ENTRIES), std::string("<No Name>"));
}

void CommandsTest::finishOfAWizardHandsTheWindowBack() {
    Harness h;
    h.add_meeting("Ascot");
    h.click_row(1);
    h.choose(2);
    h.click_go();
    QCOMPARE(h.main->choice_state(3), ChoiceState::Unavailable);
    // What the add-race wizard's Finish and closing do.
    menu_insertitem(*h.model, *h.main, 1, EntryKind::Race, "Ascot", "16 Dec, 2026", "2:30", 8, 130);
    // Choice 3 becomes available only through this call and child_window_closed; before them it
    // was unavailable.
    h.main->make_new_horse_available();
    h.main->child_window_closed();
    QCOMPARE(h.main->choice_state(3), ChoiceState::Available);
    QCOMPARE(h.main->choice_state(2), ChoiceState::Chosen);
    QVERIFY(!h.main->pointer_shown(Pointer::NewHorse)); // not in the tutorial
    QVERIFY(h.highlighted(2));
    QVERIFY(h.edit()->isEnabled());
    QCOMPARE(h.model->state.window_level, 0);
}

void CommandsTest::analyseFindsTheMeetingAndItsRaces() {
    Harness h;
    h.add_meeting("Ascot");
    h.add_race("Ascot", "1:30");
    h.add_race("Ascot", "2:00");
    h.add_meeting("York");
    h.add_meeting("Kelso");

    // Row 3 is the second Ascot race. Analyse looks back to its meeting at 1 and counts both of
    // its races.
    h.click_row(3);
    h.action("graph_actual_menu")->trigger();
    QCOMPARE(h.main->opened.size(), size_t(1));
    QCOMPARE(h.main->opened[0].window, std::string("graph"));
    QCOMPARE(h.main->opened[0].position, 1);
    QCOMPARE(h.main->opened[0].count, 2);
    QCOMPARE(h.main->opened[0].window_level, 1);
    QVERIFY(!h.main->opened[0].entry_commands);

    h.main->child_window_closed();
    // York at 4 has no races, so Analyse shows an error instead of opening a second graph.
    h.click_row(4);
    h.action("graph_actual_menu")->trigger();
    QCOMPARE(h.main->opened.size(), size_t(1));
    QCOMPARE(h.platform.messages.size(), size_t(1));
    QCOMPARE(h.platform.messages[0],
             (Message{MessageIcon::Exclamation, "Graph Error",
                      "This meeting does not contain any races to analyse.", MessageButtons::Ok}));
}

void CommandsTest::helpAboutAndExit() {
    Harness h;
    h.action("help_contents_menu")->trigger();
    // Contents asks for help topic 1; About only increments the window's count of About boxes.
    QCOMPARE(h.platform.help_topics, std::vector<int>{1});
    h.action("help_about_menu")->trigger();
    QCOMPARE(h.main->abouts, 1);

    bool closed = false;
    QObject::connect(h.main.get(), &MainWindow::closed, [&closed] { closed = true; });
    // Exit emits closed, quits help once and hides the main window.
    h.action("file_exit_menu")->trigger();
    QVERIFY(closed);
    QCOMPARE(h.platform.help_quits, 1);
    QVERIFY(!h.main->isVisible());
}

void CommandsTest::menusAndShortcuts() {
    Harness h;
    // Each tuple holds a menu action's object name, its text (with & marking the mnemonic) and its
    // shortcut.
    const std::vector<std::tuple<const char*, QString, QKeySequence>> items = {
        {"file_new_menu", "&New Database", QKeySequence("Ctrl+N")},
        {"file_open_database", "&Open Database...", QKeySequence("Ctrl+O")},
        {"file_save_menu", "&Save Database...", QKeySequence("Ctrl+S")},
        {"file_saveas_menu", "Save Database &As...", QKeySequence("Ctrl+A")},
        {"file_download_menu", "&Download Race Card...", QKeySequence("Ctrl+D")},
        {"file_options_menu", "O&ptions...", QKeySequence("Ctrl+P")},
        {"file_exit_menu", "E&xit", QKeySequence("Ctrl+X")},
        {"graph_actual_menu", "Analyse Actual &Results", QKeySequence("Ctrl+R")},
        {"help_contents_menu", "&Contents", QKeySequence("Ctrl+H")},
        {"help_about_menu", "&About", QKeySequence("Ctrl+B")},
    };
    for (const auto& [name, text, key] : items) {
        QAction* action = h.action(name);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), key);
    }
    // On an empty list, Download and Analyse start disabled, while Open does not.
    QVERIFY(!h.action("file_download_menu")->isEnabled());
    QVERIFY(!h.action("graph_actual_menu")->isEnabled());
    QVERIFY(h.action("file_open_database")->isEnabled());
    QCOMPARE(h.main->windowTitle(), QStringLiteral("Gallopex"));
    // Equal minimum and maximum sizes and no maximize button keep the window at one size.
    QVERIFY(!(h.main->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(h.main->minimumSize(), h.main->maximumSize());
}

WINDOW_TEST_MAIN(CommandsTest)
#include "commands_test.moc"
