// The exchange's daily file matched to the runners of saved evenings: by course, date, time
// on the 24-hour clock and horse name, never by a guess; each row left over is listed with
// its line, in UTF-8 whatever the file's own encoding.
#include "import/exchange_prices.h"
#include "model/entries_view.h"
#include "race_entries.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// Kempton on 16 December 2026, the 4:10 as the card prints it.
std::unique_ptr<Model> kempton() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    add_meeting_entry(*model, no_entries_view(), "Kempton", "16 Dec, 2026");
    const int16_t race =
        add_race_entry(*model, no_entries_view(), "Kempton", "4:10", 8, 140, "16 Dec, 2026");
    const char* const names[] = {"Desert Orchid", "Red Rum", "Arkle", "\xC9vry Star",
                                 "A Very Long Horse Na"};
    for (int16_t slot = 1; slot <= 5; ++slot)
        at(*model, race).runners[slot].name = names[slot - 1];
    return model;
}

struct Matched {
    ExchangeMatching matching;
    std::vector<std::string> unmatched;
};

Matched match(const std::string& text, const std::vector<RunnerRecord>& runners) {
    Matched matched;
    std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    const RunnerFinder finder(runners);
    matched.matching = match_exchange_file(
        file, finder, "dwbfpricesukwin16122026.csv", [&](int line, const std::string& problem) {
            matched.unmatched.push_back(std::to_string(line) + ": " + problem);
        });
    std::fclose(file);
    return matched;
}

std::vector<RunnerRecord> runners_of(const Model& model) {
    std::vector<RunnerRecord> runners;
    add_runner_records(model, runners);
    return runners;
}

const char* const HEADER =
    "EVENT_ID,MENU_HINT,EVENT_NAME,EVENT_DT,SELECTION_ID,SELECTION_NAME,WIN_LOSE,BSP\n";

const RaceKey FOUR_TEN{"kempton", "2026-12-16", "16:10"};

} // namespace

TEST(ExchangePrices, EachRowFindsItsRunnerOrIsListedWithItsLine) {
    const auto model = kempton();
    const std::string file =
        std::string(HEADER) +
        "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,11,DESERT ORCHID,1,4.2\n" +
        "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,12,Red Rum (GB),0,12.5\n" +
        "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,12,Red Rum (GB),0,13\n" +
        "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,15,\xC3\x89vry Star,0,7.4\n" +
        "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,16,A Very Long Horse Name,0,30\n" +
        "2,Kempton 16th Dec,To Be Placed,16-12-2026 16:10,11,Desert Orchid,1,1.6\n" +
        "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,13,Mill House,0,8\n" +
        "3,Kempton 16th Dec,2m Hcap,16-12-2026 16:40,31,Arkle,0,5\n" +
        "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,14,\xC3\x89lan Vital,0,9\n" +
        "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,17,Arkle,0,11/4\n";
    const Matched m = match(file, runners_of(*model));
    ASSERT_FALSE(m.matching.reading.refusal);
    // The exchange's 16:10 is the card's 4:10; case, the country code and accents do not
    // matter, and a name the horse wizard cut to its box is found by its whole name.
    EXPECT_EQ(m.matching.matched, 5);
    ASSERT_EQ(m.matching.prices.size(), 4u);
    EXPECT_EQ(m.matching.prices[0],
              (PriceRecord{RunnerKey{FOUR_TEN, 1}, "Kempton", "DESERT ORCHID", PriceKind::Exchange,
                           4.2, "4.2", SourceLine{"dwbfpricesukwin16122026.csv", 2}}));
    // Red Rum's later row is its price.
    EXPECT_EQ(m.matching.prices[1].key.horseno, 2);
    EXPECT_DOUBLE_EQ(m.matching.prices[1].odds, 13);
    EXPECT_EQ(m.matching.prices[1].source.line, 4);
    // Names are kept as the database keeps text: Latin-1.
    EXPECT_EQ(m.matching.prices[2].horse_name, "\xC9vry Star");
    EXPECT_EQ(m.matching.prices[3].key.horseno, 5);

    EXPECT_EQ(m.matching.unmatched, 4);
    EXPECT_EQ(m.unmatched,
              (std::vector<std::string>{
                  "8: No runner named \"Mill House\" in the saved race at Kempton on 16 Dec 2026 "
                  "at 16:10.",
                  "9: No saved race at Kempton on 16 Dec 2026 at 16:40.",
                  "10: No runner named \"\xC3\x89lan Vital\" in the saved race at Kempton on 16 "
                  "Dec 2026 at 16:10.",
                  "11: The price \"11/4\" is not decimal odds: write it with the stake, as 3.75 "
                  "or 1.5, above 1.",
              }));
}

TEST(ExchangePrices, ARowThatFitsSeveralRunnersIsNeverGuessed) {
    const auto model = kempton();
    std::vector<RunnerRecord> runners = runners_of(*model);
    // The same race saved again under another spelling of the meeting.
    RunnerRecord other = runners[1];
    other.course = "KEMPTON.";
    runners.push_back(other);
    const Matched m = match(std::string(HEADER) +
                                "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,12,Red Rum,0,12.5\n",
                            runners);
    EXPECT_EQ(m.matching.matched, 0);
    EXPECT_TRUE(m.matching.prices.empty());
    EXPECT_EQ(m.unmatched, (std::vector<std::string>{
                               "2: \"Red Rum\" at Kempton on 16 Dec 2026 at 16:10 fits 2 runners: "
                               "Kempton horse 2 (Red Rum); KEMPTON. horse 2 (Red Rum)."}));
}

TEST(ExchangePrices, AFileInLatin1IsListedInUtf8Too) {
    const auto model = kempton();
    // Not UTF-8: the file is read as Latin-1, and its problems are still UTF-8.
    const Matched m = match(std::string(HEADER) +
                                "1,Kempton 16th Dec,1m Hcap,16 D\xE9"
                                "c 2026,14,\xC9vry Star,0,9\n" +
                                "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,14,\xC9vry Star,0,9\n",
                            runners_of(*model));
    EXPECT_EQ(m.matching.matched, 1);
    EXPECT_EQ(m.unmatched,
              (std::vector<std::string>{"2: The race's date and time \"16 D\xC3\xA9"
                                        "c 2026\" (event_dt) "
                                        "are not a date and time such as 16-12-2026 16:10."}));
}

TEST(ExchangePrices, ARefusedFileKeepsNothing) {
    const auto model = kempton();
    const Matched m = match("MENU_HINT,EVENT_DT,SELECTION_NAME\nKempton,16-12-2026 16:10,Red Rum\n",
                            runners_of(*model));
    ASSERT_TRUE(m.matching.reading.refusal);
    EXPECT_TRUE(m.matching.prices.empty());
    EXPECT_EQ(m.matching.matched, 0);
}
