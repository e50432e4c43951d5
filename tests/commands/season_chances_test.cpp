// The chance model's races read from the saved evenings and the book by the season's one
// reading: the evening of tests/support/book_evening.h with its results sheet's prices and
// outcomes, runner by runner as worked out below.
#include "book_evening.h"
#include "commands/book_reading.h"
#include "commands/season_reading.h"
#include "files.h"
#include "import/results_plan.h"
#include "import/season_chances.h"
#include "storage/database_file.h"

#include <gtest/gtest.h>

using namespace gallopex;
using gallopex::testing::book_evening;
using gallopex::testing::BOOK_EVENING_RESULTS;
using gallopex::testing::TempDir;

namespace {

struct ExpectedRunner {
    int16_t rating;
    bool won;
    double sp; // 0 for none
};

void expect_runners(const ChanceRace& race, const std::vector<ExpectedRunner>& expected,
                    const char* what) {
    ASSERT_EQ(race.runners.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(race.runners[i].rating, expected[i].rating) << what << " " << i;
        EXPECT_EQ(race.runners[i].won, expected[i].won) << what << " " << i;
        EXPECT_EQ(race.runners[i].sp.value_or(0), expected[i].sp) << what << " " << i;
    }
}

} // namespace

TEST(SeasonChances, TheRatedRunnersThatRanWithTheirStartingPrices) {
    TempDir folder;
    const auto evening = book_evening();
    ASSERT_FALSE(write_database_file(folder / "evening.gxd", *evening));
    const ResultsPlan plan =
        plan_results(read_csv(BOOK_EVENING_RESULTS), *evening, {true, "results.csv"});
    {
        const BookOpening opening = open_book(folder.path());
        ASSERT_FALSE(opening.book->write({plan.prices, plan.outcomes, plan.finished}).error);
    }
    const BookOpening opening =
        open_book_file(book_file_named(folder.path()), {BookAccess::ReadOnly, false});
    BookContents contents;
    ASSERT_FALSE(read_book_contents(*opening.book, contents));
    SeasonChances season(contents.index);
    SeasonFiles files;
    add_path(files, folder.path());
    ASSERT_EQ(
        read_databases(files.databases,
                       [&](const Model& model, const std::string&) { season.add_database(model); })
            .read,
        1);

    const std::vector<ChanceRace> races = season.chance_races();
    ASSERT_EQ(races.size(), 4u);
    for (const ChanceRace& race : races) {
        ASSERT_TRUE(race.date);
        EXPECT_EQ(race.date->year * 10000 + race.date->month * 100 + race.date->day, 20261216);
    }
    // In ranking order. 4:10: Desert Orchid won at 11/4; Red Rum 6/1, Arkle 8/1.
    expect_runners(races[0], {{300, true, 3.75}, {180, false, 7}, {150, false, 9}}, "4:10");
    // 4:40: the non-runner Kauto Star takes no part; Best Mate won at 2/1.
    expect_runners(races[1], {{200, false, 2.5}, {120, true, 3}}, "4:40");
    // 5:10: the unrated See More Business takes no part, though it was joint favourite.
    expect_runners(races[2], {{250, false, 5}, {240, false, 6}, {100, true, 3.25}}, "5:10");
    // 5:40 was void: nobody ran it.
    expect_runners(races[3], {}, "5:40");
    EXPECT_TRUE(usable_with_market(races[0]));
    EXPECT_TRUE(usable_with_market(races[2]));
    EXPECT_FALSE(usable_for_ratings(races[3]));

    const std::vector<std::optional<KeyedRace>>& keys = season.keyed_races();
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], (KeyedRace{{"kempton", "2026-12-16", "16:10"}, "Kempton"}));
    EXPECT_EQ(keys[3], (KeyedRace{{"kempton", "2026-12-16", "17:40"}, "Kempton"}));

    // The fits as the book keeps them name the three races they stood on; the void race
    // is none of them.
    const RatingFit fit = fit_ratings(races);
    const KeptFit kept = kept_fit(fit, races, keys, "2026-12-16T22:05:31Z");
    EXPECT_EQ(kept.model, FitModel::Ratings);
    EXPECT_EQ(kept.status, fit_status_name(fit.status));
    EXPECT_EQ(kept.beta_rating, fit.beta);
    EXPECT_EQ(kept.races, 3);
    EXPECT_EQ(kept.log_loss, fit.log_loss);
    EXPECT_EQ(kept.fitted_at, "2026-12-16T22:05:31Z");
    ASSERT_EQ(kept.keyed_races.size(), 3u);
    EXPECT_EQ(kept.keyed_races[2].key.time, "17:10");
    const MarketFit market = fit_with_market(races);
    const KeptFit kept_market = kept_fit(market, races, keys, "2026-12-16T22:05:31Z");
    EXPECT_EQ(kept_market.model, FitModel::Market);
    EXPECT_EQ(kept_market.races, 3);
    EXPECT_EQ(kept_market.keyed_races.size(), 3u);
}
