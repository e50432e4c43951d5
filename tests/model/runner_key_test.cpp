/*
 * Tests how a race's key is built from the stored model. race_minutes turns a card's written time
 * into minutes on the 24-hour clock, and clock_text, date_key and meeting_key write the parts of a
 * key as text. race_key joins the meeting's name, a date and the time into one RaceKey, read from
 * a model filled by add_meeting_entry and add_race_entry. The last test checks that each book
 * record enum's name reads back through its *_named function, and that an unknown or differently
 * cased name reads as nothing.
 */
#include "model/book_records.h"
#include "model/entries_view.h"
#include "model/runner_key.h"
#include "race_entries.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

using namespace gallopex;

namespace {

// One row of the race_minutes test: the text as the card writes it, and either the minutes after
// midnight or nullopt where the text is not a time.
struct ClockCase {
    const char* racetime;
    std::optional<int> minutes;
    // Printing the text in quotes lets gtest name a failing row by it, so even the empty row shows
    // as "".
    friend std::ostream& operator<<(std::ostream& out, const ClockCase& c) {
        return out << '"' << c.racetime << '"';
    }
};

// Minutes after midnight, so the table reads as clock times: time_of(16, 10) is 16*60+10 = 970.
constexpr int time_of(int hours, int minutes) {
    return hours * 60 + minutes;
}

} // namespace

class RaceMinutes : public ::testing::TestWithParam<ClockCase> {};

// race_minutes returns an optional, so a nullopt row checks that the text is refused, not read as
// zero.
TEST_P(RaceMinutes, PutTheCardsTimeOnTheTwentyFourHourClock) {
    EXPECT_EQ(race_minutes(GetParam().racetime), GetParam().minutes);
}

// The rows show the rules. An hour of 1 to 10 moves on twelve hours, so "4:10" gives 970, while 11
// to 23 stay as written and "0:30" stays 30. Minutes need two digits below 60 and the hour must be
// below 24. Without a colon, the last two of three or four digits are the minutes, so "410" reads
// like "4:10" and "12345" is refused.
INSTANTIATE_TEST_SUITE_P(Times, RaceMinutes,
                         ::testing::Values(
                             // 1:00 to 10:59 are afternoon and evening races.
                             ClockCase{"4:10", time_of(16, 10)}, ClockCase{"1:00", time_of(13, 0)},
                             ClockCase{"10:59", time_of(22, 59)}, ClockCase{"9:05", time_of(21, 5)},
                             // Late morning and midday as written; the 24-hour clock stays.
                             ClockCase{"11:00", time_of(11, 0)},
                             ClockCase{"12:59", time_of(12, 59)},
                             ClockCase{"12:00", time_of(12, 0)},
                             ClockCase{"16:10", time_of(16, 10)},
                             ClockCase{"13:05", time_of(13, 5)},
                             ClockCase{"23:59", time_of(23, 59)}, ClockCase{"0:30", 30},
                             // A newspaper's point, an hour alone, and the time without its colon.
                             ClockCase{"4.10", time_of(16, 10)}, ClockCase{"4", time_of(16, 0)},
                             ClockCase{"11", time_of(11, 0)}, ClockCase{"410", time_of(16, 10)},
                             ClockCase{"1610", time_of(16, 10)},
                             // Not a time.
                             ClockCase{"", std::nullopt}, ClockCase{"4:1", std::nullopt},
                             ClockCase{"4:60", std::nullopt}, ClockCase{"24:00", std::nullopt},
                             ClockCase{"4:10pm", std::nullopt}, ClockCase{":10", std::nullopt},
                             ClockCase{"4:", std::nullopt}, ClockCase{"12345", std::nullopt},
                             ClockCase{"a:10", std::nullopt}, ClockCase{"4:10:00", std::nullopt},
                             ClockCase{"123:10", std::nullopt}));

// clock_text pads both parts to two digits. meeting_key lowers letters, Latin-1 capitals included,
// and drops blanks and tabs but keeps punctuation, so the two spellings of Newton Abbot stay
// apart.
TEST(RunnerKeyText, ClockDateAndMeetingKeys) {
    EXPECT_EQ(clock_text(time_of(16, 10)), "16:10");
    EXPECT_EQ(clock_text(time_of(1, 5)), "01:05");
    EXPECT_EQ(date_key(Date{2026, 12, 6}), "2026-12-06");
    EXPECT_EQ(meeting_key("Market Rasen"), "marketrasen");
    EXPECT_EQ(meeting_key(" MARKET\trasen "), "marketrasen");
    // Latin-1 capitals are lowered too; other characters are kept.
    EXPECT_EQ(meeting_key("\xC9vry"), "\xE9vry");
    EXPECT_EQ(meeting_key("Devon & Exeter"), "devon&exeter");
    EXPECT_NE(meeting_key("Newton Abbot"), meeting_key("Newton-Abbot"));
}

TEST(RunnerKeyOfRace, TakesTheMeetingsNameAndDateAndTheTimeOnTheTwentyFourHourClock) {
    auto model = std::make_unique<Model>();
    // reset_model empties every slot before any entry is added.
    reset_model(*model);
    EntriesView& view = no_entries_view();
    // The number returned is the entry's slot, the number that race_key and at take.
    const int16_t kempton = add_meeting_entry(*model, view, "Kempton", "16 Dec, 2026");
    // The race was created the next day (the user typed it in late): the meeting's date
    // names the evening.
    const int16_t race = add_race_entry(*model, view, "Kempton", "4:10", 12, 140, "17 Dec, 2026");

    // The date part comes from the meeting's date, not the race's own, and "4:10" becomes "16:10".
    EXPECT_EQ(race_key(*model, race), (RaceKey{"kempton", "2026-12-16", "16:10"}));
    // A meeting entry is not a race, so it has no key, and neither do slot 0 and one past
    // MAX_ENTRIES.
    EXPECT_EQ(race_key(*model, kempton), std::nullopt);
    EXPECT_EQ(race_key(*model, 0), std::nullopt);
    EXPECT_EQ(race_key(*model, MAX_ENTRIES + 1), std::nullopt);

    // A meeting whose date does not read: the race's own date.
    at(*model, kempton).entry.datecreate = "someday";
    EXPECT_EQ(race_key(*model, race), (RaceKey{"kempton", "2026-12-17", "16:10"}));
    // Neither reads, or the time does not: no key.
    at(*model, race).entry.datecreate = "";
    EXPECT_EQ(race_key(*model, race), std::nullopt);
    at(*model, race).entry.datecreate = "17 Dec, 2026";
    // With both dates readable again, one-digit minutes alone still leave the race without a key.
    at(*model, race).details.racetime = "4:1";
    EXPECT_EQ(race_key(*model, race), std::nullopt);
}

TEST(BookRecordNames, RoundTripEveryName) {
    for (const PriceKind kind :
         {PriceKind::Forecast, PriceKind::Sp, PriceKind::Exchange, PriceKind::Taken})
        EXPECT_EQ(price_kind_named(price_kind_name(kind)), kind);
    // "SP" is not a name price_kind_named reads, even though a Sp kind exists.
    EXPECT_EQ(price_kind_named("SP"), std::nullopt);
    // Each outcome code's text is exactly the capitals it was read from.
    for (const char* code : {"NR", "PU", "F", "UR", "BD", "RO", "SU", "CO", "DSQ", "VOID"}) {
        const std::optional<OutcomeCode> read = outcome_code_named(code);
        ASSERT_TRUE(read) << code;
        EXPECT_EQ(outcome_code_text(*read), code);
        // Only a non-runner and a void race give the stake back.
        EXPECT_EQ(voids_bets(*read), std::string(code) == "NR" || std::string(code) == "VOID")
            << code;
    }
    // Reading is case-sensitive: "nr" is not a non-runner.
    EXPECT_EQ(outcome_code_named("nr"), std::nullopt);
    for (const BetPrice price : {BetPrice::Taken, BetPrice::Sp, BetPrice::Exchange})
        EXPECT_EQ(bet_price_named(bet_price_name(price)), price);
    for (const BetOrigin origin : {BetOrigin::Suggested, BetOrigin::Own})
        EXPECT_EQ(bet_origin_named(bet_origin_name(origin)), origin);
}
