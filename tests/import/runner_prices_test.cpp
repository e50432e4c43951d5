// Rows of other sources brought to the runners of a saved evening: the exchange's rows by
// course, date, time and name, the book's prices by key with the name as a check.
#include "analysis/money_figures.h"
#include "import/runner_finder.h"
#include "import/runner_prices.h"
#include "model/entries_view.h"
#include "race_entries.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace gallopex;

namespace {

// The date of the evening that every lookup below uses.
constexpr Date DECEMBER_16{2026, 12, 16};
// Times are counted in minutes since midnight: 16 * 60 + 10 = 970 stands for the 16:10 of the
// book's keys.
constexpr int TEN_PAST_FOUR = 16 * 60 + 10;

// Kempton on 16 December 2026: the 4:10 (as the card prints it) with three named runners
// and an unnamed one, won by horse 1; and the 4:45.
std::unique_ptr<Model> kempton_evening() {
    // Builds the evening with the entry functions instead of a card import, so names, ratings and
    // a place can be set slot by slot.
    auto model = std::make_unique<Model>();
    reset_model(*model);
    EntriesView& view = no_entries_view();
    add_meeting_entry(*model, view, "Kempton", "16 Dec, 2026");
    // Returns the race's position, which the tests later pass to money_race as 2. The 12 is the
    // declared field, which money_race reports as field_size.
    const int16_t race = add_race_entry(*model, view, "Kempton", "4:10", 12, 140, "16 Dec, 2026");
    Position& position = at(*model, race);
    const char* const names[] = {"Desert Orchid", "Red Rum", "Arkle (IRE)"};
    // Ratings fall from horse 1 to horse 3, and the money ranking puts them 1st, 2nd and 3rd:
    // ranking[1] is horse 1 and ranking[3] is horse 3.
    const int16_t ratings[] = {300, 180, 150};
    for (int16_t slot = 1; slot <= 3; ++slot) {
        position.runners[slot].name = names[slot - 1];
        position.runners[slot].rating = ratings[slot - 1];
    }
    // Horse 1 is stored as 1st, which makes it the race's winner for the money figures.
    position.actuals.place[1] = 1;
    const int16_t later = add_race_entry(*model, view, "Kempton", "4:45", 8, 140, "16 Dec, 2026");
    // A second "Red Rum" runs in a later race of the same meeting, so that name finds one runner
    // only once the time narrows the lookup to one race.
    at(*model, later).runners[1].name = "Red Rum";
    return model;
}

// The book's form of the 4:10 (lower-case meeting, ISO date, 24-hour time), because BookIndex keys
// are matched by their text.
RaceKey kempton_410() {
    return RaceKey{"kempton", "2026-12-16", "16:10"};
}

PriceRecord book_price(int16_t horse, PriceKind kind, double odds, const char* text,
                       const char* name, int line) {
    return PriceRecord{RunnerKey{kempton_410(), horse}, "Kempton", name, kind, odds, text,
                       SourceLine{"results.csv", line}};
}

} // namespace

TEST(RunnerFinder, MatchesTheCardsFourTenWithTheExchangesSixteenTen) {
    const auto model = kempton_evening();
    std::vector<RunnerRecord> runners;
    // Appends one record for each named runner of both races: three in the 4:10 and one in the
    // 4:45. The 4:10's nine other slots have no name and are skipped.
    add_runner_records(*model, runners);
    // The named runners of both races; the unnamed slots are left out.
    ASSERT_EQ(runners.size(), 4u);
    // The card's "4:10" is read as an afternoon time, 970 minutes, not 4 * 60 + 10 = 250.
    EXPECT_EQ(runners[0].minutes, TEN_PAST_FOUR);
    EXPECT_EQ(runner_key_of(runners[0]), (RunnerKey{kempton_410(), 1}));

    const RunnerFinder finder(runners);
    // The course matches when written in capitals, and the name matches in lower case.
    const RunnerFound found = finder.find("KEMPTON", DECEMBER_16, TEN_PAST_FOUR, "desert orchid");
    ASSERT_EQ(found.match, RunnerMatch::Found);
    EXPECT_EQ(found.runner->horseno, 1);
    // Punctuation, blanks and the country code do not matter, on either side.
    EXPECT_EQ(finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "ARKLE").runner->horseno, 3);
    // "Red-Rum (GB)" and the stored "Red Rum" reduce to the same name, and in the 4:10 only horse
    // 2 has it.
    EXPECT_EQ(finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "Red-Rum (GB)").runner->horseno,
              2);
    // Red Rum also runs in the 4:45 (16 * 60 + 45 = 1005), and the time alone picks that runner.
    EXPECT_EQ(finder.find("Kempton", DECEMBER_16, 16 * 60 + 45, "Red Rum").runner->minutes,
              16 * 60 + 45);
}

TEST(RunnerFinder, SaysWhyARowFitsNoRunnerOrSeveral) {
    const auto model = kempton_evening();
    std::vector<RunnerRecord> runners;
    add_runner_records(*model, runners);
    // The same evening saved twice is one runner; the same race under another spelling of
    // the meeting is another.
    const std::vector<RunnerRecord> once = runners;
    // Appends a copy of every record. Identical records still count as one runner, as the Desert
    // Orchid lookup below shows.
    runners.insert(runners.end(), once.begin(), once.end());
    RunnerRecord other = once[0];
    // "Kempton Park" is another course name and is never returned for "Kempton".
    other.course = "Kempton Park";
    runners.push_back(other);
    RunnerRecord spelled = once[1];
    // "KEMPTON." differs from "Kempton" only by case and punctuation, so this copy does match.
    spelled.course = "KEMPTON.";
    runners.push_back(spelled);
    const RunnerFinder finder(runners);

    EXPECT_EQ(finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "Desert Orchid").match,
              RunnerMatch::Found);
    // One minute past the race time finds no race at all, because the race must match to the exact
    // minute.
    const RunnerFound no_race = finder.find("Kempton", DECEMBER_16, 16 * 60 + 11, "Arkle");
    EXPECT_EQ(no_race.match, RunnerMatch::NoRace);
    // match_problem writes the date without a comma and the time on the 24-hour clock.
    EXPECT_EQ(match_problem(no_race, "Kempton", DECEMBER_16, 16 * 60 + 11, "Arkle"),
              "No saved race at Kempton on 16 Dec 2026 at 16:11.");
    const RunnerFound no_runner = finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "Mill House");
    EXPECT_EQ(no_runner.match, RunnerMatch::NoRunner);
    EXPECT_EQ(match_problem(no_runner, "Kempton", DECEMBER_16, TEN_PAST_FOUR, "Mill House"),
              "No runner named \"Mill House\" in the saved race at Kempton on 16 Dec 2026 at "
              "16:10.");
    const RunnerFound several = finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "Red Rum");
    EXPECT_EQ(several.match, RunnerMatch::Several);
    // Once a differently spelled copy makes the match several, every candidate record is listed,
    // the two identical ones included, each as course, horse number and name.
    EXPECT_EQ(match_problem(several, "Kempton", DECEMBER_16, TEN_PAST_FOUR, "Red Rum"),
              "\"Red Rum\" at Kempton on 16 Dec 2026 at 16:10 fits 3 runners: Kempton horse 2 "
              "(Red Rum); Kempton horse 2 (Red Rum); KEMPTON. horse 2 (Red Rum).");
    // A name made only of punctuation gives NoRunner instead of matching every runner.
    EXPECT_EQ(finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "?").match, RunnerMatch::NoRunner);
}

// Book records for the 4:10 are added under horse numbers, with names that sometimes do not fit
// the runner at that number; each misfit is refused, listed and never used.
TEST(RunnerPrices, APriceWhoseNameIsNotTheRunnersIsListedAndNeverUsed) {
    const auto model = kempton_evening();
    BookIndex index;
    // Keyed by the 24-hour time the book keeps: the card's 4:10 is 16:10.
    index.add(book_price(1, PriceKind::Sp, 3.75, "11/4F", "Desert Orchid", 2));
    index.add(book_price(1, PriceKind::Exchange, 4.2, "4.2", "DESERT ORCHID (IRE)", 0));
    index.add(book_price(1, PriceKind::Forecast, 3.0, "2/1", "Desert Orchid", 5));
    // The results sheet's numbers were shifted: its horse 2 is Arkle.
    index.add(book_price(2, PriceKind::Sp, 9.0, "8/1", "Arkle", 3));
    // Horse 3's SP, named "Arkle", fits the runner "Arkle (IRE)" and is used.
    index.add(book_price(3, PriceKind::Sp, 6.0, "5/1", "Arkle", 4));
    // An outcome is checked by name as a price is. Red Rum's pull-up is used, while horse 3's
    // non-runner code, written for "Mill House", is refused.
    index.add(OutcomeRecord{RunnerKey{kempton_410(), 2}, "Kempton", "Red Rum",
                            OutcomeCode::PulledUp, SourceLine{"results.csv", 6}});
    index.add(OutcomeRecord{RunnerKey{kempton_410(), 3}, "Kempton", "Mill House",
                            OutcomeCode::NonRunner, SourceLine{"results.csv", 7}});

    std::vector<RefusedEntry> refused;
    // Fills one MoneyRace for position 2 from the index. A price or outcome whose name does not
    // fit is appended to refused and leaves its field at 0 or nullopt.
    const MoneyRace race = money_race(*model, 2, index, refused);
    EXPECT_EQ(race.runners[1].sp, 3.75);
    EXPECT_EQ(race.runners[1].exchange, 4.2);
    // Horse 2's only SP was refused, so it has none, yet its outcome, whose name fits, is kept.
    EXPECT_EQ(race.runners[2].sp, 0);
    EXPECT_EQ(race.runners[2].outcome, OutcomeCode::PulledUp);
    EXPECT_EQ(race.runners[3].sp, 6.0);
    EXPECT_EQ(race.runners[3].outcome, std::nullopt);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused_text(refused[0]),
              "Kempton 16:10 on 2026-12-16, horse 2: the SP 8/1 (results.csv, line 3) is for "
              "\"Arkle\", but the runner is \"Red Rum\": not used.");
    EXPECT_EQ(refused_text(refused[1]),
              "Kempton 16:10 on 2026-12-16, horse 3: the outcome NR (results.csv, line 7) is for "
              "\"Mill House\", but the runner is \"Arkle (IRE)\": not used.");

    // The array is indexed by horse number, as runners[] is above. runner_book appends its own
    // refusals to the vector it is given, which grows from 2 to 4.
    const std::array<RunnerBook, MAX_RUNNERS + 1> book = runner_book(*model, 2, index, refused);
    EXPECT_EQ(book[1].forecast, 3.0);
    EXPECT_EQ(refused.size(), 4u);

    // The race as the money figures take it: horse 1, top-rated, won at 11/4.
    EXPECT_EQ(race.when, (RaceTime{20261216, TEN_PAST_FOUR, "Kempton"}));
    EXPECT_EQ(race.field_size, 12);
    EXPECT_EQ(race.winner, 1);
    EXPECT_EQ(race.ranking[1].horseno, 1);
    EXPECT_EQ(race.ranking[3].horseno, 3);
    const MoneyFigures figures = money_figures({race});
    // At 11/4 the decimal price is 3.75, so a 1-unit stake on the top-rated winner shows 2.75
    // profit.
    EXPECT_NEAR(figures.by_rank[1].pl_sp, 2.75, 1e-12);
    // Rank 2 is horse 2, whose only SP was refused, so it counts as unpriced.
    EXPECT_EQ(figures.by_rank[2].unpriced, 1);

    // The whole evening: both races, the 4:45 with nothing in the book.
    std::vector<MoneyRace> races;
    // Clearing refused here makes the count below cover add_money_races alone.
    refused.clear();
    // Appends a MoneyRace for each race of the model, in order. Only the 4:10 has book entries, so
    // the two refusals are that race's again.
    add_money_races(*model, index, races, refused);
    ASSERT_EQ(races.size(), 2u);
    EXPECT_EQ(races[1].runners[1].sp, 0);
    EXPECT_EQ(refused.size(), 2u);
}

TEST(RunnerPrices, AKeptNameFitsTheRunnerAsTheResultsImportMatchesIt) {
    // As written on another list, cut to the name box, or of a runner without a name.
    EXPECT_TRUE(kept_name_fits("DESERT ORCHID (IRE)", "Desert Orchid"));
    // The runner's name is the first 20 characters of the kept name, as a name cut to the box
    // would be.
    EXPECT_TRUE(kept_name_fits("A Very Long Horse Name Indeed", "A Very Long Horse Na"));
    // A runner stored as "<No Name>" accepts any kept name, and a kept "<No Name>" fits such a
    // runner.
    EXPECT_TRUE(kept_name_fits("Red Rum", "<No Name>"));
    EXPECT_TRUE(kept_name_fits("<No Name>", "<No Name>"));
    EXPECT_FALSE(kept_name_fits("Arkle", "Red Rum"));
    // The stored name must be the start of the kept one. Here the kept name is the shorter of the
    // two, so it does not fit.
    EXPECT_FALSE(kept_name_fits("A Very Long Horse", "A Very Long Horse Na"));
}

TEST(RunnerPrices, ARaceIsFoundByItsKeyAndByItsNumbers) {
    BookIndex index;
    index.add(book_price(1, PriceKind::Sp, 3.75, "11/4F", "Desert Orchid", 2));
    // Keys another tool wrote otherwise: never mistaken for the program's own. "10:75" is
    // no time, and is not 11:15.
    const RaceKey odd_time{"kempton", "2026-12-16", "10:75"};
    const RaceKey odd_date{"kempton", "2026-12-6", "16:10"};
    const RaceKey quarter_past{"kempton", "2026-12-16", "11:15"};
    // add_price stores each key's time text as the price text, so each lookup below can tell which
    // entry it reached.
    for (const RaceKey& key : {odd_time, odd_date, quarter_past})
        index.add_price(key, 1, PriceKind::Sp, 2.0, "Red Rum", key.time, "other.csv", 1);

    // Lookup by key returns a pointer to the race's stored entries, or nullptr when there are
    // none.
    const std::vector<BookIndex::Entry>* four_ten = index.race(kempton_410());
    ASSERT_NE(four_ten, nullptr);
    ASSERT_EQ(four_ten->size(), 1u);
    EXPECT_EQ(index.text_of((*four_ten)[0]), "11/4F");
    // Meetings are numbered by their key text, and only the exact lower-case form has a number.
    const std::optional<uint32_t> kempton = index.meeting_number("kempton");
    ASSERT_TRUE(kempton);
    // Lookup by meeting number, date and minutes reaches the same stored vector as lookup by key;
    // the two are compared here as pointers.
    EXPECT_EQ(index.race(*kempton, DECEMBER_16, TEN_PAST_FOUR), four_ten);
    EXPECT_EQ(index.meeting_number("Kempton"), std::nullopt);
    EXPECT_EQ(index.meeting_number("ascot"), std::nullopt);
    // Both the minute and the date must agree: 16:11 and the 17th find nothing.
    EXPECT_EQ(index.race(*kempton, DECEMBER_16, TEN_PAST_FOUR + 1), nullptr);
    EXPECT_EQ(index.race(*kempton, Date{2026, 12, 17}, TEN_PAST_FOUR), nullptr);

    for (const RaceKey& key : {odd_time, odd_date, quarter_past}) {
        const std::vector<BookIndex::Entry>* odd = index.race(key);
        ASSERT_NE(odd, nullptr) << key.time;
        ASSERT_EQ(odd->size(), 1u);
        EXPECT_EQ(index.text_of((*odd)[0]), key.time);
    }
    // 11 * 60 + 15 is 675, which 10 * 60 + 75 also gives. The numeric lookup still reaches only
    // the "11:15" entries, because "10:75" is kept apart as no time.
    EXPECT_EQ(index.race(*kempton, DECEMBER_16, 11 * 60 + 15), index.race(quarter_past));
    // Key text must match exactly, so "10:7" does not reach the entries stored under "10:75".
    EXPECT_EQ(index.race(RaceKey{"kempton", "2026-12-16", "10:7"}), nullptr);
}

TEST(RunnerPrices, EachOfASeasonsRacesIsFoundAgainAndNoOther) {
    // Three meetings racing every day for a year and a half, two races a day each.
    BookIndex index;
    const char* const meetings[] = {"kempton", "ascot", "sandown"};
    std::vector<std::pair<RaceKey, Date>> keys;
    // Every month has 30 days here. Day 400 gives year 2025 + 400 / 360 = 2026, month 1 + 13 % 12
    // = 2 and day 1 + 400 % 30 = 11, so the 540 days give 540 distinct dates.
    for (int day = 0; day < 540; ++day) {
        const Date date{2025 + day / 360, 1 + day / 30 % 12, 1 + day % 30};
        for (const char* meeting : meetings)
            for (const int minutes : {14 * 60, 14 * 60 + 35})
                keys.emplace_back(RaceKey{meeting, date_key(date), clock_text(minutes)}, date);
    }
    for (std::size_t n = 0; n < keys.size(); ++n)
        index.add_price(keys[n].first, 1, PriceKind::Sp, 2.0, "A", std::to_string(n), "x.csv", 1);
    for (std::size_t n = 0; n < keys.size(); ++n) {
        const auto& [key, date] = keys[n];
        const std::vector<BookIndex::Entry>* race = index.race(key);
        ASSERT_NE(race, nullptr) << n;
        ASSERT_EQ(race->size(), 1u);
        EXPECT_EQ(index.text_of((*race)[0]), std::to_string(n));
        // race_minutes reads the key's time back, and the numeric lookup must land on the very
        // vector the key lookup found.
        EXPECT_EQ(index.race(*index.meeting_number(key.meeting), date, *race_minutes(key.time)),
                  race);
        // A minute later there is no race.
        EXPECT_EQ(index.race(*index.meeting_number(key.meeting), date, *race_minutes(key.time) + 1),
                  nullptr);
    }
}

TEST(RunnerPrices, EachRaceTakesItsOwnMeetingsPricesAndEveryWrongNameIsListed) {
    // A race above every meeting names its own meeting; Kempton's 4:10 is dated the 17th
    // though its meeting is the 16th; Sandown races at the same time.
    auto model = std::make_unique<Model>();
    reset_model(*model);
    // Position 1 is written by hand as a race with no meeting entry above it, so it carries its
    // own meeting name in details.
    Position& ascot = model->list[1];
    ascot.entry = Entry{EntryKind::Race, "2:30", "15 Dec, 2026", 0};
    ascot.details.meetname = "Ascot";
    ascot.details.racetime = "2:30";
    ascot.runners[1].name = "Mill House";
    ascot.runners[1].rating = 120;
    // Position 1 was filled without add_race_entry, so next_free is set past it by hand. The
    // entries added next follow it, giving the race order Ascot, Kempton, Sandown.
    model->state.next_free = 2;
    EntriesView& view = no_entries_view();
    add_meeting_entry(*model, view, "Kempton", "16 Dec, 2026");
    const int16_t kempton =
        add_race_entry(*model, view, "Kempton", "4:10", 12, 140, "17 Dec, 2026");
    add_meeting_entry(*model, view, "Sandown", "16 Dec, 2026");
    const int16_t sandown =
        add_race_entry(*model, view, "Sandown", "4:10", 12, 140, "16 Dec, 2026");
    const char* const names[] = {"Desert Orchid", "Red Rum", "Arkle (IRE)"};
    // Both races get the same three names. Sandown's runners still take only what is keyed to
    // Sandown: its horse 2 ends with no SP.
    for (const int16_t race : {kempton, sandown})
        for (int16_t slot = 1; slot <= 3; ++slot)
            at(*model, race).runners[slot].name = names[slot - 1];

    BookIndex index;
    // Keyed by the 24-hour time 14:30 for the "2:30" entered for Ascot.
    index.add_price(RaceKey{"ascot", "2026-12-15", "14:30"}, 1, PriceKind::Sp, 5.0, "Mill House",
                    "4/1", "ascot.csv", 2);
    index.add(book_price(1, PriceKind::Sp, 3.75, "11/4F", "Desert Orchid", 2));
    // Horse 2's prices both carry Arkle's name; horse 3's SP and outcome are Arkle's, its
    // exchange price another horse's.
    index.add(book_price(2, PriceKind::Sp, 9.0, "8/1", "Arkle", 3));
    index.add(book_price(2, PriceKind::Exchange, 9.4, "9.4", "Arkle", 0));
    index.add(book_price(3, PriceKind::Sp, 6.0, "5/1", "Arkle", 4));
    index.add(book_price(3, PriceKind::Exchange, 6.2, "6.2", "Mill House", 0));
    // An outcome name written in capitals fits the runner "Arkle (IRE)".
    index.add(OutcomeRecord{RunnerKey{kempton_410(), 3}, "Kempton", "ARKLE", OutcomeCode::Fell,
                            SourceLine{"results.csv", 4}});
    // Keyed to Sandown at the same time as Kempton's 4:10, and only for horse 1.
    index.add_price(RaceKey{"sandown", "2026-12-16", "16:10"}, 1, PriceKind::Sp, 2.5,
                    "Desert Orchid", "6/4", "sandown.csv", 2);

    std::vector<MoneyRace> races;
    std::vector<RefusedEntry> refused;
    add_money_races(*model, index, races, refused);
    ASSERT_EQ(races.size(), 3u);
    // The date comes from the race entry's 15 Dec, and 14:30 from its "2:30".
    EXPECT_EQ(races[0].when, (RaceTime{20261215, 14 * 60 + 30, "Ascot"}));
    EXPECT_EQ(races[0].runners[1].sp, 5.0);
    // Run on the 17th, found under its meeting's date.
    EXPECT_EQ(races[1].when, (RaceTime{20261217, TEN_PAST_FOUR, "Kempton"}));
    EXPECT_EQ(races[1].runners[1].sp, 3.75);
    // Both of horse 2's prices carry Arkle's name, so both are refused and stay 0.
    EXPECT_EQ(races[1].runners[2].sp, 0);
    EXPECT_EQ(races[1].runners[2].exchange, 0);
    EXPECT_EQ(races[1].runners[3].sp, 6.0);
    // Horse 3 keeps its SP and outcome but not the exchange price named for Mill House.
    EXPECT_EQ(races[1].runners[3].exchange, 0);
    EXPECT_EQ(races[1].runners[3].outcome, OutcomeCode::Fell);
    EXPECT_EQ(races[2].when, (RaceTime{20261216, TEN_PAST_FOUR, "Sandown"}));
    // Sandown takes its own 6/4, as 2.5.
    EXPECT_EQ(races[2].runners[1].sp, 2.5);
    EXPECT_EQ(races[2].runners[2].sp, 0);

    std::vector<std::string> listed;
    for (const RefusedEntry& entry : refused)
        listed.push_back(refused_text(entry));
    // Only the three Kempton refusals are listed. Each shows the book key's date, 2026-12-16, not
    // the 17th the race is dated, and the line-0 exchange prices show no line.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "Kempton 16:10 on 2026-12-16, horse 2: the SP 8/1 (results.csv, line "
                          "3) is for \"Arkle\", but the runner is \"Red Rum\": not used.",
                          "Kempton 16:10 on 2026-12-16, horse 2: the exchange price 9.4 "
                          "(results.csv) is for \"Arkle\", but the runner is \"Red Rum\": not "
                          "used.",
                          "Kempton 16:10 on 2026-12-16, horse 3: the exchange price 6.2 "
                          "(results.csv) is for \"Mill House\", but the runner is \"Arkle "
                          "(IRE)\": not used.",
                      }));
    // One race alone finds the same.
    refused.clear();
    // money_race on the Kempton position alone makes the same three refusals as the run over every
    // race.
    EXPECT_EQ(money_race(*model, kempton, index, refused).runners[3].outcome, OutcomeCode::Fell);
    EXPECT_EQ(refused.size(), 3u);

    // Each race's key comes with it when asked for; a race whose time does not read has
    // none, and nothing from the book.
    at(*model, sandown).details.racetime = "4:1O";
    races.clear();
    std::vector<std::optional<KeyedRace>> keys;
    // The optional last argument receives one entry per race, in race order. Each holds the race's
    // key and display meeting name, or nullopt when no key could be made.
    add_money_races(*model, index, races, refused, &keys);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], (KeyedRace{RaceKey{"ascot", "2026-12-15", "14:30"}, "Ascot"}));
    EXPECT_EQ(keys[1], (KeyedRace{kempton_410(), "Kempton"}));
    EXPECT_EQ(keys[2], std::nullopt);
    // Without a key, Sandown's horse 1 gets nothing from the book, its 6/4 SP included.
    EXPECT_EQ(races[2].runners[1].sp, 0);
}
