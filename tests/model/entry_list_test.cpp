/*
 * Tests the model's list of meetings and races, which live at positions 1 onward of model.list,
 * with model.state.next_free as the first empty position. The list operations add, insert,
 * replace, sort and delete entries, and report to an EntriesView, which redraws the menu, sets the
 * scroll range and value and drops row highlights. RecordingView counts or keeps each of these
 * calls, so tests check both the model and what the window was told. The fixture builds lists
 * through the same calls the wizards use.
 */
#include "model/entry_list.h"
#include "race_entries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// Records what the list operations tell the entries window.
struct RecordingView : EntriesView {
    // Counts and last values of each view call, read by the tests afterwards.
    int redraws = 0;
    int highlight_drops = 0;
    bool scroll_enabled = false;
    int16_t scroll_min = 0, scroll_max = 0, scroll_value = 0;
    void menu_redraw() override { ++redraws; }
    // Bounds are kept only when scrolling is enabled, so a call that disables it leaves the last
    // range in place.
    void set_scroll_range(bool enabled, int16_t minimum, int16_t maximum) override {
        scroll_enabled = enabled;
        if (enabled) {
            scroll_min = minimum;
            scroll_max = maximum;
        }
    }
    void set_scroll_value(int16_t value) override { scroll_value = value; }
    void drop_row_highlights() override { ++highlight_drops; }
};

class EntryListTest : public ::testing::Test {
protected:
    std::unique_ptr<Model> owned = std::make_unique<Model>();
    // model refers to the owned Model, so tests write model.list instead of dereferencing the
    // pointer.
    Model& model = *owned;
    RecordingView view;

    void add_meeting(const std::string& name) {
        menu_additem(model, view, EntryKind::Meeting, name, "5 Jan, 2003");
    }
    // A race added as the add-race wizard adds one; the selection it drops on the way is
    // setting up, not what a test counts.
    void add_race(const std::string& meeting, const std::string& time) {
        // Restoring the count leaves only the drops caused by the operation under test.
        const int drops = view.highlight_drops;
        add_race_entry(model, view, meeting, time, 12, 140, "5 Jan, 2003");
        view.highlight_drops = drops;
    }
    // Race time as stored in the entry's details.
    std::string time_at(int p) const { return model.list[p].details.racetime; }
    // Caption shown in the entries list.
    std::string caption_at(int p) const { return model.list[p].entry.caption; }
};

} // namespace

// Stones and pounds show 140 lb as 10st 0lb, and pounds only keeps decimals such as 139.92. Metric
// divides by 2.2 to one decimal: 140 gives 63.6, and 138.6 gives 63.0, which is shown as "63".
TEST_F(EntryListTest, RaceCaptionsInEachUnit) {
    Settings s;
    EXPECT_EQ(race_caption(s, "2:30", 12, 140), "2:30 (Runners: 12 - Top Weight: 10st 0lb)");
    s.poundsonly = 1;
    EXPECT_EQ(race_caption(s, "2:30", 12, 140), "2:30 (Runners: 12 - Top Weight: 140lb)");
    EXPECT_EQ(race_caption(s, "2:30", 12, 139.92), "2:30 (Runners: 12 - Top Weight: 139.92lb)");
    s.metricset = 1; // metric whatever poundsonly says
    EXPECT_EQ(race_caption(s, "2:30", 12, 140), "2:30 (Runners: 12 - Top Weight: 63.6kg)");
    EXPECT_EQ(race_caption(s, "2:30", 12, 138.6), "2:30 (Runners: 12 - Top Weight: 63kg)");
}

// The meeting goes to position 1 and the race to 2, leaving next_free at 3. Each add redraws once,
// and two entries leave scrolling off.
TEST_F(EntryListTest, AppendMeetingAndRace) {
    model.list[1].runners[4].name = "left alone";
    add_meeting("Ascot");
    add_race("Ascot", "2:30");
    EXPECT_EQ(model.state.next_free, 3);
    EXPECT_EQ(caption_at(1), "Ascot");
    EXPECT_EQ(model.list[1].details.meetname, "Ascot");
    EXPECT_EQ(model.list[1].runners[4].name, "left alone"); // a meeting's slots are untouched
    EXPECT_EQ(caption_at(2), "2:30 (Runners: 12 - Top Weight: 10st 0lb)");
    // A race's runner slots are numbered from 1, so a 12-runner race still fills slot 20, with the
    // number 20 and NO_NAME.
    EXPECT_EQ(model.list[2].runners[20].horseno, 20);
    EXPECT_EQ(model.list[2].runners[20].name, NO_NAME);
    EXPECT_EQ(model.list[2].entry.datecreate, "5 Jan, 2003");
    EXPECT_EQ(view.redraws, 2);
    EXPECT_FALSE(view.scroll_enabled);

    // Without a date, datecreate is left empty.
    menu_additem(model, view, EntryKind::Meeting, "York", std::nullopt);
    EXPECT_EQ(model.list[3].entry.datecreate, "");
}

// Scrolling opens at the tenth entry, when next_free reaches 11, with a range of 1 to 1.
TEST_F(EntryListTest, ScrollRangeOpensAtElevenEntries) {
    for (int i = 0; i < 9; ++i)
        add_meeting("M");
    EXPECT_FALSE(view.scroll_enabled);
    add_meeting("M"); // ten entries: next_free 11
    EXPECT_TRUE(view.scroll_enabled);
    EXPECT_EQ(view.scroll_min, 1);
    EXPECT_EQ(view.scroll_max, 1);
}

// Inserting after position 3 puts the new race at 4 and moves every entry from 4 down by one,
// runners and actual places included. The selection follows the new entry and the old mark is
// dropped, which drops the row highlights once.
TEST_F(EntryListTest, InsertAfterThreeOfFive) {
    add_meeting("A");
    add_race("A", "1:00");
    add_race("A", "2:00");
    add_meeting("B");
    add_race("B", "3:00");
    model.list[2].entry.selected = SELECTED;
    model.list[5].runners[3].name = "Moved";
    model.list[5].actuals.place[1] = 3;

    menu_insertitem(model, view, 3, EntryKind::Race, "A", "6 Jan, 2003", "2:45", 8, 126);

    EXPECT_EQ(time_at(4), "2:45");
    EXPECT_EQ(caption_at(5), "B");
    EXPECT_EQ(time_at(6), "3:00");
    EXPECT_EQ(model.list[6].runners[3].name, "Moved");
    EXPECT_EQ(model.list[6].actuals.place[1], 3);
    EXPECT_EQ(model.list[4].entry.selected, SELECTED);
    EXPECT_EQ(model.list[2].entry.selected, 0);
    EXPECT_EQ(first_selected(model), 4);
    EXPECT_EQ(model.state.next_free, 7);
    EXPECT_EQ(model.list[4].runners[8].name, NO_NAME);
    EXPECT_EQ(model.list[4].details.top_weight, 126);
    EXPECT_EQ(view.highlight_drops, 1);
}

// Positions 0 and 181 are refused. With A at position 1 and M1 to M179 at 2 to 180 the list is
// full at next_free 181, and both insert and add then leave it unchanged.
TEST_F(EntryListTest, InsertOutOfRangeOrIntoFullListChangesNothing) {
    add_meeting("A");
    menu_insertitem(model, view, 0, EntryKind::Race, "A", "", "1:00", 8, 126);
    menu_insertitem(model, view, 181, EntryKind::Race, "A", "", "1:00", 8, 126);
    EXPECT_EQ(model.state.next_free, 2);

    for (int i = 1; i < MAX_ENTRIES; ++i)
        add_meeting("M" + std::to_string(i));
    ASSERT_TRUE(list_is_full(model));
    menu_insertitem(model, view, 1, EntryKind::Race, "A", "", "1:00", 8, 126);
    EXPECT_EQ(caption_at(180), "M179");
    EXPECT_EQ(model.state.next_free, 181);
    menu_additem(model, view, EntryKind::Meeting, "Z", "");
    EXPECT_EQ(caption_at(180), "M179");
    EXPECT_EQ(model.state.next_free, 181);
}

// Sort type 1 puts 8 to 12 o'clock before the afternoon hours, so 12:45 comes before 1:30; type 2
// gives the reverse order.
TEST_F(EntryListTest, SortPutsEightToTwelveBeforeTheAfternoon) {
    add_meeting("A");
    add_race("A", "1:30");
    add_race("A", "12:45");
    add_race("A", "8:15");
    menu_sortitems(model, view, 2, 4, 1);
    EXPECT_EQ(time_at(2), "8:15");
    EXPECT_EQ(time_at(3), "12:45");
    EXPECT_EQ(time_at(4), "1:30");
    menu_sortitems(model, view, 2, 4, 2);
    EXPECT_EQ(time_at(2), "1:30");
    EXPECT_EQ(time_at(4), "8:15");
}

// The sort is not stable. Two equal times swap on every sort, and three equal times come out
// reversed. Type 3 is not a known sort, so nothing moves.
TEST_F(EntryListTest, EqualTimesSwapOnEverySortAndThreeReverse) {
    add_meeting("A");
    add_race("A", "2:30");
    add_race("A", "2:30");
    model.list[2].details.meetname = "first";
    model.list[3].details.meetname = "second";
    menu_sortitems(model, view, 2, 3, 1);
    EXPECT_EQ(model.list[2].details.meetname, "second");
    menu_sortitems(model, view, 2, 3, 1);
    EXPECT_EQ(model.list[2].details.meetname, "first");

    add_race("A", "2:30");
    model.list[4].details.meetname = "third";
    menu_sortitems(model, view, 2, 4, 1); // first, second, third -> third, second, first
    EXPECT_EQ(model.list[2].details.meetname, "third");
    EXPECT_EQ(model.list[3].details.meetname, "second");
    EXPECT_EQ(model.list[4].details.meetname, "first");

    menu_sortitems(model, view, 2, 4, 3); // unknown sort type: nothing moves
    EXPECT_EQ(model.list[2].details.meetname, "third");
}

// Times sort by the number before any colon, 1, 2 and 230, so "230" sorts as two hundred and
// thirty.
TEST_F(EntryListTest, TimesWithoutAColonSortByTheirNumber) {
    add_meeting("A");
    add_race("A", "230");
    add_race("A", "2:3");
    add_race("A", "1:2:3");
    menu_sortitems(model, view, 2, 4, 1);
    EXPECT_EQ(time_at(2), "1:2:3");
    EXPECT_EQ(time_at(3), "2:3");
    EXPECT_EQ(time_at(4), "230");
}

// When the sort moves the selected entry, top_row and the scroll value are both set so that the
// entry stays in view.
TEST_F(EntryListTest, SortKeepsTheSelectionInView) {
    add_meeting("A");
    for (int i = 0; i < 24; ++i)
        add_race("A", "5:00");
    add_race("A", "9:00"); // position 26, selected, sorts to the top
    for (int i = 0; i < 3; ++i)
        add_meeting("B");
    model.list[2].entry.selected = SELECTED;
    model.list[2].details.racetime = "6:00"; // the latest time goes to the end of 2..25
    menu_sortitems(model, view, 2, 25, 1);
    ASSERT_EQ(first_selected(model), 25);
    // Positions 26..29 hold entries, 30..34 are empty: 25 - 5 = 20.
    EXPECT_EQ(model.state.top_row, 20);
    EXPECT_EQ(view.scroll_value, 20);
}

// A selection outside the sorted range leaves top_row unchanged. The three redraws are two from
// the adds and one from the sort.
TEST_F(EntryListTest, SortOfASelectionAboveTheRowsLeavesTopRow) {
    add_meeting("A");
    add_race("A", "2:00");
    model.state.top_row = 2;
    model.list[1].entry.selected = SELECTED;
    menu_sortitems(model, view, 2, 2, 1);
    EXPECT_EQ(model.state.top_row, 2);
    EXPECT_EQ(view.redraws, 3);
}

// Deleting positions 4 to 6 removes meeting B and its two races, and C and its race move up with
// their runners. The three freed positions become Empty, with their runner names cleared. The test
// lowers next_free by the three deleted entries itself before the call.
TEST_F(EntryListTest, DeleteMeetingWithItsRacesClosesTheGap) {
    add_meeting("A");
    add_race("A", "1:00");
    add_race("A", "2:00");
    add_meeting("B");
    add_race("B", "3:00");
    add_race("B", "4:00");
    add_meeting("C");
    add_race("C", "5:00");
    model.list[8].runners[2].name = "Keeps";
    model.state.next_free -= 3;
    delete_entries(model, view, 4, 6);
    EXPECT_EQ(caption_at(4), "C");
    EXPECT_EQ(time_at(5), "5:00");
    EXPECT_EQ(model.list[5].runners[2].name, "Keeps");
    for (int p = 6; p <= 8; ++p)
        EXPECT_EQ(model.list[p].entry.kind, EntryKind::Empty);
    EXPECT_EQ(model.list[6].runners[2].name, "");
}

// After the single delete, the later race moves up and its old position becomes Empty. Deletes at
// position 0 or 181, or from 0, change nothing.
TEST_F(EntryListTest, DeleteOneRaceAndIgnoreBadPositions) {
    add_meeting("A");
    add_race("A", "1:00");
    add_race("A", "2:00");
    model.state.next_free -= 1;
    delete_entry(model, view, 2);
    EXPECT_EQ(time_at(2), "2:00");
    EXPECT_EQ(model.list[3].entry.kind, EntryKind::Empty);
    delete_entry(model, view, 0);
    delete_entry(model, view, 181);
    delete_entries(model, view, 0, 2);
    EXPECT_EQ(caption_at(1), "A");
}

// With nothing selected, first_selected gives 1. Clearing the selection drops the row highlights
// once.
TEST_F(EntryListTest, SelectionHelpers) {
    EXPECT_EQ(first_selected(model), 1);
    add_meeting("A");
    add_race("A", "1:00");
    model.list[2].entry.selected = SELECTED;
    EXPECT_EQ(first_selected(model), 2);
    clear_selection(model, view);
    EXPECT_EQ(model.list[2].entry.selected, 0);
    EXPECT_EQ(view.highlight_drops, 1);
}

// Replacing rewrites the caption, the date and the race details. The runners, the actual places
// and the selection mark are kept, and next_free does not move. 63.6 kg in pounds is 139.92, shown
// as 10st 0lb.
TEST_F(EntryListTest, ReplaceKeepsRunnersPlacesAndSelection) {
    add_meeting("<No Name>");
    add_race("<No Name>", "1:00");
    model.list[2].runners[1].rating = 250;
    model.list[2].actuals.place[1] = 1;
    model.list[2].entry.selected = SELECTED;
    menu_replaceitem(model, view, 1, EntryKind::Meeting, "Ascot", "7 Jan, 2003", "", 0, 0);
    menu_replaceitem(model, view, 2, EntryKind::Race, "<No Name>", "5 Jan, 2003", "4:15", 9,
                     63.6 * 2.2);
    EXPECT_EQ(caption_at(1), "Ascot");
    EXPECT_EQ(model.list[1].entry.datecreate, "7 Jan, 2003");
    EXPECT_EQ(caption_at(2), "4:15 (Runners: 9 - Top Weight: 10st 0lb)");
    EXPECT_EQ(model.list[2].runners[1].rating, 250);
    EXPECT_EQ(model.list[2].actuals.place[1], 1);
    EXPECT_EQ(model.list[2].entry.selected, SELECTED);
    EXPECT_EQ(model.state.next_free, 3);
}

// A race maps to the meeting above it, and a meeting maps to its own position. The races are
// counted from a meeting up to the next meeting, so B, with none after it, has 0.
TEST_F(EntryListTest, MeetingOfARaceAndItsRaceCount) {
    add_meeting("A");
    add_race("A", "1:00");
    add_race("A", "2:00");
    add_meeting("B");
    EXPECT_EQ(meeting_above(model, 3), 1);
    EXPECT_EQ(meeting_above(model, 4), 4);
    EXPECT_EQ(races_of_meeting(model, 1), 2);
    EXPECT_EQ(races_of_meeting(model, 4), 0);
}
