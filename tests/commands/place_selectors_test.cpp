/*
 * Tests the place selectors of a race's actual results: how many of them open for the runners box
 * text, the horse list each one shows, and how choosing a horse stores its number or is refused as
 * a duplicate. The fixture sets up a model with a meeting entry and a race entry. It opens the
 * selectors through update_actuals, then drives choose_place, and checks the race's stored place
 * array and the messages the fake platform collected. Each test opens the race before choosing,
 * since the selectors get their items and enabled state only on opening.
 */
#include "commands/place_selectors.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

constexpr int16_t RACE = 2;

class Places : public ::testing::Test {
protected:
    std::unique_ptr<Model> model = std::make_unique<Model>();
    PlaceSelectors selectors;
    FakePlatform platform;

    void SetUp() override {
        reset_model(*model);
        at(*model, 1).entry.kind = EntryKind::Meeting;
        at(*model, RACE).entry.kind = EntryKind::Race;
        make_fresh_race(at(*model, RACE));
        // The model's next free slot follows the two entries set up above.
        model->state.next_free = 3;
    }

    // Places are indexed from 1; the tests keep element 0 at zero.
    std::array<int16_t, PLACES + 1>& stored() { return at(*model, RACE).actuals.place; }

    void open(const std::string& runners) {
        update_actuals(*model, selectors, RACE, runners, platform);
    }
    void choose(int16_t place, int index) {
        choose_place(*model, selectors, RACE, place, index, platform);
    }

    // Element 0 of the result is first place, because the loop starts at place 1.
    std::vector<bool> enabled() const {
        std::vector<bool> result;
        for (int k = 1; k <= PLACES; ++k)
            result.push_back(selectors.actualres[k].enabled);
        return result;
    }
    std::vector<int> selected() const {
        std::vector<int> result;
        for (int k = 1; k <= PLACES; ++k)
            result.push_back(selectors.actualres[k].selected);
        return result;
    }
};

// Builds the exact message expected for a refused duplicate; place is the ordinal of the earlier
// place already holding that horse, such as "1st".
Message duplicate_message(const char* place) {
    Message message;
    message.icon = MessageIcon::Exclamation;
    message.title = "Actual Results Error";
    message.text = std::string("You have already specified that this horse came ") + place +
                   ".\nPlease check and re-enter.";
    message.buttons = MessageButtons::Ok;
    return message;
}

} // namespace

struct OpenCase {
    const char* runners; // the runners box text
    int16_t horses;      // horses listed
    std::vector<bool> open;
    friend std::ostream& operator<<(std::ostream& out, const OpenCase& c) {
        return out << '"' << c.runners << '"';
    }
};

class PlacesOpened : public Places, public ::testing::WithParamInterface<OpenCase> {};

// Every selector lists "<Select Horse>" plus one item per horse, even when it is closed; an open
// one starts at item 0 and a closed one at -1.
TEST_P(PlacesOpened, ByTheNumberOfRunners) {
    open(GetParam().runners);
    EXPECT_EQ(enabled(), GetParam().open);
    for (int k = 1; k <= PLACES; ++k) {
        const PlaceSelector& selector = selectors.actualres[k];
        ASSERT_EQ(selector.items.size(), static_cast<size_t>(GetParam().horses + 1)) << k;
        EXPECT_EQ(selector.items[0], "<Select Horse>");
        EXPECT_EQ(selector.items.back(),
                  "Horse " + std::to_string(GetParam().horses) + " (<No Name>)");
        EXPECT_EQ(selector.selected, selector.enabled ? 0 : -1) << k;
    }
}

// Open places by runners: 1 opens none, 2 to 4 open first only, 5 to 7 open two, 8 to 15 open
// three, and 16 or more open all four.
INSTANTIATE_TEST_SUITE_P(Runners, PlacesOpened,
                         ::testing::Values(OpenCase{"4", 4, {true, false, false, false}},
                                           OpenCase{"5", 5, {true, true, false, false}},
                                           OpenCase{"7", 7, {true, true, false, false}},
                                           OpenCase{"8", 8, {true, true, true, false}},
                                           OpenCase{"15", 15, {true, true, true, false}},
                                           OpenCase{"16", 16, {true, true, true, true}},
                                           OpenCase{"2", 2, {true, false, false, false}},
                                           OpenCase{"1", 1, {false, false, false, false}},
                                           OpenCase{"20", 20, {true, true, true, true}},
                                           // Not above 0, or 21 and more: 20 runners.
                                           OpenCase{"0", 20, {true, true, true, true}},
                                           OpenCase{"", 20, {true, true, true, true}},
                                           OpenCase{"x", 20, {true, true, true, true}},
                                           OpenCase{"21", 20, {true, true, true, true}},
                                           OpenCase{"-3", 20, {true, true, true, true}}));

TEST_F(Places, ListsRunnersByNameAndShowsTheStoredResult) {
    at(*model, RACE).runners[1].name = "Red Rum";
    // Places 1 to 3 hold horses 3, 1 and none, so they select items 3, 1 and 0; the closed fourth
    // shows -1 even though it stores 5.
    stored() = {0, 3, 1, 0, 5};
    open("8");
    EXPECT_EQ(selectors.actualres[1].items[1], "Horse 1 (Red Rum)");
    EXPECT_EQ(selectors.actualres[4].items[3], "Horse 3 (<No Name>)");
    EXPECT_EQ(selected(), (std::vector<int>{3, 1, 0, -1}));
    // The closed fourth place keeps what it holds.
    EXPECT_EQ(stored(), (std::array<int16_t, PLACES + 1>{0, 3, 1, 0, 5}));
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Places, ChoosingAHorseStoresItsNumber) {
    open("10");
    choose(1, 7);
    choose(2, 3);
    EXPECT_EQ(stored()[1], 7);
    EXPECT_EQ(stored()[2], 3);
    choose(1, 0);
    EXPECT_EQ(stored()[1], 0);
    // "<Select Horse>" in two places is no duplicate.
    choose(2, 0);
    EXPECT_EQ(stored()[2], 0);
    EXPECT_TRUE(platform.messages.empty());
}

// The second choice of horse 6 is refused with a message naming 1st; place 2 goes back to item 0
// and keeps storing 0.
TEST_F(Places, AHorseAlreadyPlacedIsRefused) {
    open("10");
    choose(1, 6);
    choose(2, 6);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], duplicate_message("1st"));
    EXPECT_EQ(selected(), (std::vector<int>{6, 0, 0, -1}));
    EXPECT_EQ(stored()[1], 6);
    EXPECT_EQ(stored()[2], 0);

    choose(2, 4);
    choose(3, 4);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1], duplicate_message("2nd"));
    EXPECT_EQ(stored()[3], 0);
}

TEST_F(Places, StoredDuplicateIsResetWhenTheRaceOpens) {
    // Horse 4 is both first and third, so opening clears the later place, third, and the message
    // names the earlier one.
    stored() = {0, 4, 2, 4, 0};
    open("9");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0], duplicate_message("1st"));
    EXPECT_EQ(selected(), (std::vector<int>{4, 2, 0, -1}));
    EXPECT_EQ(stored(), (std::array<int16_t, PLACES + 1>{0, 4, 2, 0, 0}));
}

// With 4 runners only first place is open, so a choice in second changes neither its selection nor
// its stored value.
TEST_F(Places, ClosedSelectorTakesNoChoice) {
    open("4");
    choose(2, 1);
    EXPECT_EQ(selectors.actualres[2].selected, -1);
    EXPECT_EQ(stored()[2], 0);
}

// Lowering the number of runners after the result was entered leaves the places as they
// are; the selector keeps showing the stored horse rather than losing it.
TEST_F(Places, StoredHorseAboveTheRunnersIsKeptAndShown) {
    // Horse 12 gets an extra item after the ten runners, at index 11. Choosing that index stores
    // 12 again, not 11.
    stored() = {0, 12, 3, 0, 0};
    open("10");
    const PlaceSelector& first = selectors.actualres[1];
    ASSERT_EQ(first.items.size(), 12u);
    EXPECT_EQ(first.items[11], "Horse 12 (not among the 10 runners)");
    EXPECT_EQ(first.selected, 11);
    EXPECT_EQ(selectors.actualres[2].items.size(), 11u);
    EXPECT_EQ(stored()[1], 12);
    EXPECT_TRUE(platform.messages.empty());

    choose(1, 5);
    EXPECT_EQ(stored()[1], 5);
    choose(1, 11);
    EXPECT_EQ(stored()[1], 12);

    // The same horse above the runners in two places is still a duplicate.
    stored() = {0, 12, 12, 0, 0};
    open("10");
    EXPECT_EQ(platform.messages.back(), duplicate_message("1st"));
    EXPECT_EQ(stored()[2], 0);
    EXPECT_EQ(stored()[1], 12);
}

// Leading digits are read and the rest is ignored: "7a" gives 7 and "2." gives 2. No leading
// digit, zero, or more than 20 gives 20.
TEST(WorkingRunners, ReadsTheRunnersBox) {
    EXPECT_EQ(working_runners("12"), 12);
    EXPECT_EQ(working_runners("7a"), 7);
    EXPECT_EQ(working_runners("20"), 20);
    EXPECT_EQ(working_runners("21"), 20);
    EXPECT_EQ(working_runners("0"), 20);
    EXPECT_EQ(working_runners(""), 20);
    EXPECT_EQ(working_runners("2."), 2);
    EXPECT_EQ(working_runners(".5"), 20);
}
