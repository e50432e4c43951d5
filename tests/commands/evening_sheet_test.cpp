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
