// Writes a season of evenings as database files, one a day, the way a user keeps them:
// each evening one to three meetings of five to eight races, every runner entered through
// the horse wizard's own rating, and the first places of most races entered. The same
// seed always gives the same files, so screenshots and figures can be made again.
//
//   make_season FOLDER [--evenings N] [--seed S] [--first YYYY-MM-DD] [--prices]
//
// Winners are drawn from each horse's hidden ability, which the form figures and the
// betting only hint at, so the ratings pick winners often but far from always.
//
// With --prices the folder's book also gets every named runner's starting price and the
// exchange's: the market's own view of the horse (what the betting positions come from)
// turned into chances, the SP on the bookmakers' ladder with their margin, the exchange's
// a little longer. The prices take no draws of their own: the evenings are the same files
// with or without them.
#include "analysis/places.h"
#include "analysis/rating.h"
#include "book/book.h"
#include "model/entry_list.h"
#include "model/runner_key.h"
#include "model/text.h"
#include "storage/course_names.h"
#include "storage/database_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// Draws that depend only on the generator's output, which the standard fixes for
// mt19937, so the files are the same with every compiler and library.
class Draw {
public:
    explicit Draw(uint32_t seed) : engine_(seed) {}
    int between(int low, int high) { // inclusive
        return low + static_cast<int>(engine_() % static_cast<uint32_t>(high - low + 1));
    }
    double unit() { return engine_() / 4294967296.0; }
    // Roughly normal: the sum of four uniform draws, centred and scaled.
    double normal() { return (unit() + unit() + unit() + unit() - 2) * 1.732; }
    bool chance(double p) { return unit() < p; }

private:
    std::mt19937 engine_;
};

const char* const SYLLABLES[] = {"Blue",  "Star",    "Gold",  "Run",    "Lady",   "Sir",
                                 "Dream", "King",    "Wind",  "Fire",   "Silver", "Moon",
                                 "Storm", "Rose",    "Lucky", "Dancer", "Prince", "Magic",
                                 "River", "Thunder", "Light"};

std::string horse_name(Draw& draw) {
    const int count = static_cast<int>(std::size(SYLLABLES));
    std::string name = SYLLABLES[draw.between(0, count - 1)];
    name += " ";
    name += SYLLABLES[draw.between(0, count - 1)];
    return name.substr(0, 20);
}

// A form figure as the newspaper prints it: good horses finish nearer the front.
std::string form_text(Draw& draw, double ability) {
    if (draw.chance(0.06))
        return draw.chance(0.5) ? "F" : "P";
    const int place =
        std::clamp(static_cast<int>(std::lround(4.5 - 2.0 * ability + 1.2 * draw.normal())), 0, 9);
    return std::to_string(place);
}

struct Entrant {
    double ability = 0;
    double market = 0; // what the betting makes of it
};

// What the betting made of each runner of a race at `position`, by horse number from 1.
struct RaceMarket {
    int16_t position = 0;
    std::vector<double> market;
};

// The starting-price ladder, as fractions: odds-on to 50/1.
constexpr std::pair<int, int> SP_LADDER[] = {
    {1, 5},  {1, 4},   {2, 7},  {1, 3},   {2, 5},  {4, 9},  {1, 2},  {4, 7},  {4, 6},
    {4, 5},  {10, 11}, {1, 1},  {11, 10}, {6, 5},  {5, 4},  {11, 8}, {6, 4},  {13, 8},
    {7, 4},  {15, 8},  {2, 1},  {9, 4},   {5, 2},  {11, 4}, {3, 1},  {10, 3}, {7, 2},
    {4, 1},  {9, 2},   {5, 1},  {11, 2},  {6, 1},  {13, 2}, {7, 1},  {15, 2}, {8, 1},
    {17, 2}, {9, 1},   {10, 1}, {11, 1},  {12, 1}, {14, 1}, {16, 1}, {18, 1}, {20, 1},
    {22, 1}, {25, 1},  {28, 1}, {33, 1},  {40, 1}, {50, 1}};
// The bookmakers' margin: their chances add up to this much over 1.
constexpr double SP_OVERROUND = 1.15;
// The exchange pays a little more than the bookmakers, before its commission.
constexpr double EXCHANGE_LONGER = 1.08;

// The SP and the exchange's price of each named runner of the race.
void add_prices(BookWrite& write, const Model& model, const RaceMarket& race) {
    const std::optional<RaceKey> key = race_key(model, race.position);
    if (!key)
        return;
    double total = 0;
    for (const double market : race.market)
        total += std::exp(1.5 * market);
    const Position& entry = model.list[race.position];
    for (std::size_t i = 0; i < race.market.size(); ++i) {
        const auto horse = static_cast<int16_t>(i + 1);
        if (entry.runners[horse].name.empty())
            continue;
        const double chance = std::exp(1.5 * race.market[i]) / total;
        // The longest price on the ladder that keeps the bookmakers' margin, odds-on at least.
        const double fair = 1 / (chance * SP_OVERROUND);
        std::pair<int, int> sp = SP_LADDER[0];
        for (const auto& step : SP_LADDER)
            if (1.0 + static_cast<double>(step.first) / step.second <= fair)
                sp = step;
        PriceRecord price;
        price.key = RunnerKey{*key, horse};
        price.meeting_name = meeting_name_of(model, race.position);
        price.horse_name = entry.runners[horse].name;
        price.kind = PriceKind::Sp;
        price.odds = 1.0 + static_cast<double>(sp.first) / sp.second;
        price.text = sp == std::pair{1, 1}
                         ? "Evs"
                         : std::to_string(sp.first) + "/" + std::to_string(sp.second);
        write.prices.push_back(price);
        price.kind = PriceKind::Exchange;
        price.odds = std::round((1 + (1 / chance - 1) * EXCHANGE_LONGER) * 100) / 100;
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", price.odds);
        price.text = text;
        write.prices.push_back(price);
    }
}

void add_race(Model& model, Draw& draw, const std::string& meeting, const std::string& date,
              const std::string& time, std::vector<RaceMarket>& markets) {
    const int16_t runners =
        static_cast<int16_t>(draw.between(0, 3) == 0 ? draw.between(13, 20) : draw.between(5, 14));
    const double top_weight = draw.between(140, 168);
    Position& race = model.list[model.state.next_free];
    race.entry =
        Entry{EntryKind::Race, race_caption(model.settings, time, runners, top_weight), date, 0};
    race.details = RaceDetails{meeting, time, runners, top_weight};
    make_fresh_race(race);
    ++model.state.next_free;

    std::vector<Entrant> field(static_cast<size_t>(runners));
    RaceMarket& market = markets.emplace_back();
    market.position = static_cast<int16_t>(model.state.next_free - 1);
    for (Entrant& entrant : field) {
        entrant.ability = draw.normal();
        entrant.market = entrant.ability + 0.6 * draw.normal();
        market.market.push_back(entrant.market);
    }
    // Betting positions: the market's order.
    std::vector<int> order(field.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return field[a].market > field[b].market; });
    std::vector<int> betting(field.size());
    for (size_t position = 0; position < order.size(); ++position)
        betting[static_cast<size_t>(order[position])] = static_cast<int>(position + 1);

    // Now and then the user did not enter every horse of a race.
    const bool partly_entered = draw.chance(0.08);
    for (int16_t slot = 1; slot <= runners; ++slot) {
        const Entrant& entrant = field[static_cast<size_t>(slot - 1)];
        if (partly_entered && draw.chance(0.4))
            continue;
        Runner& runner = race.runners[slot];
        runner.name = horse_name(draw);
        HorseFinish finish;
        for (int box = 1; box <= FORM_FIGURES; ++box)
            finish.form[box] = form_text(draw, entrant.ability);
        finish.entries = complete_form(finish.form);
        finish.age = std::to_string(draw.between(2, 9));
        finish.top_weight = num_text(top_weight);
        finish.weight =
            top_weight -
            std::clamp(std::lround(10 + 3 * entrant.ability + 5 * draw.normal()), 0L, 28L);
        finish.betting = std::to_string(betting[static_cast<size_t>(slot - 1)]);
        finish.runners = std::to_string(runners);
        finish.horse_number = std::to_string(slot);
        finish_runner(runner, finish);
    }

    // Most results are entered; a few races were left without.
    if (draw.chance(0.07))
        return;
    std::vector<int16_t> left;
    for (int16_t slot = 1; slot <= runners; ++slot)
        left.push_back(slot);
    for (int16_t place = 1; place <= places_open(runners) && !left.empty(); ++place) {
        double total = 0;
        for (const int16_t slot : left)
            total += std::exp(1.8 * field[static_cast<size_t>(slot - 1)].ability);
        double pick = draw.unit() * total;
        size_t chosen = 0;
        for (; chosen + 1 < left.size(); ++chosen) {
            pick -= std::exp(1.8 * field[static_cast<size_t>(left[chosen] - 1)].ability);
            if (pick < 0)
                break;
        }
        race.actuals.place[place] = left[chosen];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
}

std::unique_ptr<Model> evening(Draw& draw, const Date& day, std::vector<RaceMarket>& markets) {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    const std::string date = datecreate_text(day);
    const int meetings = draw.between(1, 3);
    for (int m = 0; m < meetings; ++m) {
        const std::string course(
            BUILT_IN_COURSES[static_cast<size_t>(draw.between(0, BUILT_IN_COURSES.size() - 1))]);
        Position& meeting = model->list[model->state.next_free++];
        meeting.entry = Entry{EntryKind::Meeting, course, date, 0};
        meeting.details.meetname = course;
        const int races = draw.between(5, 8);
        int minutes = 13 * 60 + 30 + m * 10 + draw.between(0, 2) * 5; // from 1:30 on
        for (int r = 0; r < races; ++r) {
            const int hour = (minutes / 60 - 1) % 12 + 1;
            const int minute = minutes % 60;
            const std::string time =
                std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
            add_race(*model, draw, course, date, time, markets);
            minutes += 30 + draw.between(0, 1) * 5;
        }
    }
    return model;
}

Date next_day(Date day, int days) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (days-- > 0) {
        const bool leap = (day.year % 4 == 0 && day.year % 100 != 0) || day.year % 400 == 0;
        const int length = day.month == 2 && leap ? 29 : lengths[day.month - 1];
        if (++day.day > length) {
            day.day = 1;
            if (++day.month > 12) {
                day.month = 1;
                ++day.year;
            }
        }
    }
    return day;
}

int usage() {
    std::fputs("Usage: make_season FOLDER [--evenings N] [--seed S] [--first YYYY-MM-DD] "
               "[--prices]\n",
               stderr);
    return 64;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2)
        return usage();
    const std::string folder = argv[1];
    int evenings = 90;
    uint32_t seed = 20250301;
    Date day{2025, 3, 1};
    bool prices = false;
    std::vector<char*> options;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--prices") == 0)
            prices = true;
        else
            options.push_back(argv[i]);
    }
    argc = static_cast<int>(options.size()) + 2;
    for (std::size_t o = 0; o < options.size(); ++o)
        argv[o + 2] = options[o];
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--evenings") == 0)
            evenings = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--first") == 0 &&
                 std::sscanf(argv[i + 1], "%d-%d-%d", &day.year, &day.month, &day.day) == 3)
            continue;
        else
            return usage();
    }
    if (evenings < 1 || (argc % 2) != 0)
        return usage();

    Draw draw(seed);
    BookWrite book;
    for (int n = 0; n < evenings; ++n) {
        std::vector<RaceMarket> markets;
        const std::unique_ptr<Model> model = evening(draw, day, markets);
        if (prices)
            for (const RaceMarket& race : markets)
                add_prices(book, *model, race);
        // The name Save Database As offers for the day.
        const std::string name = folder + "/Races - " + std::to_string(day.day) + " " +
                                 std::string(month_abbreviation(day.month)) + " " +
                                 std::to_string(day.year) + ".gxd";
        if (const auto error = write_database_file(name, *model)) {
            std::fprintf(stderr, "make_season: %s: %s\n", name.c_str(), error->description.c_str());
            return 2;
        }
        day = next_day(day, draw.between(1, 3));
    }
    if (prices) {
        const BookOpening opening = open_book(folder);
        std::optional<BookError> error = opening.error;
        if (!error)
            error = opening.book->write(book).error;
        if (error) {
            std::fprintf(stderr, "make_season: the book: %s\n", error->message.c_str());
            return 2;
        }
        std::printf("%zu prices written to the book\n", book.prices.size());
    }
    std::printf("%d evenings written to %s\n", evenings, folder.c_str());
    return 0;
}
