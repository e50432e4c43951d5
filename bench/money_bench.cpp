// The money figures over ten seasons: 850 full databases (137,700 races of 20 runners) and
// a book of 1,377,000 prices (SP and exchange price for the five top-rated runners of every
// race), against the season figures over the same files without the book, both read as
// gallopex-cli season reads them. After the run the times are printed as multiples of the
// season figures'.
//
// The files and the book are written once, into a scratch folder removed at the end; the
// first run takes a minute or two for that.
#include "analysis/money_figures.h"
#include "analysis/season_figures.h"
#include "book/book.h"
#include "commands/book_reading.h"
#include "commands/season_reading.h"
#include "full_database.h"
#include "import/season_money.h"
#include "model/runner_key.h"
#include "ratio_reporter.h"
#include "storage/database_file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace gallopex;
using gallopex::bench::full_model;
using gallopex::bench::RatioReporter;

namespace {

constexpr int EVENINGS = 850;

std::filesystem::path bench_folder() {
    return std::filesystem::temp_directory_path() /
           ("gallopex-money-bench-" + std::to_string(::getpid()));
}

// Evening `n`: the full database on its own day, its winners spread over the ranks.
std::unique_ptr<Model> evening(int n) {
    std::unique_ptr<Model> model = full_model();
    const Date day{2017 + n / 85, 1 + n % 85 / 8, 1 + n % 85 % 8 * 3};
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        Position& position = model->list[p];
        position.entry.datecreate = datecreate_text(day);
        if (position.entry.kind == EntryKind::Race)
            position.actuals.place[1] = static_cast<int16_t>(MAX_RUNNERS - (p + n) % 8);
    }
    return model;
}

// SP and exchange price of the five top-rated runners (horses 16 to 20) of every race.
BookWrite evening_prices(const Model& model) {
    BookWrite write;
    for (int16_t p = 1; p <= MAX_ENTRIES; ++p) {
        const std::optional<RaceKey> key = race_key(model, p);
        if (!key)
            continue;
        for (int16_t horse = 16; horse <= MAX_RUNNERS; ++horse) {
            const std::string& name = model.list[p].runners[horse].name;
            const double odds = 2.0 + (p * horse) % 23 / 2.0;
            for (const PriceKind kind : {PriceKind::Sp, PriceKind::Exchange})
                write.prices.push_back(PriceRecord{RunnerKey{*key, horse}, "Meeting", name, kind,
                                                   odds, "price", SourceLine{"sheet.csv", p}});
        }
    }
    return write;
}

struct Season {
    std::vector<std::string> files;
    std::string folder;
    std::size_t prices = 0;
};

const Season& season() {
    static const Season season = [] {
        Season made;
        made.folder = bench_folder().string();
        std::filesystem::create_directories(made.folder);
        const BookOpening opening = open_book(made.folder);
        if (!opening.book)
            std::abort();
        for (int n = 0; n < EVENINGS; ++n) {
            const std::unique_ptr<Model> model = evening(n);
            const std::string path = made.folder + "/evening " + std::to_string(n) + ".gxd";
            if (write_database_file(path, *model))
                std::abort();
            made.files.push_back(path);
            const BookWrite prices = evening_prices(*model);
            made.prices += prices.prices.size();
            if (opening.book->write(prices).error)
                std::abort();
        }
        return made;
    }();
    return season;
}

// The book as the season command reads it.
void read_book(const std::string& folder, BookContents& contents) {
    const BookOpening opening = open_book(folder, {BookAccess::ReadOnly, false});
    if (!opening.book || read_book_contents(*opening.book, contents))
        std::abort();
}

// The season figures as they are read today: every file, no book.
void BM_SeasonFigures(benchmark::State& state) {
    const Season& files = season();
    for (auto _ : state) {
        SeasonTally tally;
        if (read_season(files.files, tally).read != EVENINGS)
            state.SkipWithError("a database did not load");
        benchmark::DoNotOptimize(tally.figures().counted);
    }
}
BENCHMARK(BM_SeasonFigures)->Unit(benchmark::kMillisecond);

// The season figures and their races with the book's prices, every file read once for
// both, as gallopex-cli season does with --book; the book read beforehand.
void season_with_money(const Season& files, SeasonTally& tally, SeasonMoney& money,
                       benchmark::State& state) {
    money.expect_databases(files.files.size());
    const SeasonRead read =
        read_databases(files.files, [&](const Model& model, const std::string& source) {
            tally.add_database(model, source);
            money.add_database(model);
        });
    if (read.read != EVENINGS || !money.refused().empty())
        state.SkipWithError("a database did not load, or a price was refused");
}

// The whole: the book read, the files read once for both, the season and money figures.
void BM_SeasonAndMoneyFigures(benchmark::State& state) {
    const Season& files = season();
    for (auto _ : state) {
        BookContents contents;
        read_book(files.folder, contents);
        SeasonTally tally;
        SeasonMoney money(contents.index);
        season_with_money(files, tally, money, state);
        benchmark::DoNotOptimize(tally.figures().counted);
        benchmark::DoNotOptimize(money.figures({contents.commission}).races);
    }
}
BENCHMARK(BM_SeasonAndMoneyFigures)->Unit(benchmark::kMillisecond);

// Its parts: the book read ...
void BM_BookRead(benchmark::State& state) {
    const Season& files = season();
    for (auto _ : state) {
        BookContents contents;
        read_book(files.folder, contents);
        benchmark::DoNotOptimize(&contents);
    }
    state.counters["prices"] = static_cast<double>(files.prices);
}
BENCHMARK(BM_BookRead)->Unit(benchmark::kMillisecond);

// ... the files read for the season figures and for the money races, the races joined to
// the book's prices with the names checked (over BM_SeasonFigures: the joining) ...
void BM_SeasonFiguresAndMoneyRaces(benchmark::State& state) {
    const Season& files = season();
    BookContents contents;
    read_book(files.folder, contents);
    for (auto _ : state) {
        SeasonTally tally;
        SeasonMoney money(contents.index);
        season_with_money(files, tally, money, state);
        benchmark::DoNotOptimize(tally.figures().counted);
        benchmark::DoNotOptimize(money.races().data());
    }
}
BENCHMARK(BM_SeasonFiguresAndMoneyRaces)->Unit(benchmark::kMillisecond);

// ... and the money figures themselves over the 137,700 races.
void BM_MoneyFiguresAlone(benchmark::State& state) {
    const Season& files = season();
    BookContents contents;
    read_book(files.folder, contents);
    SeasonTally tally;
    SeasonMoney money(contents.index);
    season_with_money(files, tally, money, state);
    for (auto _ : state)
        benchmark::DoNotOptimize(money.figures({contents.commission}).races);
    state.counters["races"] = static_cast<double>(money.races().size());
}
BENCHMARK(BM_MoneyFiguresAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("BM_SeasonFigures", "the season figures without the book");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    std::filesystem::remove_all(bench_folder());
    return 0;
}
