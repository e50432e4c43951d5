// How long a race card takes to come in: a card that fills the whole list (180 entries,
// every race 20 runners) read, checked, rated and put into the database, beside reading
// the CSV alone. The ratio of the two is what the rules and the model cost over parsing.
//
//   import_bench [--write-card PATH] [--card PATH] [--keep-freed-memory] [benchmark options]
//     --write-card  writes the card to PATH and ends (for reading it with other tools)
//     --card        also times reading that file from the disk's cache and parsing it
//                   (read_card_file), as the import does, to set beside other CSV readers
//                   (bench/csv_against_python.sh)
//     --keep-freed-memory  has glibc keep the memory a read frees for the next read, as
//                   the program has it once its window is up (take_window_memory_early).
//                   By default glibc gives a table's few hundred KiB back to the system
//                   after each read and the next read takes them again, a page fault
//                   every 4 KiB: in a virtual machine those cost more than the reading.
#include "full_card.h"

#include "import/card_import.h"
#include "import/card_plan.h"
#include "storage/regular_file.h"

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

void parse_card(benchmark::State& state) {
    const std::string card = bench::full_card();
    for (auto _ : state) {
        CsvTable table = read_csv(card);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * card.size()));
}
BENCHMARK(parse_card)->Unit(benchmark::kMillisecond);

// Planning alone, on a card already parsed: the rules that the rows go through.
void plan_full_card(benchmark::State& state) {
    const CsvTable table = read_csv(bench::full_card());
    const auto model = std::make_unique<Model>();
    for (auto _ : state) {
        CardPlan plan = plan_card(table, {{2026, 12, 16}, free_entries(*model)});
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(plan_full_card)->Unit(benchmark::kMillisecond);

void import_full_card(benchmark::State& state) {
    const std::string card = bench::full_card();
    auto model = std::make_unique<Model>();
    for (auto _ : state) {
        state.PauseTiming();
        reset_model(*model);
        state.ResumeTiming();
        const CardPlan plan = plan_card(read_csv(card), {{2026, 12, 16}, free_entries(*model)});
        if (import_card(*model, plan) == 0 || model->state.next_free != MAX_ENTRIES + 1) {
            state.SkipWithError("the card did not fill the list");
            break;
        }
        benchmark::DoNotOptimize(model->list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * card.size()));
}
BENCHMARK(import_full_card)->Unit(benchmark::kMillisecond);

// A card file read and parsed, every row visited.
void read_card_file(benchmark::State& state, const std::string& path) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        if (read_regular_file(path, CARD_MAX_BYTES, text)) {
            state.SkipWithError("the card file cannot be read");
            break;
        }
        bytes = text.size();
        const CsvTable table = read_csv(std::move(text));
        std::size_t values = 0;
        for (const CsvRow& row : table.rows)
            values += row.values.size();
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Takes `name` out of the arguments; whether it was there.
bool take_flag(int& argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            for (int k = i; k + 1 <= argc; ++k)
                argv[k] = argv[k + 1];
            --argc;
            return true;
        }
    }
    return false;
}

// Takes `--name PATH` out of the arguments; empty when it is not there.
std::string take_option(int& argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            const std::string value = argv[i + 1];
            for (int k = i; k + 2 <= argc; ++k)
                argv[k] = argv[k + 2];
            argc -= 2;
            return value;
        }
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    const std::string write_to = take_option(argc, argv, "--write-card");
    if (!write_to.empty()) {
        std::ofstream out(write_to, std::ios::binary);
        out << bench::full_card();
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", write_to.c_str());
            return 1;
        }
        return 0;
    }
    if (take_flag(argc, argv, "--keep-freed-memory")) {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, 8 << 20);
        mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
    }
    const std::string card = take_option(argc, argv, "--card");
    if (!card.empty())
        benchmark::RegisterBenchmark("read_card_file", read_card_file, card)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
