// The book in one program: what is written reads back, bad records and bad books are
// refused with their message, and a refused book is never changed.
#include "book/book.h"
#include "book_fixtures.h"
#include "files.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

TEST(Book, IsMadeInTheFolderWithItsVersionAndReadsBackWhatWasWritten) {
    TempDir folder;
    BookOpening opening = open_book(folder.path());
    ASSERT_FALSE(opening.error) << opening.error->message;
    // created is true only for the opening that made the file. The reopening at the end expects
    // false.
    EXPECT_TRUE(opening.created);
    Book& book = *opening.book;
    EXPECT_EQ(book.path(), folder / "gallopex-book.sqlite");
    EXPECT_FALSE(book.read_only());
    EXPECT_EQ(book.version(), BOOK_VERSION);

    // Horse 1 has two prices of different kinds, and both are kept as separate records.
    const BookWrite batch{
        {sample_price("16:10", 1, PriceKind::Sp, 3.75, "11/4F", "Desert Orchid", 7),
         sample_price("16:10", 1, PriceKind::Exchange, 4.2, "4.2", "Desert Orchid", 3),
         sample_price("16:10", 2, PriceKind::Forecast, 6.0, "5/1", "Red Rum", 4)},
        {sample_outcome("16:10", 3, OutcomeCode::NonRunner, "Arkle", 9)}};
    const BookWriteResult written = book.write(batch);
    ASSERT_FALSE(written.error) << written.error->message;
    // The three prices land in the first count and the outcome in the fourth. The same batch again
    // moves them to the third and sixth, and a changed SP and outcome go to the second and fifth.
    EXPECT_EQ(written.counts, (BookWriteCounts{3, 0, 0, 1, 0, 0}));

    std::vector<PriceRecord> prices;
    ASSERT_FALSE(book.read_prices(prices));
    // Race by race, runner by runner.
    const std::vector<PriceRecord> expected = {batch.prices[1], batch.prices[0], batch.prices[2]};
    EXPECT_EQ(prices, expected);
    std::vector<OutcomeRecord> outcomes;
    ASSERT_FALSE(book.read_outcomes(outcomes));
    EXPECT_EQ(outcomes, batch.outcomes);
    // check returns an error only for a damaged file, so it is empty here after a plain write.
    EXPECT_FALSE(book.check());

    // The same again changes nothing; a new SP, or a new name, replaces the old.
    EXPECT_EQ(book.write(batch).counts, (BookWriteCounts{0, 0, 3, 0, 0, 1}));
    // Only the SP and the outcome are written again. The exchange and forecast prices are left out
    // of the write, and they stay in the book.
    BookWrite changed{{batch.prices[0]}, {batch.outcomes[0]}};
    changed.prices[0].odds = 4.0;
    changed.prices[0].text = "3/1";
    changed.outcomes[0].code = OutcomeCode::PulledUp;
    EXPECT_EQ(book.write(changed).counts, (BookWriteCounts{0, 1, 0, 0, 1, 0}));
    ASSERT_FALSE(book.read_prices(prices));
    // Index 1 is the SP again, after horse 1's exchange price, and it now carries the new odds and
    // text.
    EXPECT_EQ(prices[1], changed.prices[0]);

    // Any SQLite tool sees a Gallopex book of this version, and the prices by runner.
    opening.book.reset();
    // Resetting the book first lets sqlite_value open the file with no Book object still holding
    // it.
    EXPECT_EQ(sqlite_value(folder / "gallopex-book.sqlite", "PRAGMA user_version"),
              std::to_string(BOOK_VERSION));
    EXPECT_EQ(sqlite_value(folder / "gallopex-book.sqlite", "PRAGMA application_id"),
              std::to_string(0x4778426B));
    // runner_prices shows the SP as last written: its text is 3/1, not 11/4F.
    EXPECT_EQ(sqlite_value(folder / "gallopex-book.sqlite",
                           "SELECT meeting || ' ' || race_time || ' ' || horse_name || ' ' || "
                           "price_text FROM runner_prices WHERE kind = 'sp'"),
              "Kempton 16:10 Desert Orchid 3/1");

    // Opened again it is the same book, not a new one.
    const BookOpening again = open_book(folder.path());
    ASSERT_FALSE(again.error);
    // A second opening finds the file and reads the three prices kept by the writes above.
    EXPECT_FALSE(again.created);
    ASSERT_FALSE(again.book->read_prices(prices));
    EXPECT_EQ(prices.size(), 3u);
}

TEST(Book, RemovesAPriceOrAnOutcome) {
    TempDir folder;
    const BookOpening opening = open_book(folder.path());
    Book& book = *opening.book;
    ASSERT_FALSE(book.write({{sample_price("16:10", 1, PriceKind::Sp, 3.75, "11/4", "A", 2),
                              sample_price("16:10", 1, PriceKind::Exchange, 4.2, "4.2", "A", 2)},
                             {sample_outcome("16:10", 1, OutcomeCode::Fell, "A", 2)}})
                     .error);
    // Removing by key and kind takes only the SP of horse 1; its exchange price stays.
    ASSERT_FALSE(book.remove_price(sample_key("16:10", 1), PriceKind::Sp));
    // An outcome is removed by runner key alone, with no kind.
    ASSERT_FALSE(book.remove_outcome(sample_key("16:10", 1)));
    // Nothing there to remove is no fault.
    ASSERT_FALSE(book.remove_price(sample_key("17:10", 1), PriceKind::Sp));
    std::vector<PriceRecord> prices;
    ASSERT_FALSE(book.read_prices(prices));
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].kind, PriceKind::Exchange);
    std::vector<OutcomeRecord> outcomes;
    ASSERT_FALSE(book.read_outcomes(outcomes));
    EXPECT_TRUE(outcomes.empty());
}

TEST(Book, ARunnerThatFinishedAfterAllLosesItsOutcomeInTheSameWrite) {
    TempDir folder;
    const BookOpening opening = open_book(folder.path());
    Book& book = *opening.book;
    // An earlier sheet had horse 2 as a non-runner and horse 3 pulled up.
    ASSERT_FALSE(book.write({{},
                             {sample_outcome("16:10", 2, OutcomeCode::NonRunner, "B", 3),
                              sample_outcome("16:10", 3, OutcomeCode::PulledUp, "C", 4)}})
                     .error);
    // The corrected sheet places horse 2 and has horse 3 fall; a runner of a race the
    // book does not know is nothing to remove.
    BookWrite corrected;
    // finished lists runners that did finish. An outcome kept for one of them is dropped in the
    // same write that stores the new outcomes.
    corrected.finished = {sample_key("16:10", 2), sample_key("18:10", 1)};
    corrected.outcomes = {sample_outcome("16:10", 3, OutcomeCode::Fell, "C", 4)};
    const BookWriteResult written = book.write(corrected);
    ASSERT_FALSE(written.error) << written.error->message;
    // The seventh count is horse 2's dropped outcome. Horse 3's fall replaces its pulled-up
    // outcome and counts in the fifth place. The 18:10 key counts nowhere.
    EXPECT_EQ(written.counts, (BookWriteCounts{0, 0, 0, 0, 1, 0, 1}));
    std::vector<OutcomeRecord> outcomes;
    ASSERT_FALSE(book.read_outcomes(outcomes));
    // Only horse 3's new outcome is left.
    EXPECT_EQ(outcomes, corrected.outcomes);
}

TEST(Book, ReadsEveryPriceAndOutcomeWithItsOwnRace) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    {
        const BookOpening opening = open_book(folder.path());
        Book& book = *opening.book;
        // The 17:10 is kept first, the 16:10 and the 18:10 later: the book's order is not
        // the races' own.
        ASSERT_FALSE(book.write({{sample_price("17:10", 2, PriceKind::Sp, 3.0, "2/1", "B", 2)},
                                 {sample_outcome("17:10", 1, OutcomeCode::Fell, "A", 3)}})
                         .error);
        ASSERT_FALSE(
            book.write({{sample_price("16:10", 1, PriceKind::Sp, 5.0, "4/1", "C", 4),
                         sample_price("18:10", 1, PriceKind::Sp, 7.0, "6/1", "D", 5),
                         sample_price("17:10", 1, PriceKind::Exchange, 2.2, "2.2", "A", 6)},
                        {sample_outcome("18:10", 2, OutcomeCode::NonRunner, "E", 7)}})
                .error);
    }
    // Another tool took the 16:10 out of the races, and left its price behind.
    sqlite_exec(path, "DELETE FROM races WHERE race_time = '16:10'");

    // Read-only, so this opening changes nothing of what the other tool left.
    const BookOpening opening = open_book(folder.path(), {BookAccess::ReadOnly});
    std::vector<PriceRecord> prices;
    ASSERT_FALSE(opening.book->read_prices(prices));
    std::vector<std::string> read;
    for (const PriceRecord& price : prices)
        read.push_back(price.key.race.time + " " + price.meeting_name + " " + price.horse_name +
                       " " + price.text);
    // The 16:10 price still reads back, with an empty time and meeting name since its race row is
    // gone. It sits between the 17:10 and the 18:10, the order in which the races were first kept.
    // Within the 17:10, horse 1 comes before horse 2, though horse 2 was written first.
    EXPECT_EQ(read, (std::vector<std::string>{"17:10 Kempton A 2.2", "17:10 Kempton B 2/1",
                                              "  C 4/1", "18:10 Kempton D 6/1"}));
    std::vector<OutcomeRecord> outcomes;
    ASSERT_FALSE(opening.book->read_outcomes(outcomes));
    ASSERT_EQ(outcomes.size(), 2u);
    // Outcomes of races still present read back whole, their meeting name included.
    EXPECT_EQ(outcomes[0], sample_outcome("17:10", 1, OutcomeCode::Fell, "A", 3));
    EXPECT_EQ(outcomes[1], sample_outcome("18:10", 2, OutcomeCode::NonRunner, "E", 7));
}

TEST(Book, RefusesAWriteWithABadRecordAndWritesNothingOfIt) {
    TempDir folder;
    const BookOpening opening = open_book(folder.path());
    Book& book = *opening.book;
    // Each bad price is written beside this good one, and the whole write must be refused.
    const PriceRecord good = sample_price("16:10", 1, PriceKind::Sp, 3.75, "11/4", "A", 2);
    struct Bad {
        const char* what;
        PriceRecord price;
        const char* message;
    };
    PriceRecord evens_less = good;
    evens_less.odds = 1.0;
    evens_less.text = "1.0";
    PriceRecord horse_21 = good;
    // Number 21 is refused, where the other tests write horses 1 to 20.
    horse_21.key.horseno = 21;
    PriceRecord taken = good;
    taken.kind = PriceKind::Taken;
    PriceRecord no_time = good;
    // With no race time, the runner named in the message has only the meeting, the date and the
    // horse.
    no_time.key.race.time.clear();
    const Bad bad[] = {
        {"odds of 1", evens_less,
         "card.csv: line 2: The price \"1.0\" is not decimal odds above 1. Nothing was written "
         "to the book."},
        {"horse 21", horse_21,
         "card.csv: line 2: A price is not for a runner the book can keep (Kempton 2026-12-16 "
         "16:10, horse 21). Nothing was written to the book."},
        {"taken", taken,
         "card.csv: line 2: A taken price is kept with its bet, not on its own. Nothing was "
         "written to the book."},
        {"no time", no_time,
         "card.csv: line 2: A price is not for a runner the book can keep (Kempton 2026-12-16, "
         "horse 1). Nothing was written to the book."},
    };
    for (const Bad& b : bad) {
        // The good price comes first, so an empty book afterwards shows that the record before the
        // bad one was not kept either.
        const BookWriteResult result = book.write({{good, b.price}, {}});
        ASSERT_TRUE(result.error) << b.what;
        EXPECT_EQ(result.error->message, b.message);
        std::vector<PriceRecord> prices;
        ASSERT_FALSE(book.read_prices(prices));
        EXPECT_TRUE(prices.empty()) << b.what;
    }
}

TEST(Book, CancelledWriteWritesNothing) {
    TempDir folder;
    const BookOpening opening = open_book(folder.path());
    BookWrite batch;
    for (int i = 0; i < 2000; ++i)
        batch.prices.push_back(sample_price(clock_text(13 * 60 + i % 600), 1 + i / 600,
                                            PriceKind::Sp, 2.0, "Evs", "A", i + 2));
    std::size_t calls = 0;
    const BookWriteResult result =
        opening.book->write(batch, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 2000u);
            ++calls;
            return done < 1000;
        });
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(result.error->cancelled);
    EXPECT_EQ(result.error->message, "Cancelled: nothing was written to the book.");
    // Two calls only: the first reported fewer than 1000 done and the second at least 1000, so
    // progress comes in steps rather than price by price.
    EXPECT_EQ(calls, 2u);
    std::vector<PriceRecord> prices;
    ASSERT_FALSE(opening.book->read_prices(prices));
    // The prices handled before the cancel are gone too.
    EXPECT_TRUE(prices.empty());
}

TEST(Book, KeepsBetsAndTheCommission) {
    TempDir folder;
    const BookOpening opening = open_book(folder.path());
    Book& book = *opening.book;
    double commission = 0;
    ASSERT_FALSE(book.read_commission(commission));
    // An untouched book reads a commission of 0.05.
    EXPECT_DOUBLE_EQ(commission, 0.05);
    ASSERT_FALSE(book.set_commission(0.02));
    ASSERT_FALSE(book.read_commission(commission));
    EXPECT_DOUBLE_EQ(commission, 0.02);
    // A commission of 1.0 and a negative one are both refused; a returned error tests true.
    EXPECT_TRUE(book.set_commission(1.0));
    EXPECT_TRUE(book.set_commission(-0.01));

    // A bet at a taken price carries its odds; the exchange bet carries none.
    BetRecord own = sample_bet("16:10", 1, BetTerms{2, BetPrice::Taken, 3.75, 0}, BetOrigin::Own);
    own.taken_text = "11/4";
    own.note = "each-way thief";
    BetRecord suggested = sample_bet(
        "16:10", 2, BetTerms{2, BetPrice::Exchange, std::nullopt, 0.02}, BetOrigin::Suggested);
    // add_bet sets the id of the record it is handed, so own and suggested compare equal to what
    // reads back.
    ASSERT_FALSE(book.add_bet(own));
    ASSERT_FALSE(book.add_bet(suggested));
    EXPECT_EQ(own.id, 1);
    EXPECT_EQ(suggested.id, 2);
    std::vector<BetRecord> bets;
    ASSERT_FALSE(book.read_bets(bets));
    EXPECT_EQ(bets, (std::vector<BetRecord>{own, suggested}));

    own.terms.stake = 3;
    own.terms.at = BetPrice::Sp;
    own.terms.taken_odds.reset();
    // The update moves the bet to SP and drops its taken odds. The id picks the bet.
    ASSERT_FALSE(book.update_bet(own));
    ASSERT_FALSE(book.delete_bet(suggested.id));
    ASSERT_FALSE(book.read_bets(bets));
    EXPECT_EQ(bets, (std::vector<BetRecord>{own}));

    // A bet at a taken price needs the price; a stake must be above 0; ids must exist.
    BetRecord no_price =
        sample_bet("16:10", 3, BetTerms{1, BetPrice::Taken, std::nullopt, 0}, BetOrigin::Own);
    // The refusal is returned as an optional error, dereferenced here for its message.
    EXPECT_EQ(book.add_bet(no_price)->message,
              "A bet at a taken price needs that price, above 1. Nothing was written to the "
              "book.");
    BetRecord no_stake =
        sample_bet("16:10", 3, BetTerms{0, BetPrice::Sp, std::nullopt, 0}, BetOrigin::Own);
    // A stake of 0 is refused.
    EXPECT_TRUE(book.add_bet(no_stake));
    // Deleting or updating a missing id is an error, each with its own verb in the message.
    EXPECT_EQ(book.delete_bet(99)->message, "There is no bet 99 in the book: nothing was deleted.");
    suggested.id = 99;
    EXPECT_EQ(book.update_bet(suggested)->message,
              "There is no bet 99 in the book: nothing was changed.");
    ASSERT_FALSE(book.read_bets(bets));
    // After all the refusals, the one updated bet is still the only one.
    EXPECT_EQ(bets.size(), 1u);
}

TEST(Book, KeepsTheValueThresholdKellyFractionAndBank) {
    TempDir folder;
    // These values are never kept by the book, so the read must overwrite all three.
    StakeSettings settings{0.5, 0.5, 0.5};
    {
        const BookOpening opening = open_book(folder.path());
        Book& book = *opening.book;
        // Nothing set: the defaults, 10 %, a quarter and 100 points.
        ASSERT_FALSE(book.read_stake_settings(settings));
        // The three are the value threshold, the Kelly fraction and the bank, in the order of the
        // messages below.
        EXPECT_EQ(settings, (StakeSettings{0.10, 0.25, 100}));
        ASSERT_FALSE(book.set_stake_settings({0.125, 0.5, 250}));
        // The commission beside them is its own.
        ASSERT_FALSE(book.set_commission(0.02));
    }
    // A second opening shows the settings were kept in the file, not in the Book object.
    const BookOpening opening = open_book(folder.path());
    Book& book = *opening.book;
    ASSERT_FALSE(book.read_stake_settings(settings));
    EXPECT_EQ(settings, (StakeSettings{0.125, 0.5, 250}));
    double commission = 0;
    ASSERT_FALSE(book.read_commission(commission));
    // Setting the commission after the stake settings left them as they were.
    EXPECT_EQ(commission, 0.02);

    // Out of range: refused whole, and nothing changes.
    struct Refused {
        StakeSettings settings;
        const char* message;
    };
    // NaN fails every comparison, and it is refused like each value just outside its range.
    const double nan = std::nan("");
    const Refused refused[] = {
        {{-0.01, 0.25, 100},
         "A value threshold must be from 0 up to 10,000 %: nothing was changed."},
        {{nan, 0.25, 100}, "A value threshold must be from 0 up to 10,000 %: nothing was changed."},
        {{0.1, 0, 100},
         "A Kelly fraction must be above 0 and at most 1 (the full stake): nothing was changed."},
        {{0.1, 1.01, 100},
         "A Kelly fraction must be above 0 and at most 1 (the full stake): nothing was changed."},
        {{0.1, 0.25, 0},
         "A bank must be above 0 and at most 1,000,000,000 points: nothing was changed."},
        {{0.1, 0.25, 2e9},
         "A bank must be above 0 and at most 1,000,000,000 points: nothing was changed."},
    };
    // Each case differs from the kept settings in one value only, so its message names that value.
    for (const Refused& r : refused) {
        const std::optional<BookError> error = book.set_stake_settings(r.settings);
        ASSERT_TRUE(error) << r.message;
        EXPECT_EQ(error->message, r.message);
    }
    ASSERT_FALSE(book.read_stake_settings(settings));
    // Every refusal left the settings as last set.
    EXPECT_EQ(settings, (StakeSettings{0.125, 0.5, 250}));
    // The edges are taken: no threshold at all, the full Kelly stake.
    ASSERT_FALSE(book.set_stake_settings({0, 1, 1e9}));
}

TEST(Book, AStakeSettingThatIsNoNumberKeepsItsDefaultAndSaysSo) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    open_book(folder.path());
    // Written past the book with raw SQL: a Kelly fraction that is no number, and a bank stored as
    // an integer.
    sqlite_exec(path, "INSERT INTO settings VALUES ('kelly_fraction', 'lots');"
                      "INSERT INTO settings VALUES ('bank', 500);");
    const BookOpening opening = open_book(folder.path(), {BookAccess::ReadOnly});
    StakeSettings settings;
    // The read still fills settings while it returns the error about the bad one.
    const std::optional<BookError> error = opening.book->read_stake_settings(settings);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "The book \"" + path +
                                  "\" keeps a Kelly fraction of \"lots\", which is none: "
                                  "Gallopex takes a quarter until you set another.");
    // The unset threshold and the bad Kelly fraction take their defaults. The bank of 500 is read
    // as written.
    EXPECT_EQ(settings, (StakeSettings{0.10, 0.25, 500}));
}

TEST(Book, OfANewerVersionIsRefusedAndLeftAsItIs) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    {
        const BookOpening opening = open_book(folder.path());
        ASSERT_FALSE(
            opening.book
                ->write({{sample_price("16:10", 1, PriceKind::Sp, 3.75, "11/4", "A", 2)}, {}})
                .error);
    }
    // The version is raised by raw SQL after the book is closed, so the rest of the file is a good
    // book.
    sqlite_exec(path, "PRAGMA user_version = " + std::to_string(BOOK_VERSION + 1));
    const std::string before = read_bytes(path);
    const BookOpening opening = open_book(folder.path());
    // No book object comes back at all, only the error that names both versions.
    EXPECT_FALSE(opening.book);
    ASSERT_TRUE(opening.error);
    EXPECT_EQ(opening.error->message,
              "The book \"" + path +
                  "\" was written by a newer version of Gallopex (book version " +
                  std::to_string(BOOK_VERSION + 1) + "; this version reads books up to version " +
                  std::to_string(BOOK_VERSION) +
                  "). Open it with that version; this one leaves it as it is.");
    // The byte comparison shows the refusal wrote nothing, not even to the header.
    EXPECT_EQ(first_difference(before, read_bytes(path)), "equal");
}

TEST(Book, ThatIsNoBookIsRefusedAndNeverOverwritten) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string message;
    };
    const Case cases[] = {
        {"text", [&] { write_bytes(path, "meeting,time\nKempton,4:10\n"); },
         "The file \"" + path +
             "\" is not a Gallopex book: it is not an SQLite database, or it is damaged. "
             "Gallopex leaves it as it is: move it away to start a new book."},
        {"another program's database",
         [&] {
             // The text file is removed first, because SQLite would not run SQL on it, so the
             // other program's database is made fresh.
             std::filesystem::remove(path);
             sqlite_exec(path, "CREATE TABLE customers (name TEXT)");
         },
         "The file \"" + path +
             "\" is an SQLite database of another program, not a Gallopex book. Gallopex "
             "leaves it as it is: move it away to start a new book."},
    };
    for (const Case& c : cases) {
        c.make();
        // The bytes are taken after each case is made, so each refusal is checked against its own
        // file.
        const std::string before = read_bytes(path);
        const BookOpening opening = open_book(folder.path());
        EXPECT_FALSE(opening.book) << c.what;
        ASSERT_TRUE(opening.error) << c.what;
        EXPECT_EQ(opening.error->message, c.message);
        EXPECT_EQ(first_difference(before, read_bytes(path)), "equal") << c.what;
        // The listing shows that no journal or other file was left beside it.
        EXPECT_EQ(folder.listing(), "gallopex-book.sqlite\n") << c.what;
    }
}

namespace {

// A book of 3000 prices whose every page but those naming the tables is scribbled over;
// its bytes.
std::string scribbled_book(const std::string& folder) {
    {
        const BookOpening opening = open_book(folder);
        BookWrite batch;
        for (int i = 0; i < 3000; ++i)
            batch.prices.push_back(sample_price(clock_text(13 * 60 + i / 20),
                                                static_cast<int16_t>(1 + i % 20), PriceKind::Sp,
                                                2.5, "6/4", "A horse", i + 2));
        // Written in one go. The block then closes the book before its bytes are touched.
        if (opening.book->write(batch).error)
            ADD_FAILURE() << "not written";
    }
    const std::string path = book_path(folder);
    // The table of tables may take more than the first page: it stays whole, so that the
    // book opens.
    const std::string schema_pages =
        "," +
        sqlite_value(path, "SELECT group_concat(pageno) FROM dbstat WHERE name = 'sqlite_schema'") +
        ",";
    // Pages are taken as 4096 bytes and numbered from 1. The loop starts at the second page, so
    // the first page, with the file's header, is never touched.
    std::string bytes = read_bytes(path);
    // The page at offset 8192 is page 3, looked for as ",3,". The commas keep it from matching the
    // 13 in a list such as ",1,13,".
    for (std::size_t page = 4096; page < bytes.size(); page += 4096)
        if (schema_pages.find("," + std::to_string(page / 4096 + 1) + ",") == std::string::npos)
            bytes.replace(page, 16, std::string(16, '\xEE'));
    // Only the first 16 bytes of each such page are overwritten; the rest of the page keeps its
    // data.
    write_bytes(path, bytes);
    return bytes;
}

} // namespace

TEST(Book, DamagedInsideIsReportedAndNeverWrittenTo) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    const std::string bytes = scribbled_book(folder.path());
    // The file has pages beyond the first two, so there is more than the header page to scribble
    // over.
    ASSERT_GT(bytes.size(), 8192u);

    BookOpening opening = open_book(folder.path());
    // Opening succeeds, because the schema pages are whole. The damage shows only at the first
    // read.
    ASSERT_TRUE(opening.book) << opening.error->message;
    Book& book = *opening.book;
    std::vector<PriceRecord> prices;
    const std::optional<BookError> read = book.read_prices(prices);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->message.rfind("The book \"" + path + "\" is damaged (SQLite says \"", 0), 0u)
        << read->message;
    EXPECT_NE(read->message.find("Gallopex leaves it as it is: put back a copy, or move it away "
                                 "to start a new book."),
              std::string::npos);
    EXPECT_TRUE(prices.empty());
    // From now on nothing is written, whatever is asked.
    EXPECT_EQ(book.write({{sample_price("18:00", 1, PriceKind::Sp, 3.0, "2/1", "B", 2)}, {}}).error,
              read);
    BetRecord bet = sample_bet("18:00", 1, BetTerms{}, BetOrigin::Own);
    EXPECT_EQ(book.add_bet(bet), read);
    EXPECT_EQ(book.set_commission(0.02), read);
    EXPECT_EQ(book.set_stake_settings({}), read);
    // The book is closed first, so even its closing is checked to leave the bytes as they were.
    opening.book.reset();
    EXPECT_EQ(first_difference(bytes, read_bytes(path)), "equal");
    EXPECT_EQ(folder.listing(), "gallopex-book.sqlite\n");
}

TEST(Book, QuickCheckFindsDamageThatNoReadHasMetYet) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    const std::string bytes = scribbled_book(folder.path());
    const BookOpening opening = open_book(folder.path());
    ASSERT_TRUE(opening.book);
    // check finds the damage on a fresh opening before any read; a true result is an error.
    ASSERT_TRUE(opening.book->check());
    BetRecord bet = sample_bet("18:00", 1, BetTerms{}, BetOrigin::Own);
    // Adding a bet is refused, and the file stays byte for byte as scribbled.
    EXPECT_TRUE(opening.book->add_bet(bet));
    EXPECT_EQ(first_difference(bytes, read_bytes(path)), "equal");
}

TEST(Book, UnderANameThatIsNoFileIsRefusedAtOnce) {
    TempDir folder;
    // A directory in the file's place is refused. It is removed afterwards so that the named pipe
    // can take its name.
    std::filesystem::create_directory(folder / "gallopex-book.sqlite");
    BookOpening opening = open_book(folder.path());
    ASSERT_TRUE(opening.error);
    EXPECT_EQ(opening.error->message, "The book \"" + (folder / "gallopex-book.sqlite") +
                                          "\" is not a file that Gallopex can use: Path/File "
                                          "access error.");
    std::filesystem::remove(folder / "gallopex-book.sqlite");

    make_fifo(folder / "gallopex-book.sqlite");
    // The pipe is opened within run_with_deadline, and its status is 0 only if the error calls it
    // a named pipe.
    const int status = run_with_deadline([&] {
        const BookOpening fifo = open_book(folder.path());
        return fifo.error &&
                       fifo.error->message.find("(a named pipe, not a file)") != std::string::npos
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(Book, ThatIsMissingIsMadeOnlyWhenAskedFor) {
    TempDir folder;
    const std::string message = "There is no book \"" + (folder / "gallopex-book.sqlite") + "\".";
    // Without leave to create, a read-only and a read-write opening both get the same message.
    EXPECT_EQ(open_book(folder.path(), {BookAccess::ReadOnly}).error->message, message);
    EXPECT_EQ(open_book(folder.path(), {BookAccess::ReadWrite, false}).error->message, message);
    // Neither attempt left a file behind.
    EXPECT_EQ(folder.listing(), "");
    // A folder that is not there.
    const BookOpening nowhere = open_book(folder / "missing");
    ASSERT_TRUE(nowhere.error);
    EXPECT_NE(nowhere.error->message.find("Gallopex cannot open the book"), std::string::npos)
        << nowhere.error->message;
}

TEST(Book, OpenedReadOnlyReadsAndWritesNothing) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    {
        const BookOpening opening = open_book(folder.path());
        ASSERT_FALSE(
            opening.book
                ->write({{sample_price("16:10", 1, PriceKind::Sp, 3.75, "11/4", "A", 2)}, {}})
                .error);
    }
    const std::string before = read_bytes(path);
    // Opened read-only over a book that already holds one price.
    const BookOpening opening = open_book(folder.path(), {BookAccess::ReadOnly});
    ASSERT_FALSE(opening.error);
    Book& book = *opening.book;
    EXPECT_TRUE(book.read_only());
    std::vector<PriceRecord> prices;
    ASSERT_FALSE(book.read_prices(prices));
    EXPECT_EQ(prices.size(), 1u);
    // Every kind of change (prices, commission, settings and bets) is refused with this one
    // message.
    const std::string message = "The book \"" + path + "\" is read-only: nothing was written.";
    EXPECT_EQ(book.write({{sample_price("17:10", 1, PriceKind::Sp, 3, "2/1", "B", 2)}, {}})
                  .error->message,
              message);
    EXPECT_EQ(book.set_commission(0.02)->message, message);
    EXPECT_EQ(book.set_stake_settings({})->message, message);
    BetRecord bet = sample_bet("16:10", 1, BetTerms{}, BetOrigin::Own);
    EXPECT_EQ(book.add_bet(bet)->message, message);
    // The file is the same byte for byte after all four refusals.
    EXPECT_EQ(first_difference(before, read_bytes(path)), "equal");
}
