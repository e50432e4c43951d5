/*
 * Checks when SavedDatabase::differs_from reports unsaved work. Each Change edits a model that has
 * just been remembered, and the result must match its counts flag: content edits count, while the
 * selection and the weight unit do not. A second test checks that a database emptied back to
 * nothing compares equal only while it has no file name. It also checks the wording and buttons of
 * the question asked before closing.
 */
#include "commands/unsaved_changes.h"
#include "model/entry_list.h"
#include "race_entries.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace gallopex;

namespace {

// One case: what names it in output and in the test name, apply makes the edit, and counts is
// whether differs_from must then be true.
struct Change {
    const char* what;
    std::function<void(Model&)> apply;
    bool counts;
};

// Lets gtest print a failing parameter by its description instead of as raw bytes.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.what;
}

class UnsavedChanges : public ::testing::TestWithParam<Change> {};

} // namespace

TEST_P(UnsavedChanges, CountWhatTheFileWouldKeep) {
    auto model = std::make_unique<Model>();
    add_ascot_race(*model, no_entries_view());
    SavedDatabase saved;
    EXPECT_TRUE(saved.differs_from(*model)); // nothing remembered yet
    saved.remember(*model);
    // Comparing right after remember proves that any difference seen below comes from apply alone.
    EXPECT_FALSE(saved.differs_from(*model));

    GetParam().apply(*model);
    EXPECT_EQ(saved.differs_from(*model), GetParam().counts) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UnsavedChanges,
    ::testing::Values(
        Change{"a runner's name", [](Model& m) { m.list[2].runners[3].name = "Red Rum"; }, true},
        Change{"a result", [](Model& m) { m.list[2].actuals.place[1] = 3; }, true},
        Change{"a weight", [](Model& m) { m.list[2].runners[1].weight = 1e-9; }, true},
        Change{"a renamed meeting", [](Model& m) { m.list[1].entry.caption = "York"; }, true},
        Change{"a deleted race", [](Model& m) { clear_position(m.list[2]); }, true},
        Change{"the selection", [](Model& m) { m.list[2].entry.selected = SELECTED; }, false},
        Change{"the weight unit", [](Model& m) { m.settings.metricset = 1; }, false}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in parameter names, so "a runner's
        // name" becomes "a_runner_s_name".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ' || c == '\'')
                c = '_';
        return name;
    });

TEST(UnsavedChangesQuestion, AnEmptyDatabaseNeverSavedHasNothingToLose) {
    auto model = std::make_unique<Model>();
    SavedDatabase saved;
    menu_additem(*model, no_entries_view(), EntryKind::Meeting, "Ascot", "");
    saved.remember(*model);
    // Clearing the meeting and moving next_free back to 1 leaves the list empty, as it was before
    // anything was remembered.
    clear_position(model->list[1]);
    model->state.next_free = 1;
    EXPECT_FALSE(saved.differs_from(*model));
    model->state.db_file_name = "/evening.gxd"; // emptied, but it came from a file
    EXPECT_TRUE(saved.differs_from(*model));

    const Message question = unsaved_changes_question("closing Gallopex");
    EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(question.text, "The database has changes that have not been saved.\n\n"
                             "Do you want to save them before closing Gallopex?");
}
