/*
 * Gives the window benchmarks their shared pieces: event-loop settling, process-wide readings of
 * processor time and page faults, and the printed table. A Stopwatch takes the two readings when
 * built and again in stop(), appending the differences to a Figures row. report() prints one table
 * line per row, then two sections built by report_firsts from the cpu_ms and pages vectors that
 * Stopwatch fills.
 */
#include "window_timing.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

namespace gallopex::bench {

void settle() {
    // Each pass handles pending events and then the deferred deletions they posted, so work posted
    // by one pass is done in the next.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

double process_cpu_ms() {
    timespec now{};
    // Counts every thread of this process, user and system; for example 2 s and 500000000 ns give
    // 2500 ms.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long process_pages_taken() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // A running total, so only the difference between two readings means anything.
    return usage.ru_minflt;
}

double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Four values {1, 3, 5, 7} give (3 + 5) / 2 = 4.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

namespace {

// A section of the first and the median of one more measure, for the actions that took it.
void report_firsts(const std::vector<Figures>& all, const char* heading,
                   std::vector<double> Figures::*measure, int decimals, const char* unit) {
    bool headed = false;
    for (const Figures& figures : all) {
        const std::vector<double>& values = figures.*measure;
        if (values.empty())
            continue;
        // The heading is printed once, before the first action with values; with none, the whole
        // section is left out.
        if (!headed)
            std::printf("\n%s\n", heading);
        headed = true;
        std::printf("  %-28s first %7.*f%s, median %7.*f%s\n", figures.action.c_str(), decimals,
                    values.front(), unit, decimals, median_of(values), unit);
    }
}

} // namespace

void report(const std::vector<Figures>& all) {
    std::printf("%-30s %7s %10s %10s %10s %10s %11s\n", "action", "times", "first", "median", "p99",
                "worst", "over 16 ms");
    for (const Figures& figures : all) {
        if (figures.ms.empty()) {
            std::printf("%-30s %7d\n", figures.action.c_str(), 0);
            continue;
        }
        std::vector<double> sorted = figures.ms;
        std::sort(sorted.begin(), sorted.end());
        // With 50 times the index is 49, the worst; with 200 it is 198.
        const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        const auto over =
            std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > FRAME_MS; });
        // "first" is the first repetition in running order, taken from the unsorted vector.
        std::printf("%-30s %7zu %7.2f ms %7.2f ms %7.2f ms %7.2f ms %11td\n",
                    figures.action.c_str(), sorted.size(), figures.ms.front(), median_of(sorted),
                    p99, sorted.back(), over);
    }
    report_firsts(all, "processor time", &Figures::cpu_ms, 2, " ms");
    report_firsts(all, "memory pages taken from the system", &Figures::pages, 0, "");
}

void quiet_platform_notes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    // A fatal message still ends the process after it is printed.
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace gallopex::bench
