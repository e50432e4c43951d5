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
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

double process_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long process_pages_taken() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
        const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        const auto over =
            std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > FRAME_MS; });
        std::printf("%-30s %7zu %7.2f ms %7.2f ms %7.2f ms %7.2f ms %11td\n",
                    figures.action.c_str(), sorted.size(), figures.ms.front(), median_of(sorted),
                    p99, sorted.back(), over);
    }
    bool heading = false;
    for (const Figures& figures : all) {
        if (figures.cpu_ms.empty())
            continue;
        if (!heading)
            std::printf("\nprocessor time\n");
        heading = true;
        std::printf("  %-28s first %7.2f ms, median %7.2f ms\n", figures.action.c_str(),
                    figures.cpu_ms.front(), median_of(figures.cpu_ms));
    }
    heading = false;
    for (const Figures& figures : all) {
        if (figures.pages.empty())
            continue;
        if (!heading)
            std::printf("\nmemory pages taken from the system\n");
        heading = true;
        std::printf("  %-28s first %7.0f, median %7.0f\n", figures.action.c_str(),
                    figures.pages.front(), median_of(figures.pages));
    }
}

void quiet_platform_notes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace gallopex::bench
