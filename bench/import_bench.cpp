// How long a race card takes to come in: a card that fills the whole list (180 entries,
// every race 20 runners) read, checked, rated and put into the database, beside reading
// the CSV alone. The ratio of the two is what the rules and the model cost over parsing.
#include "full_card.h"

#include "import/card_import.h"
#include "import/card_plan.h"

#include <benchmark/benchmark.h>

#include <memory>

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

} // namespace

BENCHMARK_MAIN();
