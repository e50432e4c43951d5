// A season's money from the saved evenings and the book, the whole way: the results sheet
// of tests/support/book_evening.h with starting and exchange prices and outcome codes into
// the book, the evening's file and the book read back, the money figures and the bets
// settled. Every figure is worked out by hand below.
#include "analysis/money_tables.h"
#include "book_evening.h"
#include "commands/book_reading.h"
#include "commands/season_reading.h"
#include "files.h"
#include "import/results_plan.h"
#include "import/season_money.h"
#include "model/entries_view.h"
#include "storage/database_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace gallopex;
using gallopex::testing::book_evening;
using gallopex::testing::BOOK_EVENING_RESULTS;
using gallopex::testing::TempDir;

namespace {

BetRecord bet(const char* time, int16_t horse, const char* name, BetTerms terms) {
    BetRecord record;
    record.key = RunnerKey{RaceKey{"kempton", "2026-12-16", time}, horse};
    record.meeting_name = "Kempton";
    record.horse_name = name;
    record.terms = terms;
    return record;
}

// The evening saved in a folder with its book: the sheet's prices and outcomes, a
// forecast whose name is not the runner's, and five bets.
struct Season {
    TempDir folder;

    Season() {
        const auto model = book_evening();
        EXPECT_FALSE(write_database_file(folder / "evening.gxd", *model));
        const ResultsPlan plan =
            plan_results(read_csv(BOOK_EVENING_RESULTS), *model, {true, "results.csv"});
        EXPECT_TRUE(plan.book_problems.empty());
        const BookOpening opening = open_book(folder.path());
        Book& book = *opening.book;
        BookWrite write{plan.prices, plan.outcomes, plan.finished};
        write.prices.push_back(PriceRecord{RunnerKey{{"kempton", "2026-12-16", "16:10"}, 3},
                                           "Kempton", "Mill House", PriceKind::Forecast, 9.0, "8/1",
                                           SourceLine{"card.csv", 4}});
        EXPECT_FALSE(book.write(write).error);
        EXPECT_FALSE(book.set_commission(0.02));
        // Own bets: Red Rum at a taken 7/1 (lost); Kicking King, 2 points at the exchange's
        // price less 5 % (won); the non-runner Kauto Star at SP (void); a race no evening
        // has; and Arkle's number under another name.
        for (BetRecord record : {
                 bet("16:10", 2, "Red Rum", {1, BetPrice::Taken, 8.0, 0}),
                 bet("17:10", 3, "Kicking King", {2, BetPrice::Exchange, std::nullopt, 0.05}),
                 bet("16:40", 2, "Kauto Star", {1, BetPrice::Sp, std::nullopt, 0}),
                 bet("17:00", 1, "Arkle", {1, BetPrice::Sp, std::nullopt, 0}),
                 bet("16:10", 3, "Mill House", {1, BetPrice::Sp, std::nullopt, 0}),
             })
            EXPECT_FALSE(book.add_bet(record));
    }
};

struct Read {
    BookContents contents;
    std::unique_ptr<SeasonMoney> money;
};

Read read(const Season& season) {
    Read read;
    const BookOpening opening =
        open_book_file(book_file_named(season.folder.path()), {BookAccess::ReadOnly, false});
    EXPECT_FALSE(opening.error);
    EXPECT_FALSE(read_book_contents(*opening.book, read.contents));
    read.money = std::make_unique<SeasonMoney>(read.contents.index, read.contents.bets);
    SeasonFiles files;
    add_path(files, season.folder.path());
    EXPECT_EQ(read_databases(
                  files.databases,
                  [&](const Model& model, const std::string&) { read.money->add_database(model); })
                  .read,
              1);
    return read;
}

} // namespace

TEST(SeasonMoney, FromTheResultsSheetThroughTheBookToTheMoneyFigures) {
    const Season season;
    const Read r = read(season);
    EXPECT_DOUBLE_EQ(r.contents.commission, 0.02);
    const MoneyFigures figures = r.money->figures({r.contents.commission});
    EXPECT_EQ(figures.races, 4);

    // The top-rated: 4:10 won at 11/4 (+2.75; exchange (4.2 - 1) x 0.98 = +3.136), 4:40
    // lost (-1), 5:10 lost (-1), 5:40 void.
    const MoneyTally& top = figures.by_rank[1];
    EXPECT_EQ(top.selections, 3);
    EXPECT_EQ(top.wins, 1);
    EXPECT_DOUBLE_EQ(top.stakes, 3);
    EXPECT_NEAR(top.pl_sp, 0.75, 1e-12);
    EXPECT_NEAR(top.pl_exchange, 1.136, 1e-12);
    EXPECT_EQ(top.void_selections, 1);
    EXPECT_NEAR(top.expected_wins, 1 / 3.75 + 1 / 2.5 + 1 / 5.0, 1e-12);

    // The suggested bets: 4 points at 11/4 (+11; exchange 4 x 3.2 x 0.98 = +12.544); 2 on
    // Mill House (-2, exchange -2) with the leg on the non-runner void; 2 each on Golden
    // Miller and Denman (-4; exchange only Golden Miller's -2); the void race's two legs.
    const MoneyTally& bets = figures.suggested_bets;
    EXPECT_EQ(bets.selections, 4);
    EXPECT_DOUBLE_EQ(bets.stakes, 10);
    EXPECT_NEAR(bets.pl_sp, 5, 1e-12);
    EXPECT_DOUBLE_EQ(bets.exchange_stakes, 8);
    EXPECT_NEAR(bets.pl_exchange, 8.544, 1e-12);
    EXPECT_EQ(bets.void_selections, 3);
    EXPECT_NEAR(*bets.roi_sp(), 0.5, 1e-12);

    // The SP favourite in the same races: 11/4F won (+2.75), Mill House at 6/4 lost (-1),
    // the joint favourites at 9/4 share the point (0.5 x 2.25 - 0.5 = +0.625; exchange
    // 0.5 x 2.4 x 0.98 - 0.5 = +0.676): three races, two of them won.
    const MoneyTally& favourites = figures.favourites;
    EXPECT_EQ(favourites.selections, 3);
    EXPECT_EQ(favourites.wins, 2);
    EXPECT_NEAR(favourites.pl_sp, 2.375, 1e-12);
    EXPECT_NEAR(favourites.pl_exchange, 3.136 - 1 + 0.676, 1e-12);

    // The forecast kept under another horse's name is listed, not used.
    ASSERT_EQ(r.money->refused().size(), 1u);
    EXPECT_EQ(refused_text(r.money->refused()[0]),
              "Kempton 16:10 on 2026-12-16, horse 3: the forecast price 8/1 (card.csv, line 4) "
              "is for \"Mill House\", but the runner is \"Arkle\": not used.");
}

TEST(SeasonMoney, TheBetsSettledInRunningOrderWithTheirTotalsAndBank) {
    const Season season;
    const Read r = read(season);
    const std::vector<LedgerBet> ledger = r.money->ledger();
    ASSERT_EQ(ledger.size(), 5u);
    // 4:10 Red Rum, 4:10 Arkle's number, 4:40 Kauto Star, 5:10 Kicking King; then the bet
    // of a race no evening has.
    EXPECT_EQ(ledger[0].bet.horse_name, "Red Rum");
    EXPECT_EQ(ledger[0].settlement, (Settlement{BetState::Lost, -1, 8.0}));
    EXPECT_EQ(ledger[1].bet.horse_name, "Mill House");
    EXPECT_EQ(ledger[1].settlement.state, BetState::Open);
    EXPECT_EQ(ledger[1].problem,
              "The bet is on \"Mill House\", but the saved evening's horse 3 is \"Arkle\".");
    EXPECT_EQ(ledger[2].settlement.state, BetState::Void);
    // 2 x (3.4 - 1) x 0.95 = 4.56 at the exchange's price, less the bet's own commission.
    EXPECT_EQ(ledger[3].settlement.state, BetState::Won);
    EXPECT_NEAR(ledger[3].settlement.profit, 4.56, 1e-12);
    EXPECT_EQ(ledger[3].settlement.odds, 3.4);
    EXPECT_EQ(ledger[4].bet.key.race.time, "17:00");
    EXPECT_FALSE(ledger[4].race);
    EXPECT_EQ(ledger[4].problem, "No saved evening has this race.");

    const LedgerTotals totals = ledger_totals(ledger);
    EXPECT_EQ(totals, (LedgerTotals{5, 2, 1, 1, 1, 3, totals.profit}));
    EXPECT_NEAR(totals.profit, 3.56, 1e-12);
    EXPECT_NEAR(*totals.roi(), 3.56 / 3, 1e-12);
    // Filtered: the two open; none from the 17th; at Kempton (any case), own but not
    // suggested.
    LedgerFilter open;
    open.settled = false;
    EXPECT_EQ(ledger_totals(ledger, open).bets, 2);
    LedgerFilter later;
    later.from_day = 20261217;
    EXPECT_EQ(ledger_totals(ledger, later).bets, 0);
    LedgerFilter own_at_kempton;
    own_at_kempton.course = "KEMPTON";
    own_at_kempton.origin = BetOrigin::Own;
    EXPECT_EQ(ledger_totals(ledger, own_at_kempton).bets, 5);
    LedgerFilter suggested;
    suggested.origin = BetOrigin::Suggested;
    EXPECT_EQ(ledger_totals(ledger, suggested).bets, 0);

    LedgerFilter own;
    own.origin = BetOrigin::Own;
    const std::vector<BankPoint> bank = ledger_bank(ledger, own);
    ASSERT_EQ(bank.size(), 2u);
    EXPECT_NEAR(bank[0].bank, -1, 1e-12);
    EXPECT_NEAR(bank[1].bank, 3.56, 1e-12);
    EXPECT_EQ(bank[1].race.minutes, 17 * 60 + 10);

    EXPECT_EQ(ledger_csv({ledger[0], ledger[3]}),
              "id,date,meeting,time,horse_no,horse,origin,stake,price,taken_odds,"
              "commission_percent,state,odds,profit,note,problem\r\n"
              "1,2026-12-16,Kempton,16:10,2,Red Rum,own,1,taken,8,0,lost,8,-1,,\r\n"
              "2,2026-12-16,Kempton,17:10,3,Kicking King,own,2,exchange,,5,won,3.4,4.56,,\r\n");
}

TEST(SeasonMoney, SavedAsCsvWithTheMoneyColumns) {
    const Season season;
    const Read r = read(season);
    SeasonTally tally;
    SeasonFiles files;
    add_path(files, season.folder.path());
    ASSERT_EQ(read_season(files.databases, tally).read, 1);
    const SeasonFigures figures = tally.figures();
    const MoneyFigures money = r.money->figures();
    TempDir out;
    ASSERT_EQ(save_season_csv(out / "season.csv", figures, &money), std::nullopt);
    EXPECT_EQ(gallopex::testing::read_bytes(out / "season.csv"), season_money_csv(figures, money));
    // The suggested bets' row: 4 bets, 1 won, 10 points staked, +5 at SP.
    EXPECT_NE(season_money_csv(figures, money).find("\r\nSuggested bets,Suggested bets,,,,,,,4,1,"),
              std::string::npos);
}

// Told how many databases are to come, a season keeps its races where they are first put,
// and its figures, bets and refusals are those of a season told nothing; a number of
// databases too large to be true is no failure.
TEST(SeasonMoney, ExpectingDatabasesChangesOnlyWhereTheRacesAreKept) {
    const Season season;
    const Read told_nothing = read(season);
    const auto model = book_evening();
    SeasonMoney plain(told_nothing.contents.index, told_nothing.contents.bets);
    SeasonMoney told(told_nothing.contents.index, told_nothing.contents.bets);
    SeasonMoney told_too_much(told_nothing.contents.index, told_nothing.contents.bets);
    told.expect_databases(3);
    told_too_much.expect_databases(std::numeric_limits<std::size_t>::max());
    const MoneyRace* first = nullptr;
    for (int evening = 0; evening < 3; ++evening) {
        for (SeasonMoney* money : {&plain, &told, &told_too_much})
            money->add_database(*model);
        if (!first)
            first = told.races().data();
        EXPECT_EQ(told.races().data(), first);
    }
    const MoneyFigures expected = plain.figures();
    for (const SeasonMoney* money : {&told, &told_too_much}) {
        ASSERT_EQ(money->races().size(), 12u);
        const MoneyFigures figures = money->figures();
        EXPECT_EQ(figures.by_rank, expected.by_rank);
        EXPECT_EQ(figures.suggested_bets, expected.suggested_bets);
        EXPECT_EQ(figures.favourites, expected.favourites);
        EXPECT_EQ(figures.by_month, expected.by_month);
        EXPECT_EQ(figures.suggested_bank_sp, expected.suggested_bank_sp);
        EXPECT_EQ(ledger_csv(money->ledger()), ledger_csv(plain.ledger()));
        EXPECT_EQ(money->refused(), plain.refused());
    }
    EXPECT_EQ(plain.refused().size(), 3u);
}

// What a window on one race reads: that race's prices, outcomes and bets, and the
// commission; nothing of the other races.
TEST(SeasonMoney, OneRaceReadAlone) {
    const Season season;
    const BookOpening opening =
        open_book_file(book_file_named(season.folder.path()), {BookAccess::ReadOnly, false});
    ASSERT_FALSE(opening.error);
    BookContents race;
    ASSERT_FALSE(
        read_race_contents(*opening.book, RaceKey{"kempton", "2026-12-16", "16:40"}, race));
    EXPECT_DOUBLE_EQ(race.commission, 0.02);
    // 4:40: Best Mate and Mill House priced, Kauto Star a non-runner; one bet, on Kauto Star.
    ASSERT_NE(race.index.race(RaceKey{"kempton", "2026-12-16", "16:40"}), nullptr);
    EXPECT_EQ(race.index.race(RaceKey{"kempton", "2026-12-16", "16:10"}), nullptr);
    int prices = 0;
    int outcomes = 0;
    for (const BookIndex::Entry& entry :
         *race.index.race(RaceKey{"kempton", "2026-12-16", "16:40"}))
        (entry.what == 3 ? outcomes : prices) += 1;
    EXPECT_EQ(prices, 4); // SP and exchange price of two runners
    EXPECT_EQ(outcomes, 1);
    ASSERT_EQ(race.bets.size(), 1u);
    EXPECT_EQ(race.bets[0].horse_name, "Kauto Star");
}

TEST(SeasonMoney, BetPricesAsTablesShowThem) {
    BetRecord bet;
    const struct {
        BetTerms terms;
        const char* typed;
        const char* shown;
    } cases[] = {
        {{1, BetPrice::Sp, std::nullopt, 0}, "", "SP"},
        {{1, BetPrice::Taken, 3.75, 0}, "11/4", "11/4"},
        {{1, BetPrice::Taken, 3.75, 0}, "", "3.75"},
        {{1, BetPrice::Exchange, std::nullopt, 0.05}, "", "exchange less 5%"},
        {{1, BetPrice::Exchange, std::nullopt, 0.025}, "", "exchange less 2.5%"},
        {{1, BetPrice::Exchange, std::nullopt, 0}, "", "exchange"},
    };
    for (const auto& c : cases) {
        bet.terms = c.terms;
        bet.taken_text = c.typed;
        EXPECT_EQ(bet_price_text(bet), c.shown) << c.shown;
    }
}

TEST(SeasonMoney, TheLedgerSavedAsCsvInUtf8) {
    const Season season;
    const Read r = read(season);
    std::vector<LedgerBet> ledger = r.money->ledger();
    ledger[0].bet.note = "Caf\xe9 tip"; // single-byte, as the book keeps it
    TempDir out;
    ASSERT_EQ(save_ledger_csv(out / "ledger.csv", ledger), std::nullopt);
    const std::string csv = gallopex::testing::read_bytes(out / "ledger.csv");
    EXPECT_NE(csv.find("Caf\xc3\xa9 tip"), std::string::npos);
    EXPECT_EQ(csv.find("Caf\xe9"), std::string::npos);
    // A folder that is not there: the File Error, and nothing written.
    EXPECT_NE(save_ledger_csv(out / "no/ledger.csv", ledger), std::nullopt);
}
