// Rows of other sources brought to the runners of a saved evening: the exchange's rows by
// course, date, time and name, the book's prices by key with the name as a check.
#include "analysis/money_figures.h"
#include "import/runner_finder.h"
#include "import/runner_prices.h"
#include "model/entries_view.h"
#include "race_entries.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace gallopex;

namespace {

constexpr Date DECEMBER_16{2026, 12, 16};
constexpr int TEN_PAST_FOUR = 16 * 60 + 10;

// Kempton on 16 December 2026: the 4:10 (as the card prints it) with three named runners
// and an unnamed one, won by horse 1; and the 4:45.
std::unique_ptr<Model> kempton_evening() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    EntriesView& view = no_entries_view();
    add_meeting_entry(*model, view, "Kempton", "16 Dec, 2026");
    const int16_t race = add_race_entry(*model, view, "Kempton", "4:10", 12, 140, "16 Dec, 2026");
    Position& position = at(*model, race);
    const char* const names[] = {"Desert Orchid", "Red Rum", "Arkle (IRE)"};
    const int16_t ratings[] = {300, 180, 150};
    for (int16_t slot = 1; slot <= 3; ++slot) {
        position.runners[slot].name = names[slot - 1];
        position.runners[slot].rating = ratings[slot - 1];
    }
    position.actuals.place[1] = 1;
    const int16_t later = add_race_entry(*model, view, "Kempton", "4:45", 8, 140, "16 Dec, 2026");
    at(*model, later).runners[1].name = "Red Rum";
    return model;
}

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
    add_runner_records(*model, runners);
    // The named runners of both races; the unnamed slots are left out.
    ASSERT_EQ(runners.size(), 4u);
    EXPECT_EQ(runners[0].minutes, TEN_PAST_FOUR);
    EXPECT_EQ(runner_key_of(runners[0]), (RunnerKey{kempton_410(), 1}));

    const RunnerFinder finder(runners);
    const RunnerFound found = finder.find("KEMPTON", DECEMBER_16, TEN_PAST_FOUR, "desert orchid");
    ASSERT_EQ(found.match, RunnerMatch::Found);
    EXPECT_EQ(found.runner->horseno, 1);
    // Punctuation, blanks and the country code do not matter, on either side.
    EXPECT_EQ(finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "ARKLE").runner->horseno, 3);
    EXPECT_EQ(finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "Red-Rum (GB)").runner->horseno,
              2);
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
    runners.insert(runners.end(), once.begin(), once.end());
    RunnerRecord other = once[0];
    other.course = "Kempton Park";
    runners.push_back(other);
    RunnerRecord spelled = once[1];
    spelled.course = "KEMPTON.";
    runners.push_back(spelled);
    const RunnerFinder finder(runners);

    EXPECT_EQ(finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "Desert Orchid").match,
              RunnerMatch::Found);
    const RunnerFound no_race = finder.find("Kempton", DECEMBER_16, 16 * 60 + 11, "Arkle");
    EXPECT_EQ(no_race.match, RunnerMatch::NoRace);
    EXPECT_EQ(match_problem(no_race, "Kempton", DECEMBER_16, 16 * 60 + 11, "Arkle"),
              "No saved race at Kempton on 16 Dec 2026 at 16:11.");
    const RunnerFound no_runner = finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "Mill House");
    EXPECT_EQ(no_runner.match, RunnerMatch::NoRunner);
    EXPECT_EQ(match_problem(no_runner, "Kempton", DECEMBER_16, TEN_PAST_FOUR, "Mill House"),
              "No runner named \"Mill House\" in the saved race at Kempton on 16 Dec 2026 at "
              "16:10.");
    const RunnerFound several = finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "Red Rum");
    EXPECT_EQ(several.match, RunnerMatch::Several);
    EXPECT_EQ(match_problem(several, "Kempton", DECEMBER_16, TEN_PAST_FOUR, "Red Rum"),
              "\"Red Rum\" at Kempton on 16 Dec 2026 at 16:10 fits 3 runners: Kempton horse 2 "
              "(Red Rum); Kempton horse 2 (Red Rum); KEMPTON. horse 2 (Red Rum).");
    EXPECT_EQ(finder.find("Kempton", DECEMBER_16, TEN_PAST_FOUR, "?").match, RunnerMatch::NoRunner);
}

TEST(RunnerPrices, APriceWhoseNameIsNotTheRunnersIsListedAndNeverUsed) {
    const auto model = kempton_evening();
    BookIndex index;
    // Keyed by the 24-hour time the book keeps: the card's 4:10 is 16:10.
    index.add(book_price(1, PriceKind::Sp, 3.75, "11/4F", "Desert Orchid", 2));
    index.add(book_price(1, PriceKind::Exchange, 4.2, "4.2", "DESERT ORCHID (IRE)", 0));
    index.add(book_price(1, PriceKind::Forecast, 3.0, "2/1", "Desert Orchid", 5));
    // The results sheet's numbers were shifted: its horse 2 is Arkle.
    index.add(book_price(2, PriceKind::Sp, 9.0, "8/1", "Arkle", 3));
    index.add(book_price(3, PriceKind::Sp, 6.0, "5/1", "Arkle", 4));
    index.add(OutcomeRecord{RunnerKey{kempton_410(), 2}, "Kempton", "Red Rum",
                            OutcomeCode::PulledUp, SourceLine{"results.csv", 6}});
    index.add(OutcomeRecord{RunnerKey{kempton_410(), 3}, "Kempton", "Mill House",
                            OutcomeCode::NonRunner, SourceLine{"results.csv", 7}});

    std::vector<RefusedEntry> refused;
    const MoneyRace race = money_race(*model, 2, index, refused);
    EXPECT_EQ(race.runners[1].sp, 3.75);
    EXPECT_EQ(race.runners[1].exchange, 4.2);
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
    EXPECT_NEAR(figures.by_rank[1].pl_sp, 2.75, 1e-12);
    EXPECT_EQ(figures.by_rank[2].unpriced, 1);

    // The whole evening: both races, the 4:45 with nothing in the book.
    std::vector<MoneyRace> races;
    refused.clear();
    add_money_races(*model, index, races, refused);
    ASSERT_EQ(races.size(), 2u);
    EXPECT_EQ(races[1].runners[1].sp, 0);
    EXPECT_EQ(refused.size(), 2u);
}

TEST(RunnerPrices, AKeptNameFitsTheRunnerAsTheResultsImportMatchesIt) {
    // As written on another list, cut to the name box, or of a runner without a name.
    EXPECT_TRUE(kept_name_fits("DESERT ORCHID (IRE)", "Desert Orchid"));
    EXPECT_TRUE(kept_name_fits("A Very Long Horse Name Indeed", "A Very Long Horse Na"));
    EXPECT_TRUE(kept_name_fits("Red Rum", "<No Name>"));
    EXPECT_TRUE(kept_name_fits("<No Name>", "<No Name>"));
    EXPECT_FALSE(kept_name_fits("Arkle", "Red Rum"));
    EXPECT_FALSE(kept_name_fits("A Very Long Horse", "A Very Long Horse Na"));
}
