/*
 * Builds a CSV race card in memory: a header and then 9 courses of 19 races of 20 runners, 3,420
 * rows all on one day. Every field comes from the course, race and runner numbers through modular
 * arithmetic over the small tables below, so each call returns the same text.
 */
#include "full_card.h"

#include <array>

namespace gallopex::bench {

std::string full_card() {
    static const std::array<const char*, 9> COURSES = {"Ascot",   "Kempton",   "Newbury",
                                                       "Sandown", "Lingfield", "Chepstow",
                                                       "Haydock", "Doncaster", "Wolverhampton"};
    static const std::array<const char*, 8> FORMS = {"1-2P34", "3211/4", "0-F1",   "45",
                                                     "121221", "7",      "U-0932", "2"};
    static const std::array<const char*, 10> ODDS = {"evs", "9/4", "5/2",  "3/1",  "4/1",
                                                     "6/1", "8/1", "10/1", "16/1", "33/1"};
    std::string card = "Date,Course,Time,No,Horse,Age,Weight,Form,Trainer,Forecast,Place\n";
    for (std::size_t m = 0; m < COURSES.size(); ++m) {
        for (int race = 0; race < 19; ++race) {
            // The hour goes up every fourth race and the minutes step by quarters from 10, so race
            // 6 gives "2.40".
            const std::string time =
                std::to_string(1 + race / 4) + "." + std::to_string(10 + (race % 4) * 15);
            for (int n = 1; n <= 20; ++n) {
                // Runner 1 always carries the top 140 lb and the others between 121 and 140,
                // written as stones and pounds: runner 2 in race 0 carries 126 lb, "9-0".
                const int pounds = 140 - (n == 1 ? 0 : (n * 7 + race) % 20);
                // Only the first four runners get a finishing place; the rest leave the last field
                // empty.
                card += "16/12/2026," + std::string(COURSES[m]) + "," + time + "," +
                        std::to_string(n) + ",Horse " + std::to_string(m) + "-" +
                        std::to_string(race) + "-" + std::to_string(n) + "," +
                        std::to_string(3 + n % 7) + "," + std::to_string(pounds / 14) + "-" +
                        std::to_string(pounds % 14) + "," + FORMS[(n + race) % FORMS.size()] +
                        ",A Trainer," + ODDS[(n * 3 + race) % ODDS.size()] + "," +
                        (n <= 4 ? std::to_string(n) : "") + "\n";
            }
        }
    }
    return card;
}

} // namespace gallopex::bench
