// The evening sheet: the races of an evening in running order across its meetings, each
// race's runners in rank order with the unrated after them ("no form", never 0), the book's
// forecast prices, the suggested bet in words, and the warning of an unrated forecast
// favourite, found by the forecast prices or, without them, by the position in the betting.
// Then the printed page, and a PDF file that cannot be written.
#include "book_evening.h"
#include "commands/evening_sheet_content.h"
#include "fake_platform.h"
#include "page_script.h"
#include "printing/evening_sheet.h"
#include "recording_page_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace gallopex;
using gallopex::testing::add_book_race;
using gallopex::testing::book_evening;

namespace {

// The Kempton evening with its runners' data entered, and Wolverhampton's 4:25 between
// Kempton's 4:10 and 4:40 (its meeting made after Kempton's races, as a card makes it).
std::unique_ptr<Model> two_meetings() {
    auto model = book_evening();
    add_meeting_entry(*model, no_entries_view(), "Wolverhampton", "16 Dec, 2026");
    const int16_t race =
        add_race_entry(*model, no_entries_view(), "Wolverhampton", "4:25", 6, 140, "16 Dec, 2026");
    model->list[race].runners[1].name = "Frankel";
    model->list[race].runners[1].rating = 210;
    model->list[race].runners[2].name = "Sea The Stars";
    model->list[race].runners[2].rating = 190;
    for (Position& position : model->list)
        for (Runner& runner : position.runners)
            if (position.entry.kind == EntryKind::Race && runner.name != "<No Name>")
                runner.weight = 130;
    return model;
}

// A copy: the sheet is often a temporary.
SheetRace race_at(const EveningSheet& sheet, const std::string& meeting, const std::string& time) {
    const auto found = std::find_if(sheet.races.begin(), sheet.races.end(), [&](const auto& race) {
        return race.meeting == meeting && race.time == time;
    });
    if (found == sheet.races.end()) {
        ADD_FAILURE() << "no race " << meeting << " " << time;
        return {};
    }
    return *found;
}

} // namespace

TEST(EveningSheet, RacesInRunningOrderAcrossMeetings) {
    const auto model = two_meetings();
    const EveningSheet sheet = evening_sheet(*model);
    std::vector<std::string> order;
    for (const SheetRace& race : sheet.races)
        order.push_back(race.meeting + " " + race.time);
    EXPECT_EQ(order, (std::vector<std::string>{"Kempton 4:10", "Wolverhampton 4:25", "Kempton 4:40",
                                               "Kempton 5:10", "Kempton 5:40"}));
    EXPECT_EQ(sheet.races[0].date, "16 Dec, 2026");
    EXPECT_EQ(sheet.races[0].details, "8 runners, top weight 10st 0lb");
}

TEST(EveningSheet, RunnersInRankOrderAndTheUnratedAfterThem) {
    auto model = two_meetings();
    model->list[4].runners[2].form = {0, 1, 2, -1, 3, 0, 0};
    model->list[4].runners[2].age = 6;
    model->list[4].runners[2].betting_pos = 3;
    const SheetRace race = race_at(evening_sheet(*model), "Kempton", "5:10");
    std::vector<std::string> rows;
    for (const SheetRunner& runner : race.runners)
        rows.push_back(std::to_string(runner.rank) + " " + std::to_string(runner.horseno) + " " +
                       runner.name + " " + runner.rating);
    EXPECT_EQ(rows,
              (std::vector<std::string>{"1 1 Golden Miller 250", "2 2 Denman 240",
                                        "3 3 Kicking King 100", "0 4 See More Business no form"}));
    const SheetRunner& denman = race.runners[1];
    EXPECT_EQ(denman.form, "1 2 0 3");
    EXPECT_EQ(denman.age, "6");
    EXPECT_EQ(denman.weight, "9st 4lb");
    EXPECT_EQ(denman.betting, "3");
    EXPECT_EQ(denman.forecast, "");
    // In the user's units.
    model->settings.metricset = 1;
    EXPECT_EQ(race_at(evening_sheet(*model), "Kempton", "5:10").runners[1].weight, "59.1kg");
    model->settings.metricset = 0;
    model->settings.poundsonly = 1;
    EXPECT_EQ(race_at(evening_sheet(*model), "Kempton", "5:10").runners[1].weight, "130lb");
}

TEST(EveningSheet, TheSuggestedBetInWords) {
    const EveningSheet sheet = evening_sheet(*two_meetings());
    // 4:10: Desert Orchid 300 leads Red Rum 180 by 120; 4:40: Mill House 200, Kauto Star 190.
    EXPECT_EQ(race_at(sheet, "Kempton", "4:10").suggested_bet,
              "4 points win on Desert Orchid (1).");
    EXPECT_EQ(race_at(sheet, "Kempton", "4:40").suggested_bet,
              "2 points win on each of Mill House (1) and Kauto Star (2).");
    auto unrated = two_meetings();
    for (Runner& runner : unrated->list[2].runners)
        runner.rating = 0;
    EXPECT_EQ(race_at(evening_sheet(*unrated), "Kempton", "4:10").suggested_bet,
              "none: no runner is rated.");
}

TEST(EveningSheet, ForecastPricesFromTheBookAndTheUnratedFavourite) {
    const auto model = two_meetings();
    BookIndex book;
    const RaceKey five_ten{"kempton", "2026-12-16", "17:10"};
    book.add_price(five_ten, 1, PriceKind::Forecast, 5.0, "Golden Miller", "4/1", "card.csv", 2);
    book.add_price(five_ten, 4, PriceKind::Forecast, 3.0, "See More Business", "2/1F", "card.csv",
                   5);
    // A forecast kept under another name is not the runner's.
    book.add_price(five_ten, 3, PriceKind::Forecast, 2.5, "Arkle", "6/4", "card.csv", 4);
    // An SP is no forecast.
    book.add_price(five_ten, 2, PriceKind::Sp, 2.0, "Denman", "Evs", "results.csv", 3);
    const SheetRace race = race_at(evening_sheet(*model, &book), "Kempton", "5:10");
    EXPECT_EQ(race.runners[0].forecast, "4/1");
    EXPECT_EQ(race.runners[1].forecast, "");
    EXPECT_EQ(race.runners[2].forecast, "");
    EXPECT_EQ(race.runners[3].forecast, "2/1F");
    EXPECT_EQ(race.warning, "The forecast favourite, See More Business (4), is not rated.");

    // Joint forecast favourites, one of them rated.
    book.add_price(five_ten, 1, PriceKind::Forecast, 3.0, "Golden Miller", "2/1", "card.csv", 2);
    EXPECT_EQ(race_at(evening_sheet(*model, &book), "Kempton", "5:10").warning,
              "The joint forecast favourite See More Business (4) is not rated.");
    // A rated favourite: no warning.
    book.add_price(five_ten, 4, PriceKind::Forecast, 4.0, "See More Business", "3/1", "card.csv",
                   5);
    EXPECT_EQ(race_at(evening_sheet(*model, &book), "Kempton", "5:10").warning, "");
}

TEST(EveningSheet, WithoutForecastPricesTheFavouriteIsFirstInTheBetting) {
    auto model = two_meetings();
    model->list[4].runners[4].betting_pos = 1;
    model->list[4].runners[1].betting_pos = 2;
    EXPECT_EQ(race_at(evening_sheet(*model), "Kempton", "5:10").warning,
              "The forecast favourite, See More Business (4), is not rated.");
    model->list[4].runners[4].betting_pos = 2;
    model->list[4].runners[1].betting_pos = 1;
    EXPECT_EQ(race_at(evening_sheet(*model), "Kempton", "5:10").warning, "");
}

// The 4:10 at beta = 1: Desert Orchid (300), Red Rum (180) and Arkle (150) weigh 1,
// exp(-1.2) = 0.3011942 and exp(-1.5) = 0.2231302 of the top one's, so their chances are
// 0.6560290, 0.1975929 and 0.1463781. At their forecasts: Desert Orchid's 6/4 (2.5) is worth
// +64.0 %, Red Rum's 4/1 (5.0) -1.2 %, Arkle's 7/1 (8.0) +17.1 %.
FairPriceSetup fitted_at_one(double threshold) {
    FairPriceSetup fair;
    fair.model.beta = 1;
    fair.model.note = "Fair prices from the ratings fitted on 60 races on 2026-12-17 (beta 1.000).";
    fair.stakes.value_threshold = threshold;
    return fair;
}

BookIndex four_ten_forecasts() {
    BookIndex book;
    const RaceKey four_ten{"kempton", "2026-12-16", "16:10"};
    book.add_price(four_ten, 1, PriceKind::Forecast, 2.5, "Desert Orchid", "6/4", "card.csv", 2);
    book.add_price(four_ten, 2, PriceKind::Forecast, 5.0, "Red Rum", "4/1", "card.csv", 3);
    book.add_price(four_ten, 3, PriceKind::Forecast, 8.0, "Arkle", "7/1", "card.csv", 4);
    return book;
}

std::vector<bool> value_marks(const SheetRace& race) {
    std::vector<bool> marks;
    for (const SheetRunner& runner : race.runners)
        marks.push_back(runner.value);
    return marks;
}

TEST(EveningSheet, ValueRunnersAtTheirForecastPriceMarked) {
    const auto model = two_meetings();
    const BookIndex book = four_ten_forecasts();
    FairPriceSetup fair = fitted_at_one(0.10);
    EveningSheet sheet = evening_sheet(*model, &book, &fair);
    EXPECT_EQ(value_marks(race_at(sheet, "Kempton", "4:10")),
              (std::vector<bool>{true, false, true}));
    // Races without forecast prices have nothing to be value at.
    EXPECT_EQ(value_marks(race_at(sheet, "Kempton", "4:40")),
              (std::vector<bool>{false, false, false}));
    ASSERT_EQ(sheet.key.size(), 2u);
    EXPECT_EQ(sheet.key[0].mark, "!");
    EXPECT_EQ(sheet.key[1].mark, "V");
    EXPECT_EQ(sheet.key[1].words,
              "Value at the forecast price: the model's chance of the runner times its forecast "
              "price, less 1, is 10 % or more. Fair prices from the ratings fitted on 60 races on "
              "2026-12-17 (beta 1.000).");

    // At 20 % Arkle's 17.1 % is not enough.
    fair = fitted_at_one(0.20);
    sheet = evening_sheet(*model, &book, &fair);
    EXPECT_EQ(value_marks(race_at(sheet, "Kempton", "4:10")),
              (std::vector<bool>{true, false, false}));
    EXPECT_NE(sheet.key[1].words.find("is 20 % or more."), std::string::npos);
    // Printed, the mark follows the forecast price.
    RecordingPageOutput page;
    print_evening_sheet_page(page, sheet);
    const std::vector<std::string> script = page_script(page);
    const auto printed = [&](const std::string& line) {
        return std::find(script.begin(), script.end(), line) != script.end();
    };
    EXPECT_TRUE(printed("11Desert Orchid9st 4lb3006/4V"));
    EXPECT_TRUE(printed("22Red Rum9st 4lb1804/1"));
    EXPECT_TRUE(printed("33Arkle9st 4lb1507/1"));

    // Desert Orchid a non-runner: Red Rum and Arkle share the race, 0.5744425 and
    // 0.4255575, and both are value at 4/1 and 7/1.
    BookIndex without = four_ten_forecasts();
    without.add(OutcomeRecord{{{"kempton", "2026-12-16", "16:10"}, 1},
                              "Kempton",
                              "Desert Orchid",
                              OutcomeCode::NonRunner,
                              {}});
    fair = fitted_at_one(0.10);
    EXPECT_EQ(value_marks(race_at(evening_sheet(*model, &without, &fair), "Kempton", "4:10")),
              (std::vector<bool>{false, true, true}));
}

TEST(EveningSheet, WithoutAFitNoRunnerIsMarkedAndTheKeySaysWhy) {
    const auto model = two_meetings();
    const BookIndex book = four_ten_forecasts();
    FairPriceSetup unfitted;
    unfitted.model.note =
        "No model fitted yet: fit one with Analyse > Chances and Checks in the season figures, or "
        "with gallopex-cli model.";
    const EveningSheet sheet = evening_sheet(*model, &book, &unfitted);
    for (const SheetRace& race : sheet.races)
        for (const SheetRunner& runner : race.runners)
            EXPECT_FALSE(runner.value) << race.time << " " << runner.name;
    ASSERT_EQ(sheet.key.size(), 2u);
    EXPECT_NE(sheet.key[1].words.find(
                  "No model fitted yet: fit one with Analyse > Chances and Checks in the season "
                  "figures, or with gallopex-cli model. No runner is marked."),
              std::string::npos);
    // Without the book's setup at all, only the unrated favourite's mark is in the key.
    const EveningSheet plain = evening_sheet(*model, &book);
    ASSERT_EQ(plain.key.size(), 1u);
    EXPECT_EQ(plain.key[0].mark, "!");
}

TEST(EveningSheetPage, EveryRaceWithItsRunnersBetAndMark) {
    auto model = two_meetings();
    model->list[4].runners[4].betting_pos = 1;
    RecordingPageOutput page;
    print_evening_sheet_page(page, evening_sheet(*model));
    const std::vector<std::string> script = page_script(page);
    const auto at = [&](const std::string& line) {
        return static_cast<std::size_t>(std::find(script.begin(), script.end(), line) -
                                        script.begin());
    };
    EXPECT_EQ(script[0], "Gallopex");
    EXPECT_EQ(script[1], "Evening Sheet");
    EXPECT_LT(at("16 Dec, 2026"), at("Kempton 4:108 runners, top weight 10st 0lb"));
    EXPECT_LT(at("Kempton 4:108 runners, top weight 10st 0lb"),
              at("Wolverhampton 4:256 runners, top weight 10st 0lb"));
    EXPECT_LT(at("RankNoHorseFormAgeWeightBetRatingForecast"), script.size());
    EXPECT_LT(at("11Desert Orchid9st 4lb300-"), script.size());
    EXPECT_LT(at("Suggested bet:4 points win on Desert Orchid (1)."), script.size());
    // The race with the unrated favourite carries the mark, and its runner "no form".
    EXPECT_LT(at("! Kempton 5:1010 runners, top weight 10st 0lb"), script.size());
    EXPECT_LT(at("-4See More Business9st 4lb1no form-"), script.size());
    EXPECT_LT(at("!The forecast favourite, See More Business (4), is not rated."), script.size());
    EXPECT_EQ(script.back(), "<end>");
    // The key under the title.
    EXPECT_LT(at("Key"), at("16 Dec, 2026"));
    EXPECT_LT(at("!The race's forecast favourite is not rated: the line under the race names it."),
              at("16 Dec, 2026"));
    // No rating prints as 0.
    for (const std::string& line : script)
        EXPECT_EQ(line.find("See More Business9st 4lb10"), std::string::npos) << line;
}

TEST(EveningSheetPage, APdfFileThatCannotBeWrittenIsAPrintError) {
    FakePlatform platform;
    platform.make_page = [] { return std::unique_ptr<PageOutput>(); };
    EXPECT_FALSE(
        save_evening_sheet_pdf(platform, "/tmp/sheet.pdf", evening_sheet(*book_evening())));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].title, "Print Error");
    platform.messages.clear();
    EXPECT_FALSE(save_evening_sheet_pdf(platform, "/dev/null", evening_sheet(*book_evening())));
    EXPECT_NE(platform.messages.at(0).text.find("is not a regular file"), std::string::npos);
}
