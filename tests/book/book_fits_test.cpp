// What the book keeps of the chance model and the back-tester: fits with the races they
// stood on, filters saved by name, and a book of version 1 brought up to date with nothing
// of it lost, or read as it is where it cannot be written.
#include "book/book.h"
#include "book/book_schema.h"
#include "book_fixtures.h"
#include "files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// A book as version 1 of the program made it: its tables, a price and a bet.
void make_version_one_book(const std::string& path) {
    sqlite_exec(path, book_schema::UPGRADES[0]);
    sqlite_exec(path, "PRAGMA application_id = " + std::to_string(book_schema::APPLICATION_ID) +
                          "; PRAGMA user_version = 1;");
    // Race 1, Kempton 16:10, is the race that the fit kept after upgrading matches, so the
    // upgraded book ends with two races rather than three.
    sqlite_exec(path,
                "INSERT INTO sources (id, file) VALUES (1, 'results.csv');"
                "INSERT INTO races (id, meeting_key, race_date, race_time, meeting) "
                "VALUES (1, 'kempton', '2026-12-16', '16:10', 'Kempton');"
                "INSERT INTO prices VALUES (1, 1, 'sp', 'Desert Orchid', 3.75, '11/4F', 1, 2);"
                "INSERT INTO bets (race_id, horse_no, horse_name, stake, price, origin) "
                "VALUES (1, 1, 'Desert Orchid', 4, 'sp', 'suggested');"
                "INSERT INTO settings VALUES ('commission', 0.02);");
}

// Only the time varies between calls, so calls with the same time name the same race, which lets
// read-back races be compared with freshly built ones.
KeyedRace kempton(const std::string& time) {
    return KeyedRace{sample_key(time, 1).race, "Kempton"};
}

// The many-digit values make the read-back comparison catch any loss of precision in storage, and
// races (3) exceeds the keyed races (2).
KeptFit ratings_fit() {
    KeptFit fit;
    fit.model = FitModel::Ratings;
    fit.status = "fitted";
    fit.beta_rating = 1.234567890123;
    fit.races = 3; // one of them without a key
    fit.log_loss = 0.987654321;
    fit.fitted_at = "2026-12-16T22:05:31Z";
    fit.keyed_races = {kempton("16:10"), kempton("16:40")};
    return fit;
}

// Mixes closed ranges with open-ended ones (lead has no lower end) so that both shapes are saved
// and read back.
BacktestFilters every_filter() {
    BacktestFilters f;
    f.course = "Kempton";
    f.from_day = 20260101;
    f.to_day = 20261231;
    f.field_size = {8, 12};
    f.rank = {1, 2};
    f.lead = {std::nullopt, 100};
    f.sp_band = {2, 4};
    f.value_at_least = 0.15;
    f.bets = BetOrigin::Suggested;
    return f;
}

} // namespace

TEST(BookFits, AVersionOneBookIsReadAsItIsWhereItCannotBeWritten) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    make_version_one_book(path);
    // The bytes are taken before opening so that the final comparison shows a read-only open wrote
    // nothing, not even the upgrade to the current version.
    const std::string before = read_bytes(path);

    const BookOpening opening = open_book(folder.path(), {BookAccess::ReadOnly, false});
    ASSERT_FALSE(opening.error) << opening.error->message;
    Book& book = *opening.book;
    EXPECT_EQ(book.version(), 1);
    std::vector<PriceRecord> prices;
    // Book calls return an empty value on success and an error carrying a message on failure,
    // which is why success is checked with ASSERT_FALSE.
    ASSERT_FALSE(book.read_prices(prices));
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].text, "11/4F");
    std::vector<BetRecord> bets;
    ASSERT_FALSE(book.read_bets(bets));
    EXPECT_EQ(bets.size(), 1u);
    // What version 2 adds reads as empty.
    std::vector<KeptFit> fits{ratings_fit()};
    ASSERT_FALSE(book.read_fits(fits));
    EXPECT_TRUE(fits.empty());
    std::vector<SavedFilters> saved{{"x", {}}};
    ASSERT_FALSE(book.read_saved_filters(saved));
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(book.keep_fit(ratings_fit())->message,
              "The book \"" + path + "\" is read-only: nothing was written.");
    EXPECT_EQ(first_difference(before, read_bytes(path)), "equal");
}

TEST(BookFits, AVersionOneBookIsBroughtUpToDateWithNothingLost) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    make_version_one_book(path);
    {
        // Default options open the book for writing, so the version 1 file is upgraded in place,
        // and created stays false because the file already existed.
        const BookOpening opening = open_book(folder.path());
        ASSERT_FALSE(opening.error) << opening.error->message;
        EXPECT_FALSE(opening.created);
        Book& book = *opening.book;
        EXPECT_EQ(book.version(), BOOK_VERSION);
        std::vector<PriceRecord> prices;
        ASSERT_FALSE(book.read_prices(prices));
        EXPECT_EQ(prices.size(), 1u);
        std::vector<BetRecord> bets;
        ASSERT_FALSE(book.read_bets(bets));
        ASSERT_EQ(bets.size(), 1u);
        EXPECT_EQ(bets[0].terms.stake, 4);
        double commission = 0;
        ASSERT_FALSE(book.read_commission(commission));
        EXPECT_EQ(commission, 0.02);
        // The fit's first race is the price's, which the book knew already.
        ASSERT_FALSE(book.keep_fit(ratings_fit()));
    }
    // These checks run after the block has ended and the Book has gone out of scope, reading the
    // file afresh with sqlite_value.
    EXPECT_EQ(sqlite_value(path, "PRAGMA user_version"), "2");
    EXPECT_EQ(sqlite_value(path, "SELECT count(*) FROM races"), "2");
    EXPECT_EQ(sqlite_value(path, "SELECT group_concat(race_time) FROM model_fit_races JOIN races "
                                 "ON races.id = race_id"),
              "16:10,16:40");
    // The file must still pass SQLite's integrity check after the upgrade and the kept fit.
    EXPECT_EQ(sqlite_value(path, "PRAGMA quick_check"), "ok");
}

TEST(BookFits, EachModelsLastFitWithTheRacesItStoodOn) {
    TempDir folder;
    const BookOpening opening = open_book(folder.path());
    Book& book = *opening.book;
    std::vector<KeptFit> fits;
    ASSERT_FALSE(book.read_fits(fits));
    EXPECT_TRUE(fits.empty());

    KeptFit market;
    market.model = FitModel::Market;
    market.status = "fitted";
    market.beta_rating = 0.25;
    market.beta_market = 0.95;
    market.races = 1;
    market.log_loss = 1.5;
    market.fitted_at = "2026-12-16T22:05:32Z";
    market.keyed_races = {kempton("17:10")};
    ASSERT_FALSE(book.keep_fit(market));
    ASSERT_FALSE(book.keep_fit(ratings_fit()));
    ASSERT_FALSE(book.read_fits(fits));
    ASSERT_EQ(fits.size(), 2u);
    KeptFit without_races = ratings_fit();
    without_races.keyed_races.clear();
    // Fits come back without their keyed races, which are read separately through read_fit_races,
    // and the ratings fit is listed first even though the market fit was kept first.
    EXPECT_EQ(fits[0], without_races); // the ratings' first, to the last bit
    market.keyed_races.clear();
    EXPECT_EQ(fits[1], market);
    std::vector<KeyedRace> races;
    ASSERT_FALSE(book.read_fit_races(FitModel::Ratings, races));
    EXPECT_EQ(races, ratings_fit().keyed_races);

    // A new fit replaces the model's last and its races; the other model's stays. An
    // unbounded fit keeps its infinite beta, a market fit without one NaN.
    KeptFit unbounded = ratings_fit();
    unbounded.status = "unbounded";
    unbounded.beta_rating = std::numeric_limits<double>::infinity();
    unbounded.keyed_races = {kempton("17:40")};
    // Keeping a second ratings fit replaces the first along with its 16:10 and 16:40 races, while
    // the market fit stays untouched.
    ASSERT_FALSE(book.keep_fit(unbounded));
    KeptFit no_market = market;
    no_market.status = "unbounded";
    no_market.beta_rating = no_market.beta_market = no_market.log_loss =
        std::numeric_limits<double>::quiet_NaN();
    // The same race given twice is stored once, so the market fit reads back a single 17:10.
    no_market.keyed_races = {kempton("17:10"), kempton("17:10")}; // a race given twice
    ASSERT_FALSE(book.keep_fit(no_market));
    ASSERT_FALSE(book.read_fits(fits));
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_EQ(fits[0].beta_rating, std::numeric_limits<double>::infinity());
    EXPECT_EQ(fits[0].status, "unbounded");
    EXPECT_TRUE(std::isnan(fits[1].beta_rating));
    EXPECT_TRUE(std::isnan(fits[1].beta_market));
    EXPECT_TRUE(std::isnan(fits[1].log_loss));
    ASSERT_FALSE(book.read_fit_races(FitModel::Ratings, races));
    EXPECT_EQ(races, (std::vector<KeyedRace>{kempton("17:40")}));
    ASSERT_FALSE(book.read_fit_races(FitModel::Market, races));
    EXPECT_EQ(races, (std::vector<KeyedRace>{kempton("17:10")}));
    // The count of 2 is one row for the ratings fit's 17:40 plus one for the market fit's 17:10.
    EXPECT_EQ(sqlite_value(book.path(), "SELECT count(*) FROM model_fit_races"), "2");

    // A fit that is not one is refused, and nothing changes.
    KeptFit bad = ratings_fit();
    // A status other than the ones shown here is refused.
    bad.status = "guessed";
    EXPECT_TRUE(book.keep_fit(bad));
    bad = ratings_fit();
    // A keyed race with an empty date between the meeting key and the time is refused, even though
    // every other race in the fit is valid.
    bad.keyed_races.push_back(KeyedRace{RaceKey{"kempton", "", "16:10"}, "Kempton"});
    EXPECT_TRUE(book.keep_fit(bad));
    ASSERT_FALSE(book.read_fits(fits));
    // The status is still unbounded, so neither refused call replaced the kept ratings fit.
    EXPECT_EQ(fits[0].status, "unbounded");
}

TEST(BookFits, FiltersSavedByNameReadBack) {
    TempDir folder;
    const BookOpening opening = open_book(folder.path());
    Book& book = *opening.book;
    const SavedFilters full{"Kempton value", every_filter()};
    BacktestFilters only_own;
    only_own.bets = BetOrigin::Own;
    ASSERT_FALSE(book.save_filters(full));
    ASSERT_FALSE(book.save_filters({"All", {}}));
    ASSERT_FALSE(book.save_filters({"Mine", only_own}));
    std::vector<SavedFilters> saved;
    ASSERT_FALSE(book.read_saved_filters(saved));
    // Saved as Kempton value, All, Mine, they read back in name order.
    EXPECT_EQ(saved, (std::vector<SavedFilters>{{"All", {}}, full, {"Mine", only_own}}));

    // Saved again under its name it is replaced; deleted it is gone.
    SavedFilters changed = full;
    // Saving changed under the existing name replaces that entry, so the count stays at one per
    // name.
    changed.filters.value_at_least.reset();
    changed.filters.rank = {3, std::nullopt};
    ASSERT_FALSE(book.save_filters(changed));
    ASSERT_FALSE(book.delete_filters("All"));
    ASSERT_FALSE(book.read_saved_filters(saved));
    EXPECT_EQ(saved, (std::vector<SavedFilters>{changed, {"Mine", only_own}}));
    // Deleting a name that is no longer there returns an error rather than succeeding silently.
    EXPECT_EQ(book.delete_filters("All")->message,
              "There are no filters saved as \"All\" in the book: nothing was deleted.");

    // Names and filters the book cannot keep.
    BacktestFilters band_seven;
    // An SP band pair of 1 and 7 is refused, and so is from_day 20261301, whose month 13 is not a
    // date.
    band_seven.sp_band = {1, 7};
    BacktestFilters no_date;
    no_date.from_day = 20261301;
    // Names are refused when they are empty, only spaces, contain a tab, or are 101 characters
    // long.
    for (const SavedFilters& bad :
         {SavedFilters{"", {}}, SavedFilters{"   ", {}}, SavedFilters{"tab\there", {}},
          SavedFilters{std::string(101, 'x'), {}}, SavedFilters{"band", band_seven},
          SavedFilters{"date", no_date}})
        EXPECT_TRUE(book.save_filters(bad)) << bad.name;
    ASSERT_FALSE(book.read_saved_filters(saved));
    // The count is still two, because none of the six refused saves added a row.
    EXPECT_EQ(saved.size(), 2u);
}
