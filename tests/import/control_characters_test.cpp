// One rule for a control character wherever a text comes in or goes out: C0 and DEL are
// control characters, 0x80..0x9F are not. The database writer writes each control
// character as a blank and the import refuses a name holding one (a line break or a tab
// becomes a blank first, as in the text boxes, whose side of the rule the window tests
// show); every other byte is stored and comes back as it was.
#include "import/card_plan.h"
#include "import/card_values.h"
#include "model/text.h"
#include "storage/database_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace gallopex;

namespace {

std::string with_byte(int byte) {
    return std::string("A") + static_cast<char>(byte) + "B";
}

bool line_break_or_tab(int byte) {
    return byte == '\r' || byte == '\n' || byte == '\t';
}

TEST(ControlCharacters, AreC0AndDelAndNothingElse) {
    for (int byte = 0; byte <= 0xFF; ++byte)
        EXPECT_EQ(is_control_character(static_cast<char32_t>(byte)), byte < 0x20 || byte == 0x7F)
            << byte;
    // Beyond a byte, only the boxes meet characters: none of them is a control character.
    EXPECT_FALSE(is_control_character(U'\u2028'));
    EXPECT_FALSE(is_control_character(U'\U0001F40E'));
    EXPECT_TRUE(has_control_character(std::string("Red\0Rum", 7)));
    EXPECT_FALSE(has_control_character("O\x92"
                                       "Brien \x85\x9F\xA0\xFF"));
}

// Every byte in a runner's name: the file holds it, or a blank where the rule says, and
// reads back as written.
TEST(ControlCharacters, TheWriterBlanksWhatTheRuleNamesAndKeepsEveryOtherByte) {
    auto model = std::make_unique<Model>();
    for (int byte = 0; byte <= 0xFF; ++byte)
        model->list[1 + byte / MAX_RUNNERS].runners[1 + byte % MAX_RUNNERS].name = with_byte(byte);

    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&buffer, &size);
    ASSERT_NE(out, nullptr);
    write_database(out, 0, model->list);
    std::fclose(out);
    const std::unique_ptr<char, decltype(&std::free)> bytes(buffer, &std::free);

    std::FILE* in = ::fmemopen(buffer, size, "rb");
    ASSERT_NE(in, nullptr);
    auto image = std::make_unique<DatabaseImage>();
    const DatabaseRead read = read_database(in, *image);
    std::fclose(in);
    ASSERT_EQ(read.outcome, ReadOutcome::Loaded);
    EXPECT_FALSE(read.more_data);
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const std::string expected = is_control_character(static_cast<char32_t>(byte))
                                         ? std::string("A B")
                                         : with_byte(byte);
        EXPECT_EQ(image->list[1 + byte / MAX_RUNNERS].runners[1 + byte % MAX_RUNNERS].name,
                  expected)
            << byte;
    }
}

// Every byte in a card's meeting name and horse name (a card that is not UTF-8 is read as
// Latin-1, byte for byte): refused where the rule names it, taken as written otherwise.
TEST(ControlCharacters, TheImportRefusesANameWhereTheRuleNamesAByteOfIt) {
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const bool control = is_control_character(static_cast<char32_t>(byte));
        std::string problem;
        const std::optional<std::string> meeting = card_meeting_name(with_byte(byte), problem);
        if (line_break_or_tab(byte)) {
            EXPECT_EQ(meeting, "A B") << byte;
        } else if (control) {
            EXPECT_EQ(meeting, std::nullopt) << byte;
            EXPECT_EQ(problem, "The meeting name holds a control character.") << byte;
        } else {
            EXPECT_EQ(meeting, with_byte(byte)) << byte;
        }

        // A quoted value holds any byte; a quote is written twice. A NUL would make the
        // card binary, which is refused as a whole.
        if (byte == 0)
            continue;
        const std::string name = byte == '"' ? std::string("A\"\"B") : with_byte(byte);
        CardOptions options;
        options.date = {2026, 12, 16};
        options.free_entries = MAX_ENTRIES;
        const CardPlan plan = plan_card(read_csv("Meeting,Time,No,Horse,Form,Age,Weight,Betting\n"
                                                 "Ascot,2.30,1,\"" +
                                                 name +
                                                 "\",1,5,9-0,1\n"
                                                 "Ascot,2.30,2,Red Rum,1,5,9-0,2\n"),
                                        options);
        ASSERT_EQ(plan.rows.size(), 2u) << byte;
        const CardRow& row = plan.rows[0];
        const bool refused = std::any_of(
            plan.problems.begin(), plan.problems.end(), [](const ImportProblem& problem) {
                return problem.message == "The horse name holds a control character.";
            });
        if (control && !line_break_or_tab(byte)) {
            EXPECT_EQ(row.outcome, RowOutcome::LeftOut) << byte;
            EXPECT_TRUE(refused) << byte;
        } else {
            EXPECT_EQ(row.outcome, RowOutcome::Imported) << byte;
            EXPECT_FALSE(refused) << byte;
            EXPECT_EQ(row.runner.name, line_break_or_tab(byte) ? "A B" : with_byte(byte)) << byte;
        }
    }
}

} // namespace
