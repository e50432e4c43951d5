// The evening whose money the book's tests work out by hand: Kempton on 16 December 2026,
// built as the program builds its lists, and its results sheet with starting and exchange
// prices and outcome codes.
//
// 4:10  Desert Orchid leads Red Rum by 120 (a 4-point bet) and wins at 11/4F.
// 4:40  2 points on each of Mill House and Kauto Star; Kauto Star does not run; Best Mate
//       (rank 3) wins at 2/1.
// 5:10  2 points on each of Golden Miller and Denman, both beaten; Kicking King (rank 3) and
//       the unrated See More Business are joint favourites at 9/4; Kicking King wins.
// 5:40  a void race.
#pragma once

#include "model/entries_view.h"
#include "race_entries.h"

#include <initializer_list>
#include <memory>

namespace gallopex::testing {

struct BookHorse {
    int16_t number;
    const char* name;
    int16_t rating;
};

inline void add_book_race(Model& model, const char* time, int16_t runners, int16_t winner,
                          std::initializer_list<BookHorse> horses) {
    const int16_t race =
        add_race_entry(model, no_entries_view(), "Kempton", time, runners, 140, "16 Dec, 2026");
    for (const BookHorse& horse : horses) {
        model.list[race].runners[horse.number].name = horse.name;
        model.list[race].runners[horse.number].rating = horse.rating;
    }
    model.list[race].actuals.place[1] = winner;
}

inline std::unique_ptr<Model> book_evening() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    add_meeting_entry(*model, no_entries_view(), "Kempton", "16 Dec, 2026");
    add_book_race(*model, "4:10", 8, 1,
                  {{1, "Desert Orchid", 300}, {2, "Red Rum", 180}, {3, "Arkle", 150}});
    add_book_race(*model, "4:40", 6, 3,
                  {{1, "Mill House", 200}, {2, "Kauto Star", 190}, {3, "Best Mate", 120}});
    add_book_race(*model, "5:10", 10, 3,
                  {{1, "Golden Miller", 250},
                   {2, "Denman", 240},
                   {3, "Kicking King", 100},
                   {4, "See More Business", 0}});
    add_book_race(*model, "5:40", 6, 1, {{1, "Sprinter Sacre", 150}, {2, "Altior", 140}});
    return model;
}

inline constexpr const char* BOOK_EVENING_RESULTS =
    "Course,Date,Time,Pos,Horse,SP,BSP\n"
    "Kempton,16/12/2026,4.10,1,Desert Orchid,11/4F,4.2\n"
    "Kempton,16/12/2026,4.10,2,Red Rum,6/1,6.4\n"
    "Kempton,16/12/2026,4.10,3,Arkle,8/1,\n"
    "Kempton,16/12/2026,4.40,1,Best Mate,2/1,3.1\n"
    "Kempton,16/12/2026,4.40,2,Mill House,6/4,2.6\n"
    "Kempton,16/12/2026,4.40,NR,Kauto Star,,\n"
    "Kempton,16/12/2026,5.10,1,Kicking King,9/4JF,3.4\n"
    "Kempton,16/12/2026,5.10,2,See More Business,9/4JF,3.3\n"
    "Kempton,16/12/2026,5.10,3,Golden Miller,4/1,5.5\n"
    "Kempton,16/12/2026,5.10,4,Denman,5/1,\n"
    "Kempton,16/12/2026,5.40,VOID,Sprinter Sacre,Evs,2.1\n"
    "Kempton,16/12/2026,5.40,VOID,Altior,2/1,3.2\n";

} // namespace gallopex::testing
