// gallopex-cli with the book: results with prices into it, the exchange's file matched to
// the saved evenings, the season in money and the ledger of bets. The evening is the one
// of tests/support/book_evening.h, its money worked out by hand here and in
// tests/commands/season_money_test.cpp.
#include "book_evening.h"
#include "cli_run.h"
#include "files.h"

#include "book/book.h"
#include "model/entries_view.h"
#include "storage/database_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// The evening saved in a folder, and its results sheet beside the folder.
struct Evening {
    TempDir dir;
    std::string season = dir / "season";
    std::string database = season + "/evening.gxd";
    std::string sheet = dir / "results.csv";

    Evening() {
        std::filesystem::create_directory(season);
        EXPECT_FALSE(write_database_file(database, *book_evening()));
        write_bytes(sheet, BOOK_EVENING_RESULTS);
    }

    CliRun import_results(const QString& book) const {
        return cli({"import", "--into", q(database), "--results", q(sheet), "-o", q(database),
                    "--book", book});
    }
};

} // namespace

TEST(CliBook, TheResultsImportKeepsPricesAndOutcomesAndTheSameDatabase) {
    const Evening e;
    // The same import without the book gives the database the book's import gives.
    TempDir plain;
    const CliRun without = cli({"import", "--into", q(e.database), "--results", q(e.sheet), "-o",
                                q(plain / "evening.gxd")});
    ASSERT_EQ(without.status, 0) << without.err;

    const CliRun run = e.import_results(q(e.season));
    EXPECT_EQ(run.status, 0) << run.err;
    // The same notes, but for the price columns: no longer ignored.
    EXPECT_EQ(without.err, e.sheet + ": the column \"SP\" is ignored\n" + e.sheet +
                               ": the column \"BSP\" is ignored\n" + run.err);
    EXPECT_EQ(run.err, e.sheet + ": line 11: The place 4th is not stored: a race of 10 runners "
                                 "takes places up to 3rd.\n");
    // 11 SPs (the non-runner has none) and 9 exchange prices; NR and two VOIDs.
    EXPECT_EQ(run.out, e.season + "/gallopex-book.sqlite: 20 prices added, 0 changed, 0 as they "
                                  "were; 3 outcomes added, 0 changed, 0 as they were, 0 removed\n");
    EXPECT_EQ(first_difference(read_bytes(plain / "evening.gxd"), read_bytes(e.database)), "equal");

    // The same sheet again: the places are in, the prices as they were; still done.
    const CliRun again = e.import_results(q(e.season + "/gallopex-book.sqlite"));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, e.season + "/gallopex-book.sqlite: 0 prices added, 0 changed, 20 as "
                                    "they were; 0 outcomes added, 0 changed, 3 as they were, 0 "
                                    "removed\n");
}

TEST(CliBook, ABookThatCannotBeUsedStopsTheImportBeforeAnythingIsWritten) {
    const Evening e;
    const std::string before = read_bytes(e.database);
    write_bytes(e.season + "/gallopex-book.sqlite", "Shopping list\n");
    const CliRun run = e.import_results(q(e.season));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("is not a Gallopex book"), std::string::npos) << run.err;
    EXPECT_EQ(read_bytes(e.database), before);
    EXPECT_EQ(read_bytes(e.season + "/gallopex-book.sqlite"), "Shopping list\n");

    // A dry run names what the book would keep and makes no book.
    const Evening dry;
    const CliRun preview = cli({"import", "--into", q(dry.database), "--results", q(dry.sheet),
                                "--dry-run", "--book", q(dry.season)});
    EXPECT_EQ(preview.status, 0) << preview.err;
    EXPECT_NE(preview.out.find("\nFor the book: 0 forecast prices, 11 SPs, 9 exchange prices, 3 "
                               "outcomes\n"),
              std::string::npos)
        << preview.out;
    EXPECT_FALSE(std::filesystem::exists(dry.season + "/gallopex-book.sqlite"));
}

TEST(CliBook, ThePriceThatCannotBeKeptIsListedAndTheImportIsDoneInPart) {
    const Evening e;
    write_bytes(e.sheet, "Course,Date,Time,Pos,Horse,SP\n"
                         "Kempton,16/12/2026,4.10,1,Desert Orchid,11/4F\n"
                         "Kempton,16/12/2026,4.10,5,Mill Reef,9/1\n");
    const CliRun run = e.import_results(q(e.season));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, e.sheet + ": line 3: The race Kempton 4:10 has no runner named \"Mill "
                                 "Reef\". Its SP is not kept in the book.\n");
}

TEST(CliBook, TheSeasonInMoneyAsTheIssueNamesItsFields) {
    const Evening e;
    ASSERT_EQ(e.import_results(q(e.season)).status, 0);
    const CliRun run = cli({"season", q(e.season), "--book", q(e.season), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject money = json_of(run.out)["money"].toObject();
    EXPECT_EQ(money["commission"].toDouble(), 0.05);
    EXPECT_EQ(money["races"].toInt(), 4);

    // The top-rated: won at 11/4 (+2.75; exchange 3.2 x 0.95 = +3.04), lost, lost, void.
    const QJsonObject top = money["by_rank"].toArray()[0].toObject();
    EXPECT_EQ(top.keys(), (QStringList{"ae", "exchange_selections", "pl_exchange", "pl_sp", "rank",
                                       "roi_sp", "selections", "stakes", "unpriced", "wins"}));
    EXPECT_EQ(top["rank"].toInt(), 1);
    EXPECT_EQ(top["selections"].toInt(), 3);
    EXPECT_EQ(top["wins"].toInt(), 1);
    EXPECT_EQ(top["stakes"].toDouble(), 3);
    EXPECT_NEAR(top["pl_sp"].toDouble(), 0.75, 1e-12);
    EXPECT_NEAR(top["roi_sp"].toDouble(), 0.25, 1e-12);
    EXPECT_EQ(top["exchange_selections"].toInt(), 3);
    EXPECT_NEAR(top["pl_exchange"].toDouble(), 1.04, 1e-12);
    // 1 winner against 1/3.75 + 1/2.5 + 1/5 expected.
    EXPECT_NEAR(top["ae"].toDouble(), 1 / (1 / 3.75 + 1 / 2.5 + 1 / 5.0), 1e-12);
    EXPECT_EQ(top["unpriced"].toInt(), 0);
    // Rank 5: nobody, so no ROI and no A/E.
    const QJsonObject fifth = money["by_rank"].toArray()[4].toObject();
    EXPECT_TRUE(fifth["roi_sp"].isNull());
    EXPECT_TRUE(fifth["ae"].isNull());

    // 4 points at 11/4 (+11), 2 on Mill House (-2), 2 and 2 beaten (-4); at the exchange
    // 4 x 3.2 x 0.95 = 12.16, -2, -2 (Denman has no exchange price).
    const QJsonObject bets = money["suggested_bets"].toObject();
    EXPECT_EQ(bets.keys(), (QStringList{"exchange_stakes", "pl_exchange", "pl_sp", "selections",
                                        "stakes", "wins"}));
    EXPECT_EQ(bets["selections"].toInt(), 4);
    EXPECT_EQ(bets["stakes"].toDouble(), 10);
    EXPECT_NEAR(bets["pl_sp"].toDouble(), 5, 1e-12);
    EXPECT_EQ(bets["exchange_stakes"].toDouble(), 8);
    EXPECT_NEAR(bets["pl_exchange"].toDouble(), 8.16, 1e-12);
    // The favourite: +2.75, -1, the joint favourites +0.625 (exchange 3.04 - 1 +
    // 0.5 x 2.4 x 0.95 - 0.5 = 2.68).
    const QJsonObject favourites = money["favourites"].toObject();
    EXPECT_EQ(favourites["wins"].toInt(), 2);
    EXPECT_NEAR(favourites["pl_sp"].toDouble(), 2.375, 1e-12);
    EXPECT_NEAR(favourites["pl_exchange"].toDouble(), 2.68, 1e-12);

    // The user's commission: 2 % of the winnings.
    const CliRun two = cli(
        {"season", q(e.season), "--book", q(e.season), "--format", "json", "--commission", "2"});
    const QJsonObject at_two = json_of(two.out)["money"].toObject();
    EXPECT_EQ(at_two["commission"].toDouble(), 0.02);
    EXPECT_NEAR(at_two["by_rank"].toArray()[0].toObject()["pl_exchange"].toDouble(), 1.136, 1e-12);

    // Text and CSV: today's tables with the money's columns, and the money's own tables.
    const CliRun text = cli({"season", q(e.season), "--book", q(e.season)});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("\nMoney by rank\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nTop rated beside the SP favourite in the same races\n"),
              std::string::npos);
    EXPECT_NE(text.out.find("P/L at SP"), std::string::npos);
    const CliRun csv = cli({"season", q(e.season), "--book", q(e.season), "--format", "csv"});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out.rfind("table,label,races,won,strike_rate_percent,interval_low_percent,"
                            "interval_high_percent,value,bets,bets_won,",
                            0),
              0u);
    EXPECT_NE(csv.out.find("\r\nSuggested bets,Suggested bets,,,,,,,4,1,25.00,"), std::string::npos)
        << csv.out;
}

TEST(CliBook, SeasonArgumentsOfTheBook) {
    const Evening e;
    struct Case {
        QStringList arguments;
        int status;
    };
    const Case cases[] = {
        {{"season", q(e.season), "--commission", "2"}, 64},
        {{"season", q(e.season), "--book", q(e.season), "--commission", "100"}, 64},
        {{"season", q(e.season), "--book", q(e.season), "--commission", "x"}, 64},
        // No book there: nothing is made by reading.
        {{"season", q(e.season), "--book", q(e.season)}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli(c.arguments).status, c.status) << c.arguments.join(" ").toStdString();
    EXPECT_FALSE(std::filesystem::exists(e.season + "/gallopex-book.sqlite"));
}

TEST(CliBook, TheExchangesFileMatchedToTheEvenings) {
    const Evening e;
    ASSERT_EQ(e.import_results(q(e.season)).status, 0);
    const std::string header =
        "EVENT_ID,MENU_HINT,EVENT_NAME,EVENT_DT,SELECTION_ID,SELECTION_NAME,WIN_LOSE,BSP\n";
    const std::string file = e.dir / "exchange.csv";
    // Desert Orchid's price changes, Red Rum's is as it was, Arkle's is new, a Lingfield
    // race was not saved.
    write_bytes(file, header +
                          "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,11,DESERT ORCHID,1,4.3\n" +
                          "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,12,Red Rum,0,6.4\n" +
                          "1,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,13,Arkle (IRE),0,9.5\n" +
                          "2,Lingfield 16th Dec,6f Hcap,16-12-2026 16:10,21,Dobbin,0,3\n");
    const CliRun run = cli({"prices", q(file), "--book", q(e.season), q(e.season)});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, file + ": line 5: No saved race at Lingfield on 16 Dec 2026 at 16:10.\n");
    EXPECT_EQ(run.out, file + ": 3 rows matched, 1 not matched; " + e.season +
                           "/gallopex-book.sqlite: 1 exchange prices added, 1 changed, 1 as they "
                           "were\n");

    // The top-rated now wins 3.3 x 0.95 at the exchange.
    const QJsonObject money =
        json_of(
            cli({"season", q(e.season), "--book", q(e.season), "--format", "json"}).out)["money"]
            .toObject();
    EXPECT_NEAR(money["by_rank"].toArray()[0].toObject()["pl_exchange"].toDouble(), 3.135 - 2,
                1e-12);

    struct Case {
        const char* what;
        std::string text; // the exchange's file; none: there is no file
        QStringList databases;
        int status;
    };
    const Case cases[] = {
        {"every row matched",
         header + "1,Kempton 16th Dec,x,16-12-2026 16:10,12,Red Rum,0,6.4\n",
         {q(e.database)},
         0},
        {"no row matched",
         header + "2,Lingfield 16th Dec,x,16-12-2026 16:10,21,Dobbin,0,3\n",
         {q(e.season)},
         1},
        {"no rows at all", header, {q(e.season)}, 1},
        {"not an exchange file",
         "Course,Time,Horse,SP\nKempton,4.10,Arkle,8/1\n",
         {q(e.season)},
         2},
        {"no such file", "", {q(e.season)}, 2},
        {"no database", header, {q(e.dir / "results.csv")}, 4},
    };
    for (const Case& c : cases) {
        const std::string path = e.dir / "case.csv";
        std::filesystem::remove(path);
        if (!c.text.empty())
            write_bytes(path, c.text);
        const CliRun r = cli(QStringList{"prices", q(path), "--book", q(e.season)} + c.databases);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    }
    EXPECT_EQ(cli({"prices", q(file), q(e.season)}).status, 64);
    EXPECT_EQ(cli({"prices", q(file), "--book", q(e.season)}).status, 64);
}

TEST(CliBook, TheLedgerOfBetsSettled) {
    const Evening e;
    ASSERT_EQ(e.import_results(q(e.season)).status, 0);
    {
        const BookOpening opening = open_book(e.season);
        ASSERT_TRUE(opening.book);
        const auto bet = [&](const char* time, int16_t horse, const char* name, BetTerms terms,
                             BetOrigin origin) {
            BetRecord record;
            record.key = RunnerKey{RaceKey{"kempton", "2026-12-16", time}, horse};
            record.meeting_name = "Kempton";
            record.horse_name = name;
            record.terms = terms;
            record.origin = origin;
            EXPECT_FALSE(opening.book->add_bet(record));
        };
        // Lost at a taken 7/1; won at the exchange's 3.4 less 5 % (2 x 2.4 x 0.95 = 4.56);
        // void on the non-runner; the suggested 4 points at SP won at 11/4 (+11).
        bet("16:10", 2, "Red Rum", {1, BetPrice::Taken, 8.0, 0}, BetOrigin::Own);
        bet("17:10", 3, "Kicking King", {2, BetPrice::Exchange, std::nullopt, 0.05},
            BetOrigin::Own);
        bet("16:40", 2, "Kauto Star", {1, BetPrice::Sp, std::nullopt, 0}, BetOrigin::Own);
        bet("16:10", 1, "Desert Orchid", {4, BetPrice::Sp, std::nullopt, 0}, BetOrigin::Suggested);
    }
    // The evenings of the book's folder.
    const CliRun json = cli({"bets", "--book", q(e.season), "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject ledger = json_of(json.out);
    const QJsonArray bets = ledger["bets"].toArray();
    ASSERT_EQ(bets.size(), 4);
    // In running order: the 4:10's two bets, the 4:40, the 5:10.
    EXPECT_EQ(bets[0].toObject()["horse"].toString(), "Red Rum");
    EXPECT_EQ(bets[0].toObject()["state"].toString(), "lost");
    EXPECT_EQ(bets[0].toObject()["profit"].toDouble(), -1);
    EXPECT_EQ(bets[1].toObject()["state"].toString(), "won");
    EXPECT_EQ(bets[1].toObject()["profit"].toDouble(), 11);
    EXPECT_EQ(bets[2].toObject()["state"].toString(), "void");
    EXPECT_TRUE(bets[2].toObject()["profit"].isNull());
    EXPECT_NEAR(bets[3].toObject()["profit"].toDouble(), 4.56, 1e-12);
    const QJsonObject own = ledger["own"].toObject();
    EXPECT_EQ(own["bets"].toInt(), 3);
    EXPECT_EQ(own["stakes"].toDouble(), 3);
    EXPECT_NEAR(own["profit"].toDouble(), 3.56, 1e-12);
    const QJsonObject all = ledger["totals"].toObject();
    EXPECT_NEAR(all["profit"].toDouble(), 14.56, 1e-12);
    EXPECT_NEAR(all["roi"].toDouble(), 14.56 / 7, 1e-12);

    const CliRun text = cli({"bets", "--book", q(e.season)});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("\nOwn bets: 3 (1 won, 1 lost, 1 void, 0 open); staked 3.00, P/L "
                            "+3.56, ROI +118.7%\n"),
              std::string::npos)
        << text.out;
    const CliRun csv = cli({"bets", "--book", q(e.season), "--format", "csv"});
    EXPECT_NE(csv.out.find("\r\n2,2026-12-16,Kempton,17:10,3,Kicking King,own,2,exchange,,5,won,"
                           "3.4,4.56,,\r\n"),
              std::string::npos)
        << csv.out;
    // Named evenings that do not hold the races leave every bet open.
    TempDir elsewhere;
    const QJsonObject open =
        json_of(cli({"bets", "--book", q(e.season), q(elsewhere.path()), "--format", "json"}).out);
    EXPECT_EQ(open["totals"].toObject()["open"].toInt(), 4);
    EXPECT_EQ(cli({"bets", "--format", "json"}).status, 64);
}

// The evening sheet as a PDF file: written whole, with or without the book; a book that
// cannot be used, a device named as the file, and a missing -o each stop it.
TEST(CliBook, TheEveningSheetAsAPdfFile) {
    const Evening e;
    ASSERT_EQ(e.import_results(q(e.season)).status, 0);
    const std::string pdf = e.dir / "sheet.pdf";
    const CliRun run = cli({"sheet", q(e.database), "--book", q(e.season), "-o", q(pdf)});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string bytes = read_bytes(pdf);
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
    EXPECT_EQ(cli({"sheet", q(e.database), "-o", q(e.dir / "plain.pdf")}).status, 0);

    write_bytes(e.dir / "book.sqlite", "Shopping list\n");
    const CliRun damaged =
        cli({"sheet", q(e.database), "--book", q(e.dir / "book.sqlite"), "-o", q(e.dir / "x.pdf")});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("is not a Gallopex book"), std::string::npos) << damaged.err;
    EXPECT_FALSE(std::filesystem::exists(e.dir / "x.pdf"));

    const CliRun device = cli({"sheet", q(e.database), "-o", "/dev/null"});
    EXPECT_EQ(device.status, 2);
    EXPECT_NE(device.err.find("is not a regular file"), std::string::npos) << device.err;
    EXPECT_EQ(cli({"sheet", q(e.database)}).status, 64);
    EXPECT_EQ(cli({"sheet", q(e.dir / "nothing.gxd"), "-o", q(pdf)}).status, 2);
}
