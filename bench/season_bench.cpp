// The season figures over a year of full databases (365 files of 180 entries, every race
// with 20 rated runners and its result) against reading the same files alone, the floor
// that the figures stand on. After the run the times are printed as multiples of the
// reading alone.
#include "analysis/season_figures.h"
#include "commands/season_reading.h"
#include "full_database.h"
#include "ratio_reporter.h"
#include "storage/database_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace gallopex;
using gallopex::bench::full_model;
using gallopex::bench::RatioReporter;

namespace {

constexpr int DAYS = 365;

std::filesystem::path season_folder() {
    return std::filesystem::temp_directory_path() /
           ("gallopex-season-bench-" + std::to_string(::getpid()));
}

// The files, written once: the same full database under 365 names.
const std::vector<std::string>& season_files() {
    static const std::vector<std::string> files = [] {
        std::filesystem::create_directories(season_folder());
        const std::unique_ptr<Model> model = full_model();
        std::vector<std::string> paths;
        for (int day = 1; day <= DAYS; ++day) {
            const std::string path = (season_folder() / ("day " + std::to_string(day) + ".gxd"));
            if (write_database_file(path, *model))
                std::abort();
            paths.push_back(path);
        }
        return paths;
    }();
    return files;
}

void BM_ReadTheFilesAlone(benchmark::State& state) {
    const std::vector<std::string>& files = season_files();
    for (auto _ : state) {
        auto image = std::make_unique<DatabaseImage>();
        for (const std::string& file : files)
            if (read_database_file(file, *image).outcome != ReadOutcome::Loaded)
                state.SkipWithError("a database did not load");
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_ReadTheFilesAlone)->Unit(benchmark::kMillisecond);

void BM_SeasonFigures(benchmark::State& state) {
    const std::vector<std::string>& files = season_files();
    for (auto _ : state) {
        SeasonTally tally;
        const SeasonRead read = read_season(files, tally);
        if (read.read != DAYS)
            state.SkipWithError("a database did not load");
        const SeasonFigures figures = tally.figures();
        benchmark::DoNotOptimize(figures.counted);
    }
}
BENCHMARK(BM_SeasonFigures)->Unit(benchmark::kMillisecond);

// The figures' own part: the same 365 databases already in memory.
void BM_SeasonFiguresInMemory(benchmark::State& state) {
    const std::unique_ptr<Model> model = full_model();
    for (auto _ : state) {
        SeasonTally tally;
        for (int day = 1; day <= DAYS; ++day)
            tally.add_database(*model, "day.gxd");
        const SeasonFigures figures = tally.figures();
        benchmark::DoNotOptimize(figures.counted);
    }
}
BENCHMARK(BM_SeasonFiguresInMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("BM_ReadTheFilesAlone", "reading the 365 files alone");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    std::filesystem::remove_all(season_folder());
    return 0;
}
