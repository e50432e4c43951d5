// A planned card put into the database, as the user would have put it in through the
// windows.
#include "files.h"
#include "import/card_import.h"
#include "model/entry_list.h"
#include "storage/database_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace gallopex;
using gallopex::testing::read_bytes;

namespace {

// reset_model puts the model into its starting state, so each test begins from the same list.
std::unique_ptr<Model> empty_model() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    return model;
}

// Returns exactly what write_database stores, so tests can compare whole files byte for byte.
std::string database_bytes(const Model& model) {
    std::FILE* file = std::tmpfile();
    write_database(file, model.settings.metricset, model.list);
    // ftell after the write gives the file's length; rewind is needed because reading starts from
    // the end otherwise, and resizing to what fread got keeps a short read from leaving trailing
    // zeros.
    std::string bytes(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(read);
    return bytes;
}

// The default date matches the "16 Dec, 2026" the tests expect in datecreate and in the @DATE@
// replacement.
CardPlan plan_for(const std::string& csv, const Model& model, Date date = {2026, 12, 16}) {
    return plan_card(read_csv(csv), {date, free_entries(model)});
}

// Weights are written as stones and pounds: "9-0" is 9 × 14 = 126 lb, and "10-0" is 140 lb.
const std::string CARD_HEADER = "Meeting,Time,No,Horse,Form,Age,Weight,Betting,Place\n";

// The real-window walk-through's evening (tests/e2e/evening.sh) typed through the wizards gives
// tests/e2e/evening.gxd.in; the same figures as a card give the same bytes.
TEST(CardImport, TheWizardAndTheImportAgree) {
    std::string expected = read_bytes(GALLOPEX_TEST_DATA "/../../e2e/evening.gxd.in");
    // Each "@DATE@" (6 characters) becomes the date that plan_for uses by default.
    for (std::size_t at; (at = expected.find("@DATE@")) != std::string::npos;)
        expected.replace(at, 6, "16 Dec, 2026");

    auto model = empty_model();
    const CardPlan plan = plan_for(read_bytes(GALLOPEX_TEST_DATA "/evening.csv"), *model);
    ASSERT_TRUE(plan.can_import()) << plan.refusal.value_or("");
    // The message is built only when the check fails, that is when problems is not empty, so
    // front() is valid there.
    EXPECT_TRUE(plan.problems.empty()) << plan.problems.front().message;
    // import_card returns the number of meetings added: 2 for Ascot and Newbury below, 0 for a
    // refused plan.
    EXPECT_EQ(import_card(*model, plan), 1);
    const std::string saved = database_bytes(*model);
    // first_difference yields "equal" for identical bytes, otherwise a description of where they
    // part.
    EXPECT_EQ(gallopex::testing::first_difference(expected, saved), "equal");
}

TEST(CardImport, MeetingsComeAfterTheListAndTheirRacesInTimeOrder) {
    auto model = empty_model();
    // Kempton already holds position 1, so the card's meetings must follow it.
    menu_additem(*model, no_entries_view(), EntryKind::Meeting, "Kempton", "1 Dec, 2026");
    const std::string card = CARD_HEADER +
                             "Ascot,3.05,1,A,1,5,9-0,1,\nAscot,3.05,2,B,1,5,9-0,2,\n"
                             "Ascot,12.45,1,C,1,5,9-0,1,\nAscot,12.45,2,D,1,5,9-0,2,\n"
                             "Ascot,1.30,1,E,1,5,9-0,1,\nAscot,1.30,2,F,1,5,9-0,2,\n"
                             "Newbury,2.10,1,G,1,5,9-0,1,\nNewbury,2.10,2,H,1,5,9-0,2,\n";
    const CardPlan plan = plan_for(card, *model);
    ASSERT_EQ(import_card(*model, plan), 2);
    std::vector<std::string> captions;
    // Positions start at 1 and next_free is one past the last used, so 7 entries end with
    // next_free 8.
    for (int p = 1; p < model->state.next_free; ++p)
        captions.push_back(at(*model, p).entry.caption);
    // Each race follows its meeting in clock order: 12:45 comes before 1:30 and 3:05, though the
    // card lists 3.05 first.
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "Kempton",
                            "Ascot",
                            "12:45 (Runners: 2 - Top Weight: 9st 0lb)",
                            "1:30 (Runners: 2 - Top Weight: 9st 0lb)",
                            "3:05 (Runners: 2 - Top Weight: 9st 0lb)",
                            "Newbury",
                            "2:10 (Runners: 2 - Top Weight: 9st 0lb)",
                        }));
    EXPECT_EQ(model->state.next_free, 8);
    // The card's first meeting is the selected entry; nothing else is.
    EXPECT_EQ(first_selected(*model), 2);
    for (int p = 3; p < 8; ++p)
        EXPECT_EQ(at(*model, p).entry.selected, 0);
    // Each race holds its rows' runners in their slots, the others fresh.
    const Position& race = at(*model, 3);
    EXPECT_EQ(race.details.meetname, "Ascot");
    EXPECT_EQ(race.entry.datecreate, "16 Dec, 2026");
    EXPECT_EQ(race.runners[1].name, "C");
    EXPECT_EQ(race.runners[2].name, "D");
    // Slots with no card row keep a fresh runner, numbered by its slot.
    EXPECT_EQ(race.runners[3].name, NO_NAME);
    EXPECT_EQ(race.runners[3].horseno, 3);
}

TEST(CardImport, CaptionsFollowTheUnitsTheUserWorksIn) {
    auto model = empty_model();
    // Metric units change only the caption; top_weight stays 140 lb.
    model->settings.metricset = 1;
    const CardPlan plan = plan_for(CARD_HEADER + "Ascot,2.30,1,A,1,5,10-0,1,\n"
                                                 "Ascot,2.30,2,B,1,5,9-0,2,\n",
                                   *model);
    ASSERT_EQ(import_card(*model, plan), 1);
    EXPECT_EQ(at(*model, 2).entry.caption, "2:30 (Runners: 2 - Top Weight: 63.6kg)");
    EXPECT_DOUBLE_EQ(at(*model, 2).details.top_weight, 140);
}

TEST(CardImport, NothingIsAddedWhenTheCardDoesNotFit) {
    auto model = empty_model();
    // These meetings leave room for one more entry, as the refusal text checked below expects,
    // while the card needs a meeting and a race.
    for (int i = 0; i < MAX_ENTRIES - 1; ++i)
        menu_additem(*model, no_entries_view(), EntryKind::Meeting, "M", "");
    // Taken before import, so the final check proves a refused plan changes nothing.
    const std::string before = database_bytes(*model);
    const CardPlan plan =
        plan_for(CARD_HEADER + "Ascot,2.30,1,A,1,5,9-0,1,\nAscot,2.30,2,B,1,5,9-0,2,\n", *model);
    ASSERT_TRUE(plan.refusal);
    EXPECT_NE(plan.refusal->find("needs 2 entries"), std::string::npos);
    EXPECT_NE(plan.refusal->find("room for only 1 more"), std::string::npos);
    EXPECT_EQ(import_card(*model, plan), 0);
    EXPECT_EQ(database_bytes(*model), before);
}

TEST(CardImport, AnUnratedRunnerIsStoredAsEnteredButNotRated) {
    auto model = empty_model();
    // Runner A has an empty Form column.
    const CardPlan plan =
        plan_for(CARD_HEADER + "Ascot,2.30,1,A,,5,9-0,1,\nAscot,2.30,2,B,1,5,9-0,2,\n", *model);
    ASSERT_EQ(import_card(*model, plan), 1);
    const Runner& unrated = at(*model, 2).runners[1];
    // A rating of 0 marks the runner as unrated, while the weight "9-0" is still stored as 126.
    EXPECT_EQ(unrated.rating, 0);
    EXPECT_DOUBLE_EQ(unrated.weight, 126); // entered: the race editor shows its box as filled
    EXPECT_EQ(unrated.age, 5);
    EXPECT_EQ(unrated.betting_pos, 1);
    EXPECT_GT(at(*model, 2).runners[2].rating, 0);
}

} // namespace
