// gallopex-cli model and backtest on a generated season whose fits have closed forms:
// four months of 30 two-runner races (rated 200 and 100, so every race is one rating point
// apart on the model's scale), a rated non-runner and an unrated runner beside them.
//
// Race i of the season (in reading order) is priced 1/2 and 2/1 when i is even, evens and
// evens when it is odd; the higher rated wins when i % 8 is 0, 1, 2, 4 or 5. So it wins 5
// of 8 (beta = ln(5/3) on the ratings alone), 3 of 4 of the even races and 1 of 2 of the
// odd ones: with the market, beta1 = logit(1/2) = 0 and beta2 ln 2 = logit(3/4), beta2 =
// ln 3 / ln 2. Were the non-runner (rated 150) or the unrated runner counted, none of this
// would hold.
#include "book_evening.h"
#include "cli_run.h"
#include "files.h"

#include "analysis/money_tables.h"
#include "book/book.h"
#include "model/entries_view.h"
#include "model/runner_key.h"
#include "storage/database_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

constexpr int SEASON_MONTHS = 4;
constexpr int MEETINGS_A_MONTH = 3;
constexpr int RACES_A_MEETING = 10;
const char* const SEASON_COURSES[] = {"Kempton", "Ascot", "Wolverhampton"};
const int MEETING_DAYS[] = {5, 12, 19};

bool higher_rated_won(int race) {
    const int step = race % 8;
    return step == 0 || step == 1 || step == 2 || step == 4 || step == 5;
}

bool priced_apart(int race) {
    return race % 2 == 0;
}

double higher_sp(int race) {
    return priced_apart(race) ? 1.5 : 2.0;
}

double lower_sp(int race) {
    return priced_apart(race) ? 3.0 : 2.0;
}

// The four months' databases in a folder with their book: prices and the non-runners.
struct GeneratedSeason {
    TempDir dir;
    std::string folder = dir / "season";

    explicit GeneratedSeason(bool with_prices = true) {
        std::filesystem::create_directory(folder);
        BookWrite write;
        int race = 0;
        for (int month = 1; month <= SEASON_MONTHS; ++month) {
            auto model = std::make_unique<Model>();
            reset_model(*model);
            for (int m = 0; m < MEETINGS_A_MONTH; ++m) {
                const Date date{2026, month, MEETING_DAYS[m]};
                const std::string created = std::to_string(date.day) + " " +
                                            std::string(month_abbreviation(month)) + ", 2026";
                const std::string course = SEASON_COURSES[m];
                add_meeting_entry(*model, no_entries_view(), course, created);
                for (int r = 0; r < RACES_A_MEETING; ++r, ++race) {
                    const std::string time =
                        std::to_string(1 + r / 2) + (r % 2 == 0 ? ":00" : ":30");
                    const int16_t p =
                        add_race_entry(*model, no_entries_view(), course, time, 4, 140, created);
                    Position& entry = model->list[p];
                    const char* names[] = {"", "Higher", "Lower", "Withdrawn", "Unrated"};
                    const int16_t ratings[] = {0, 200, 100, 150, 0};
                    for (int16_t h = 1; h <= 4; ++h) {
                        entry.runners[h].name = names[h];
                        entry.runners[h].rating = ratings[h];
                    }
                    entry.actuals.place[1] = higher_rated_won(race) ? 1 : 2;
                    const RaceKey key{meeting_key(course), date_key(date),
                                      clock_text(*race_minutes(time))};
                    const auto price = [&](int16_t horse, double odds) {
                        write.prices.push_back(PriceRecord{
                            RunnerKey{key, horse}, course, names[horse], PriceKind::Sp, odds,
                            std::to_string(odds), SourceLine{"sp.csv", race + 2}});
                    };
                    if (with_prices) {
                        price(1, higher_sp(race));
                        price(2, lower_sp(race));
                        price(4, 5.0);
                    }
                    write.outcomes.push_back(OutcomeRecord{RunnerKey{key, 3}, course, "Withdrawn",
                                                           OutcomeCode::NonRunner,
                                                           SourceLine{"sp.csv", 1}});
                }
                // A race not yet run: no winner, so it counts nowhere.
                add_race_entry(*model, no_entries_view(), course, "7:00", 4, 140, created);
            }
            EXPECT_FALSE(
                write_database_file(folder + "/2026-0" + std::to_string(month) + ".gxd", *model));
        }
        const BookOpening opening = open_book(folder);
        EXPECT_FALSE(opening.book->write(write).error);
    }
};

// Mean -ln p of the winner of the months of March and April (races 60 to 119), predicted
// at the higher rated's chance 19/30: January and February's 38 wins of 60 and January to
// March's 57 of 90 give the same.
struct Predicted {
    double log_loss = 0;
    double brier = 0;
    double market_log_loss = 0;
};

Predicted predicted_march_and_april() {
    Predicted p;
    const double higher = 19.0 / 30;
    for (int race = 60; race < 120; ++race) {
        const bool won = higher_rated_won(race);
        p.log_loss -= std::log(won ? higher : 1 - higher) / 60;
        p.brier += 2 * std::pow(won ? 1 - higher : higher, 2) / 60;
        const double book = 1 / higher_sp(race) + 1 / lower_sp(race);
        p.market_log_loss -= std::log((1 / (won ? higher_sp(race) : lower_sp(race))) / book) / 60;
    }
    return p;
}

double entropy(double p) {
    return -(p * std::log(p) + (1 - p) * std::log(1 - p));
}

} // namespace

TEST(CliModel, TheFitsAndChecksAsTheIssueNamesTheirFieldsUnrounded) {
    const GeneratedSeason season;
    const CliRun run =
        cli({"model", q(season.folder), "--book", q(season.folder), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject model = json_of(run.out);
    for (const char* key : {"beta", "races", "log_loss", "beta_market", "walk_forward"})
        EXPECT_TRUE(model.contains(key)) << key;
    EXPECT_NEAR(model["beta"].toDouble(), std::log(5.0 / 3), 1e-12);
    EXPECT_EQ(model["races"].toInt(), 120);
    EXPECT_NEAR(model["log_loss"].toDouble(), entropy(5.0 / 8), 1e-12);
    const QJsonArray market = model["beta_market"].toArray();
    ASSERT_EQ(market.size(), 2);
    EXPECT_NEAR(market[0].toDouble(), 0, 1e-9);
    EXPECT_NEAR(market[1].toDouble(), std::log(3.0) / std::log(2.0), 1e-9);
    EXPECT_EQ(model["market_races"].toInt(), 120);
    EXPECT_NEAR(model["market_log_loss"].toDouble(), (entropy(0.75) + std::log(2.0)) / 2, 1e-12);

    const QJsonObject check = model["walk_forward"].toObject();
    for (const char* key :
         {"races", "log_loss", "uniform_log_loss", "market_log_loss", "brier", "calibration"})
        EXPECT_TRUE(check.contains(key)) << key;
    const Predicted expected = predicted_march_and_april();
    EXPECT_EQ(check["races"].toInt(), 60);
    EXPECT_NEAR(check["log_loss"].toDouble(), expected.log_loss, 1e-12);
    EXPECT_NEAR(check["brier"].toDouble(), expected.brier, 1e-12);
    EXPECT_NEAR(check["uniform_log_loss"].toDouble(), std::log(2.0), 1e-15);
    EXPECT_NEAR(check["market_log_loss"].toDouble(), expected.market_log_loss, 1e-12);
    EXPECT_EQ(check["beats_market"].toBool(), expected.log_loss < expected.market_log_loss);
    // Every predicted chance, 19/30 or 11/30, is in the band of 35 % and over.
    const QJsonArray calibration = check["calibration"].toArray();
    ASSERT_EQ(calibration.size(), 5);
    const QJsonObject top = calibration[4].toObject();
    EXPECT_EQ(top.keys(), (QStringList{"expected", "from", "interval", "runners", "to", "wins"}));
    EXPECT_EQ(top["from"].toDouble(), 0.35);
    EXPECT_EQ(top["to"].toDouble(), 1.0);
    EXPECT_EQ(top["runners"].toInt(), 120);
    EXPECT_NEAR(top["expected"].toDouble(), 60, 1e-9);
    EXPECT_EQ(top["wins"].toInt(), 60);
    EXPECT_EQ(calibration[0].toObject()["runners"].toInt(), 0);
    EXPECT_TRUE(model["walk_forward_market"].isObject());

    // The fits are kept in the book with the races they stood on.
    const BookOpening opening =
        open_book_file(season.folder + "/gallopex-book.sqlite", {BookAccess::ReadOnly, false});
    ASSERT_TRUE(opening.book);
    std::vector<KeptFit> fits;
    ASSERT_FALSE(opening.book->read_fits(fits));
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_EQ(fits[0].beta_rating, model["beta"].toDouble());
    EXPECT_EQ(fits[0].races, 120);
    EXPECT_EQ(fits[0].fitted_at, model["fitted_at"].toString().toStdString());
    EXPECT_EQ(fits[1].beta_market, market[1].toDouble());
    std::vector<KeyedRace> races;
    ASSERT_FALSE(opening.book->read_fit_races(FitModel::Ratings, races));
    ASSERT_EQ(races.size(), 120u);
    EXPECT_EQ(races[0], (KeyedRace{{"kempton", "2026-01-05", "13:00"}, "Kempton"}));

    // For people: the same figures, rounded.
    const CliRun text = cli({"model", q(season.folder), "--book", q(season.folder)});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("  Beta:" + std::string(22, ' ') + "0.5108\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("  35% and over     120     60.00    60  49.43 to 70.57\n"),
              std::string::npos)
        << text.out;
}

TEST(CliModel, WithoutPricesThereIsNoMarket) {
    const GeneratedSeason season(false);
    const CliRun run =
        cli({"model", q(season.folder), "--book", q(season.folder), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject model = json_of(run.out);
    EXPECT_NEAR(model["beta"].toDouble(), std::log(5.0 / 3), 1e-12);
    EXPECT_TRUE(model["beta_market"].isNull());
    EXPECT_EQ(model["market_status"].toString(), "no_races");
    EXPECT_TRUE(model["walk_forward"].toObject()["market_log_loss"].isNull());
    EXPECT_TRUE(model["walk_forward"].toObject()["beats_market"].isNull());
    EXPECT_TRUE(model["walk_forward_market"].isNull());
}

TEST(CliModel, ArgumentsAndBooks) {
    const GeneratedSeason season;
    TempDir empty;
    struct Case {
        QStringList arguments;
        int status;
    };
    const Case cases[] = {
        {{"model", q(season.folder)}, 64},
        {{"model", "--book", q(season.folder)}, 64},
        {{"model", q(season.folder), "--book", q(season.folder), "--format", "csv"}, 64},
        {{"model", q(empty.path()), "--book", q(season.folder)}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli(c.arguments).status, c.status) << c.arguments.join(" ").toStdString();
    // A book that is none is left as it is, and nothing is printed.
    const std::string not_a_book = empty / "gallopex-book.sqlite";
    write_bytes(not_a_book, "Shopping list\n");
    const CliRun refused = cli({"model", q(season.folder), "--book", q(not_a_book)});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(read_bytes(not_a_book), "Shopping list\n");
}

TEST(CliBacktest, ValueByTheWalkForwardChancesWithTheHoldOut) {
    const GeneratedSeason season;
    const auto backtest = [&](QStringList more) {
        const CliRun run = cli(QStringList{"backtest", q(season.folder), "--book", q(season.folder),
                                           "--format", "json"} +
                               more);
        EXPECT_EQ(run.status, 0) << run.err;
        return json_of(run.out);
    };
    // January and February have no walk-forward chance (fewer than 50 races behind them):
    // no runner of theirs is value, whatever the threshold.
    const QJsonObject early = backtest({"--value", "-100", "--to", "2026-02-28"});
    EXPECT_EQ(early["races"].toInt(), 60);
    EXPECT_EQ(early["all"].toObject()["selections"].toInt(), 0);

    // March and April: both rated runners that ran of every race (the non-runner has no
    // chance, the unrated runner is no selection). At SP a higher rated winner at 1/2 nets
    // -0.5 with its race, a lower rated one at 2/1 +1, an odd race 0.
    const QJsonObject late = backtest({"--value", "-100", "--from", "2026-03-01"});
    double pl = 0;
    double held_pl = 0;
    for (int race = 60; race < 120; ++race) {
        const double net = priced_apart(race) ? (higher_rated_won(race) ? -0.5 : 1.0) : 0.0;
        pl += net;
        // The hold-out: of the six days from March on, the last two (12 and 19 April).
        if (race >= 100)
            held_pl += net;
    }
    const QJsonObject all = late["all"].toObject();
    EXPECT_EQ(all["selections"].toInt(), 120);
    EXPECT_EQ(all["wins"].toInt(), 60);
    EXPECT_NEAR(all["pl_sp"].toDouble(), pl, 1e-9);
    EXPECT_EQ(late["dates"].toInt(), 6);
    EXPECT_EQ(late["hold_out_dates"].toInt(), 2);
    EXPECT_EQ(late["hold_out_from"].toString(), "2026-04-12");
    EXPECT_EQ(late["hold_out"].toObject()["selections"].toInt(), 40);
    EXPECT_NEAR(late["hold_out"].toObject()["pl_sp"].toDouble(), held_pl, 1e-9);
    EXPECT_NEAR(late["rest"].toObject()["pl_sp"].toDouble(), pl - held_pl, 1e-9);
    EXPECT_EQ(late["filters_combined"].toInt(), 2);

    // At 10 % value: the higher rated at 19/30 x 1.5 - 1 < 0, x 2 - 1 = 27 %; the lower
    // at 11/30 x 3 - 1 = 10 % (the threshold, counted), x 2 - 1 < 0.
    const QJsonObject value = backtest({"--value", "10"});
    int selections = 0;
    double value_pl = 0;
    for (int race = 60; race < 120; ++race) {
        ++selections;
        if (priced_apart(race))
            value_pl += higher_rated_won(race) ? -1 : 2;
        else
            value_pl += higher_rated_won(race) ? 1 : -1;
    }
    EXPECT_EQ(value["all"].toObject()["selections"].toInt(), selections);
    EXPECT_NEAR(value["all"].toObject()["pl_sp"].toDouble(), value_pl, 1e-9);
}

TEST(CliBacktest, TheSuggestedBetsOfTheBooksEveningInEveryFormat) {
    TempDir dir;
    const std::string folder = dir / "season";
    std::filesystem::create_directory(folder);
    ASSERT_FALSE(write_database_file(folder + "/evening.gxd", *book_evening()));
    write_bytes(dir / "results.csv", BOOK_EVENING_RESULTS);
    ASSERT_EQ(cli({"import", "--into", q(folder + "/evening.gxd"), "--results",
                   q(dir / "results.csv"), "-o", q(folder + "/evening.gxd"), "--book", q(folder)})
                  .status,
              0);
    const CliRun json = cli(
        {"backtest", q(folder), "--book", q(folder), "--bets", "suggested", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject result = json_of(json.out);
    // 4 points at 11/4 (+11), 2 on Mill House (-2), 2 and 2 beaten (-4); at the exchange
    // 4 x 3.2 x 0.95 = 12.16, -2, -2.
    const QJsonObject all = result["all"].toObject();
    EXPECT_EQ(all["selections"].toInt(), 4);
    EXPECT_EQ(all["stakes"].toDouble(), 10);
    EXPECT_NEAR(all["pl_sp"].toDouble(), 5, 1e-12);
    EXPECT_NEAR(all["pl_exchange"].toDouble(), 8.16, 1e-12);
    EXPECT_EQ(all["void"].toInt(), 3);
    EXPECT_EQ(result["filters"].toObject()["bets"].toString(), "suggested");
    EXPECT_TRUE(result["filters"].toObject()["rank"].isNull());
    // One evening: no hold-out.
    EXPECT_EQ(result["hold_out_dates"].toInt(), 0);
    EXPECT_TRUE(result["hold_out_from"].isNull());
    const QJsonArray warnings = result["warnings"].toArray();
    ASSERT_GE(warnings.size(), 2);
    EXPECT_EQ(warnings[0].toString(), "There is no hold-out: the races cover fewer than 2 days.");
    const QJsonArray bank = result["bank_sp"].toArray();
    ASSERT_EQ(bank.size(), 3);
    EXPECT_EQ(bank[0].toObject()["time"].toString(), "16:10");
    EXPECT_NEAR(bank[2].toObject()["bank"].toDouble(), 5, 1e-12);

    const CliRun csv = cli({"backtest", q(folder), "--book", q(folder), "--bets", "suggested",
                            "--format", "csv", "--commission", "2"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(
        csv.out.rfind(std::string("part,hold_out_from,") + MONEY_CSV_HEADER + "\r\nAll,,4,1,", 0),
        0u)
        << csv.out;
    const CliRun text = cli({"backtest", q(folder), "--book", q(folder), "--bets", "suggested"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("  Bets: the suggested bets\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nMoney\n"), std::string::npos);
    EXPECT_NE(text.out.find("  Hold-out "), std::string::npos);
}

TEST(CliBacktest, FiltersSavedByNameAndUsedAgain) {
    const GeneratedSeason season;
    const QString book = q(season.folder);
    const CliRun saved =
        cli({"backtest", q(season.folder), "--book", book, "--course", "kempton", "--rank", "1",
             "--runners", "2-", "--save", "Kempton top", "--format", "json"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const QJsonObject first = json_of(saved.out);
    // The top rated of Kempton's 40 races.
    EXPECT_EQ(first["all"].toObject()["selections"].toInt(), 40);

    // Used again, the same; an option given changes it for this run only.
    const QJsonObject again = json_of(cli({"backtest", q(season.folder), "--book", book, "--filter",
                                           "Kempton top", "--format", "json"})
                                          .out);
    EXPECT_EQ(again["all"], first["all"]);
    EXPECT_EQ(again["filters"], first["filters"]);
    const QJsonObject second =
        json_of(cli({"backtest", q(season.folder), "--book", book, "--filter", "Kempton top",
                     "--rank", "2", "--format", "json"})
                    .out);
    EXPECT_EQ(second["filters"].toObject()["rank"].toArray(), (QJsonArray{2, 2}));
    EXPECT_EQ(second["filters"].toObject()["course"].toString(), "kempton");

    const CliRun list = cli({"backtest", "--book", book, "--list-filters"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "Kempton top\n  Course: kempton\n  Field size: at least 2 runners\n  "
                        "Rank: 1\n");

    struct Case {
        QStringList more;
        int status;
    };
    const Case cases[] = {
        {{"--filter", "Ascot"}, 64},    {{"--rank", "0"}, 64},
        {{"--rank", "3-2"}, 64},        {{"--sp-band", "7"}, 64},
        {{"--from", "2026-13-01"}, 64}, {{"--from", "2026-03-01", "--to", "2026-02-01"}, 64},
        {{"--bets", "mine"}, 64},       {{"--value", "lots"}, 64},
        {{"--save", ""}, 64},           {{"--commission", "100"}, 64},
        {{"--format", "xml"}, 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli(QStringList{"backtest", q(season.folder), "--book", book} + c.more).status,
                  c.status)
            << c.more.join(" ").toStdString();
    EXPECT_EQ(cli({"backtest", q(season.folder)}).status, 64);
}
