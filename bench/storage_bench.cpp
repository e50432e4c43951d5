// Reading and writing a full database (180 entries, 20 named and rated runners in every
// race) beside the plain reading of the same bytes into memory, which is the floor any
// reader stands on. After the run the times are printed as multiples of the plain read.
#include "commands/file_commands.h"
#include "full_database.h"
#include "ratio_reporter.h"
#include "storage/database_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace gallopex;
using gallopex::bench::full_model;
using gallopex::bench::RatioReporter;

namespace {

const std::string& database_path() {
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("gallopex-bench-" + std::to_string(::getpid()) + ".gxd"))
                                     .string();
        if (write_database_file(file, *full_model()))
            std::abort();
        return file;
    }();
    return path;
}

void BM_PlainRead(benchmark::State& state) {
    const std::string& path = database_path();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::string bytes(std::filesystem::file_size(path), '\0');
        const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

void BM_ReadDatabase(benchmark::State& state) {
    const std::string& path = database_path();
    for (auto _ : state) {
        auto image = std::make_unique<DatabaseImage>();
        const DatabaseRead read = read_database_file(path, *image);
        if (read.outcome != ReadOutcome::Loaded)
            state.SkipWithError("the database did not load");
        benchmark::DoNotOptimize(image.get());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadDatabase)->Unit(benchmark::kMicrosecond);

// What every read starts from, and no reader can avoid: the image of 180 positions with
// their 3,600 runner slots, made empty and thrown away again.
void BM_EmptyImage(benchmark::State& state) {
    for (auto _ : state) {
        auto image = std::make_unique<DatabaseImage>();
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_EmptyImage)->Unit(benchmark::kMicrosecond);

// Open Database's whole model part: the read, and the database taking the model's place.
void BM_OpenDatabase(benchmark::State& state) {
    const std::string& path = database_path();
    auto model = std::make_unique<Model>();
    reset_model(*model);
    for (auto _ : state) {
        const OpenResult result = open_database_file(*model, path);
        if (!result.loaded)
            state.SkipWithError("the database did not open");
        benchmark::DoNotOptimize(model.get());
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMicrosecond);

// Save Database as the program does it: a temporary file, flushed to the disk, renamed.
void BM_WriteDatabase(benchmark::State& state) {
    const auto model = full_model();
    const std::string path = database_path() + ".out";
    for (auto _ : state)
        if (write_database_file(path, *model))
            state.SkipWithError("the database could not be written");
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteDatabase)->Unit(benchmark::kMicrosecond);

// The same save without waiting for the disk (no fsync of the file or its folder): the
// difference to BM_WriteDatabase is the disk's flush.
void BM_WriteDatabaseUnsynced(benchmark::State& state) {
    const auto model = full_model();
    const std::string path = database_path() + ".unsynced";
    const std::string temporary = path + ".new";
    for (auto _ : state) {
        std::FILE* file = std::fopen(temporary.c_str(), "wb");
        if (file == nullptr) {
            state.SkipWithError("no temporary file");
            break;
        }
        write_database(file, model->settings.metricset, model->list);
        if (std::fclose(file) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0)
            state.SkipWithError("the database could not be written");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteDatabaseUnsynced)->Unit(benchmark::kMicrosecond);

// The formatting alone: the same records into a stream that discards them.
void BM_FormatDatabase(benchmark::State& state) {
    const auto model = full_model();
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state)
        write_database(sink, model->settings.metricset, model->list);
    std::fclose(sink);
}
BENCHMARK(BM_FormatDatabase)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("BM_PlainRead", "the plain read of the same bytes");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    std::filesystem::remove(database_path());
    return 0;
}
