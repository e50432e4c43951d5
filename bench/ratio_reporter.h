// A console reporter for Google Benchmark that ends its table with every benchmark's time
// as a multiple of one reference benchmark's, on both clocks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gallopex::bench {

// Collects each benchmark's time so that, after the usual table, every time can be shown
// as a multiple of a reference benchmark's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `reference` names the benchmark the others are compared with; `description` says
    // what it measures, for the heading.
    RatioReporter(std::string reference, std::string description)
        : reference_(std::move(reference)), description_(std::move(description)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the benchmark; without, its one run.
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration))
                continue;
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.str();
            if (median || !times_.count(name))
                times_[name] = {run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit};
        }
    }
    // Both clocks: on a busy machine the CPU time is the steadier comparison, while the
    // real time of a save includes waiting for the disk.
    void print_ratios() const {
        const auto plain = times_.find(reference_);
        if (plain == times_.end() || plain->second.real <= 0 || plain->second.cpu <= 0)
            return;
        std::printf("\nAs multiples of %s (real %.1f us, CPU %.1f us):\n", description_.c_str(),
                    plain->second.real * 1e6, plain->second.cpu * 1e6);
        for (const auto& [name, time] : times_)
            if (name != plain->first)
                std::printf("  %-26s real %9.1f us %7.1fx   CPU %9.1f us %7.1fx\n", name.c_str(),
                            time.real * 1e6, time.real / plain->second.real, time.cpu * 1e6,
                            time.cpu / plain->second.cpu);
    }

private:
    struct Times {
        double real = 0; // seconds per iteration
        double cpu = 0;
    };
    std::string reference_;
    std::string description_;
    std::map<std::string, Times> times_;
};

} // namespace gallopex::bench
