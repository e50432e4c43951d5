// What the window benchmarks share: the clock, one frame of 60 Hz, settling the event
// loop, and the table of times they print.
#pragma once

#include <QtGlobal>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace gallopex::bench {

using Clock = std::chrono::steady_clock;
constexpr double FRAME_MS = 16.0;

inline double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Deletes the windows that closed themselves.
void settle();

// One line of the table: an action and how long each of its repetitions took.
struct Figures {
    explicit Figures(std::string name) : action(std::move(name)) {}

    std::string action;
    std::vector<double> ms;
    std::vector<double> cpu_ms; // processor time of the same actions, when measured
    std::vector<double> pages;  // memory pages the same actions took from the system
};

// The processor time this process has used so far, in milliseconds.
double process_cpu_ms();

// The memory pages this process has taken from the system so far (its minor page faults):
// where a page costs tens of microseconds, they are a large part of an action's time.
long process_pages_taken();

// Times one action on the clock and in processor time: on a busy machine the time on the
// clock also counts the waiting for a core.
class Stopwatch {
public:
    void stop(Figures& figures) const {
        figures.ms.push_back(ms_since(start_));
        figures.cpu_ms.push_back(process_cpu_ms() - cpu_start_);
        figures.pages.push_back(static_cast<double>(process_pages_taken() - pages_start_));
    }

private:
    long pages_start_ = process_pages_taken();
    Clock::time_point start_ = Clock::now();
    double cpu_start_ = process_cpu_ms();
};

double median_of(std::vector<double> values);

// The table: times, first, median, 99th percentile, worst, and how many took longer than
// a frame; then the processor time and the memory pages taken of the actions that measured
// them.
void report(const std::vector<Figures>& all);

// The offscreen platform says, for every window shown, that it cannot raise it: such notes
// are dropped, the rest printed.
void quiet_platform_notes(QtMsgType type, const QMessageLogContext& context,
                          const QString& message);

} // namespace gallopex::bench
