// The chance model over ten seasons: 846 full evenings (162 races of 20 rated runners each,
// 137,052 races) a few days apart over ten years. Fitting beta on every race and the
// month-by-month checks (a fit for each of the 120 months on all the months before it)
// against reading the saved evenings that hold those races, the floor any figure over
// them stands on. After the run the times are printed as multiples of the reading.
//
// The winners are drawn from the model itself (beta 1.2) and every runner has a starting
// price, so that the fits converge as on real seasons and the market's fits run as well.
#include "analysis/chance_checks.h"
#include "analysis/chance_model.h"
#include "commands/season_reading.h"
#include "full_database.h"
#include "import/season_chances.h"
#include "model/text.h"
#include "ratio_reporter.h"
#include "storage/database_file.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace gallopex;
using gallopex::bench::full_model;
using gallopex::bench::RatioReporter;

namespace {

constexpr int EVENINGS = 846;
constexpr int YEARS = 10;
constexpr double BETA = 1.2;

std::filesystem::path season_folder() {
    return std::filesystem::temp_directory_path() /
           ("gallopex-chance-bench-" + std::to_string(::getpid()));
}

struct Seasons {
    std::vector<std::string> files;
    std::vector<ChanceRace> races;
};

// Evening e falls on day e * (10 years) / 846 from 1 Jan 2015: three or four a month.
Date evening_date(int evening) {
    static constexpr int DAYS_IN_MONTH[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day = evening * (YEARS * 365) / EVENINGS;
    Date date{2015, 1, 1};
    while (day >= 365) {
        day -= 365;
        ++date.year;
    }
    while (day >= DAYS_IN_MONTH[date.month - 1]) {
        day -= DAYS_IN_MONTH[date.month - 1];
        ++date.month;
    }
    date.day = day + 1;
    return date;
}

// One evening: the full database with ratings from 41 to 381, winners drawn from the model
// and every runner priced; its races also as the chance model's records.
void make_evening(int evening, std::mt19937& random, Model& model, std::vector<ChanceRace>& races) {
    const Date date = evening_date(evening);
    const std::string created = datecreate_text(date);
    std::uniform_int_distribution<int> rating(41, 381);
    std::normal_distribution<double> market_noise(0, 0.5);
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        Position& position = model.list[p];
        position.entry.datecreate = created;
        if (position.entry.kind != EntryKind::Race)
            continue;
        std::vector<double> weights;
        for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot) {
            position.runners[slot].rating = static_cast<int16_t>(rating(random));
            weights.push_back(std::exp(BETA * position.runners[slot].rating / 100));
        }
        std::discrete_distribution<int> winner_of(weights.begin(), weights.end());
        const int16_t winner = static_cast<int16_t>(winner_of(random) + 1);
        for (int place = 1; place <= PLACES; ++place)
            position.actuals.place[place] =
                static_cast<int16_t>((winner + place - 2) % MAX_RUNNERS + 1);

        ChanceRace race;
        race.date = date;
        double book = 0;
        for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot) {
            ChanceRunner runner;
            runner.rating = position.runners[slot].rating;
            runner.won = slot == winner;
            runner.sp = std::exp(market_noise(random)) / weights[slot - 1];
            book += 1 / *runner.sp;
            race.runners.push_back(runner);
        }
        // Priced with a margin of 20 %, as bookmakers' SPs are.
        for (ChanceRunner& runner : race.runners)
            *runner.sp = std::max(1.01, *runner.sp * book / 1.2);
        races.push_back(std::move(race));
    }
}

// The evenings, written once.
const Seasons& seasons() {
    static const Seasons made = [] {
        Seasons seasons;
        std::filesystem::create_directories(season_folder());
        const std::unique_ptr<Model> model = full_model();
        std::mt19937 random(20150101);
        for (int evening = 0; evening < EVENINGS; ++evening) {
            make_evening(evening, random, *model, seasons.races);
            const std::string path =
                season_folder() / ("evening " + std::to_string(evening) + ".gxd");
            if (write_database_file(path, *model))
                std::abort();
            seasons.files.push_back(path);
        }
        return seasons;
    }();
    return made;
}

void BM_ReadTheEvenings(benchmark::State& state) {
    const Seasons& made = seasons();
    for (auto _ : state) {
        auto image = std::make_unique<DatabaseImage>();
        for (const std::string& file : made.files)
            if (read_database_file(file, *image).outcome != ReadOutcome::Loaded)
                state.SkipWithError("an evening did not load");
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_ReadTheEvenings)->Unit(benchmark::kMillisecond);

// The model command's own reading: the evenings through the season's reading into the
// money's races (without a book) and from them the chance model's.
void BM_ReadTheEveningsForTheModel(benchmark::State& state) {
    const Seasons& made = seasons();
    const BookIndex no_book;
    for (auto _ : state) {
        SeasonChances season(no_book);
        season.expect_databases(made.files.size());
        const SeasonRead read =
            read_databases(made.files, [&](const Model& model, const std::string&) {
                season.add_database(model);
            });
        if (read.read != EVENINGS)
            state.SkipWithError("an evening did not load");
        const std::vector<ChanceRace> races = season.chance_races();
        benchmark::DoNotOptimize(races.data());
    }
}
BENCHMARK(BM_ReadTheEveningsForTheModel)->Unit(benchmark::kMillisecond);

void BM_FitRatings(benchmark::State& state) {
    const Seasons& made = seasons();
    for (auto _ : state) {
        const RatingFit fit = fit_ratings(made.races);
        if (fit.status != FitStatus::Fitted)
            state.SkipWithError("no fit");
        benchmark::DoNotOptimize(fit.beta);
    }
}
BENCHMARK(BM_FitRatings)->Unit(benchmark::kMillisecond);

void BM_WalkForwardRatings(benchmark::State& state) {
    const Seasons& made = seasons();
    for (auto _ : state) {
        const WalkForward check = walk_forward_ratings(made.races);
        benchmark::DoNotOptimize(check.figures.log_loss);
    }
}
BENCHMARK(BM_WalkForwardRatings)->Unit(benchmark::kMillisecond);

// The goal: the fit and its checks together at most as long as reading the evenings.
void BM_FitAndWalkForward(benchmark::State& state) {
    const Seasons& made = seasons();
    for (auto _ : state) {
        const RatingChecks checks = check_ratings(made.races);
        if (checks.fit.status != FitStatus::Fitted)
            state.SkipWithError("no fit");
        benchmark::DoNotOptimize(checks.fit.beta);
        benchmark::DoNotOptimize(checks.walk_forward.figures.log_loss);
    }
}
BENCHMARK(BM_FitAndWalkForward)->Unit(benchmark::kMillisecond);

void BM_FitWithMarket(benchmark::State& state) {
    const Seasons& made = seasons();
    for (auto _ : state) {
        const MarketFit fit = fit_with_market(made.races);
        if (fit.status != FitStatus::Fitted)
            state.SkipWithError("no fit");
        benchmark::DoNotOptimize(fit.beta_market);
    }
}
BENCHMARK(BM_FitWithMarket)->Unit(benchmark::kMillisecond);

void BM_WalkForwardWithMarket(benchmark::State& state) {
    const Seasons& made = seasons();
    for (auto _ : state) {
        const WalkForward check = walk_forward_market(made.races);
        benchmark::DoNotOptimize(check.figures.log_loss);
    }
}
BENCHMARK(BM_WalkForwardWithMarket)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("%d evenings, %zu races\n", EVENINGS, seasons().races.size());
    RatioReporter reporter("BM_ReadTheEvenings", "reading the 846 evenings");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    std::filesystem::remove_all(season_folder());
    return 0;
}
