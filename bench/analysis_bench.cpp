// How long the analysis takes: rating one runner as the horse wizard finishes it,
// rebuilding the race editor's ranking of a full field, and the accuracy graph of a
// ten-race meeting.
#include "analysis/accuracy.h"
#include "analysis/prediction.h"
#include "analysis/rating.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace gallopex;

namespace {

// A meeting at position 1 and ten races of twenty rated runners with their winners.
std::unique_ptr<Model> full_meeting() {
    auto model = std::make_unique<Model>();
    reset_model(*model);
    at(*model, 1).entry.kind = EntryKind::Meeting;
    for (int n = 1; n <= 10; ++n) {
        Position& race = at(*model, 1 + n);
        race.entry.kind = EntryKind::Race;
        make_fresh_race(race);
        race.details.racetime = std::to_string(n) + ":30";
        race.details.tot_runners = MAX_RUNNERS;
        for (int16_t k = 1; k <= MAX_RUNNERS; ++k)
            race.runners[k].rating = static_cast<int16_t>(41 + (k * 37 + n * 11) % 340);
        race.actuals.place[1] = static_cast<int16_t>(1 + n % MAX_RUNNERS);
    }
    model->state.next_free = 12;
    return model;
}

void BM_RateRunner(benchmark::State& state) {
    for (auto _ : state) {
        HorseFinish finish;
        finish.form[1] = "3";
        finish.form[2] = "0";
        finish.form[3] = "F";
        finish.form[4] = "5";
        finish.form[5] = "2";
        finish.entries = complete_form(finish.form);
        finish.age = "7";
        finish.top_weight = "150";
        finish.weight = 137;
        finish.betting = "2";
        finish.runners = "16";
        finish.horse_number = "9";
        Runner runner;
        benchmark::DoNotOptimize(finish_runner(runner, finish));
    }
}
BENCHMARK(BM_RateRunner);

void BM_RebuildRanking20(benchmark::State& state) {
    auto model = full_meeting();
    RankingPanel panel;
    for (auto _ : state) {
        pmenu_rebuild(*model, panel, 2);
        benchmark::DoNotOptimize(model->prediction);
        benchmark::DoNotOptimize(panel);
    }
}
BENCHMARK(BM_RebuildRanking20);

void BM_MeetingAccuracy10(benchmark::State& state) {
    auto model = full_meeting();
    for (auto _ : state)
        benchmark::DoNotOptimize(update_graph(*model, 1, 10, 1));
}
BENCHMARK(BM_MeetingAccuracy10);

} // namespace

BENCHMARK_MAIN();
