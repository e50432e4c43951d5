// A season small enough for the chance model and the back-tester to be worked out by hand,
// saved as two evenings in a folder with their book, as the season figures read it. Every
// race has two runners rated 200 ("Top Choice", horse 1) and 100 ("Second Choice", 2).
//
// Kempton, 10 January 2026: 50 races, each runner at an SP of 2.0 (evens); the top rated
//   wins the first 40 of them, the second the last 10.
// Ascot, 10 February 2026: 10 races, the top rated at 1.5 (1/2) and the exchange's 1.6, the
//   second at 3.0 (2/1) without an exchange price; the top rated wins the first 9.
//
// Two own bets: 1 point on the second in Kempton's 41st race (a winner) at a taken 5.0, and
// 2 points on the top rated in Ascot's first race (a winner) at SP.
#pragma once

#include "book/book.h"
#include "files.h"
#include "model/entries_view.h"
#include "model/entry_list.h"
#include "model/runner_key.h"
#include "race_entries.h"
#include "storage/database_file.h"

#include <QtGlobal>

#include <memory>
#include <string>
#include <vector>

namespace gallopex::testing {

struct ChanceSeasonRace {
    int16_t winner; // 1 or 2
    double top_sp;  // 0 for none
    double second_sp;
    double top_exchange;
};

// "1:00", "1:05", ...: the races of a meeting five minutes apart from 1:00.
inline std::string chance_season_time(int race) {
    const int minutes = 60 + 5 * race;
    const int minute = minutes % 60;
    return std::to_string(minutes / 60) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

inline void add_chance_season_price(BookWrite& write, const Model& model, int16_t position,
                                    int16_t horse, PriceKind kind, double odds) {
    if (odds <= 0)
        return;
    PriceRecord price;
    price.key = RunnerKey{*race_key(model, position), horse};
    price.meeting_name = meeting_name_of(model, position);
    price.horse_name = model.list[position].runners[horse].name;
    price.kind = kind;
    price.odds = odds;
    price.text = std::to_string(odds);
    write.prices.push_back(price);
}

// One evening of `races` at `meeting`, saved as `file` in `folder`, its prices added to
// `write`; returns the evening, for the keys of its races.
inline std::unique_ptr<Model>
save_chance_evening(const std::string& folder, const std::string& file, const std::string& meeting,
                    const std::string& date, const std::vector<ChanceSeasonRace>& races,
                    BookWrite& write) {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    add_meeting_entry(*model, no_entries_view(), meeting, date);
    for (std::size_t r = 0; r < races.size(); ++r) {
        const int16_t position =
            add_race_entry(*model, no_entries_view(), meeting,
                           chance_season_time(static_cast<int>(r)), 2, 140, date);
        Position& race = model->list[position];
        race.runners[1].name = "Top Choice";
        race.runners[1].rating = 200;
        race.runners[2].name = "Second Choice";
        race.runners[2].rating = 100;
        race.actuals.place[1] = races[r].winner;
        add_chance_season_price(write, *model, position, 1, PriceKind::Sp, races[r].top_sp);
        add_chance_season_price(write, *model, position, 2, PriceKind::Sp, races[r].second_sp);
        add_chance_season_price(write, *model, position, 1, PriceKind::Exchange,
                                races[r].top_exchange);
    }
    if (write_database_file(folder + "/" + file, *model))
        qFatal("the evening was not saved");
    return model;
}

inline BetRecord chance_season_bet(const Model& model, int16_t position, int16_t horse,
                                   BetTerms terms) {
    BetRecord bet;
    bet.key = RunnerKey{*race_key(model, position), horse};
    bet.meeting_name = meeting_name_of(model, position);
    bet.horse_name = model.list[position].runners[horse].name;
    bet.terms = terms;
    bet.origin = BetOrigin::Own;
    return bet;
}

struct ChanceSeasonFolder {
    TempDir dir;

    // `with_book`: the prices and the own bets kept in the folder's book.
    explicit ChanceSeasonFolder(bool with_book = true) {
        std::vector<ChanceSeasonRace> january;
        for (int r = 0; r < 50; ++r)
            january.push_back({static_cast<int16_t>(r < 40 ? 1 : 2), 2.0, 2.0, 0});
        std::vector<ChanceSeasonRace> february;
        for (int r = 0; r < 10; ++r)
            february.push_back({static_cast<int16_t>(r < 9 ? 1 : 2), 1.5, 3.0, 1.6});
        BookWrite write;
        const auto kempton = save_chance_evening(dir.path(), "Kempton 10 Jan 2026.gxd", "Kempton",
                                                 "10 Jan, 2026", january, write);
        const auto ascot = save_chance_evening(dir.path(), "Ascot 10 Feb 2026.gxd", "Ascot",
                                               "10 Feb, 2026", february, write);
        if (!with_book)
            return;
        const BookOpening opening = open_book(dir.path());
        if (!opening.book || opening.book->write(write).error)
            qFatal("the book was not written");
        // The meeting is at 1; its races follow from 2.
        for (BetRecord bet : {chance_season_bet(*kempton, 2 + 40, 2, {1, BetPrice::Taken, 5.0, 0}),
                              chance_season_bet(*ascot, 2, 1, {2, BetPrice::Sp, std::nullopt, 0})})
            if (opening.book->add_bet(bet))
                qFatal("the bet was not kept");
    }
    std::string book() const { return book_path(dir.path()); }
};

} // namespace gallopex::testing
