// A month of the exchange's files in one (50 MB): how long it takes to read and how much
// memory the reading takes beyond the program's own, against the file's size.
//   build/bin/exchange_file_check [MEGABYTES]
#include "import/exchange_file.h"
#include "storage/regular_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace gallopex;

namespace {

// Peak resident set size of the process so far, which getrusage gives in kilobytes on Linux. Being
// a peak it never falls, so the reading's cost is the rise from before to after.
long peak_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    // A non-numeric argument gives 0 from atol, and then only the header row is written.
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 50;
    // The process id keeps runs at the same time from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("gallopex-exchange-" + std::to_string(::getpid()) + ".csv"))
                                 .string();
    {
        // The inner block closes the stream, so the whole file is on disk before its size is taken
        // and it is read.
        std::ofstream out(path, std::ios::binary);
        out << "EVENT_ID,MENU_HINT,EVENT_NAME,EVENT_DT,SELECTION_ID,SELECTION_NAME,WIN_LOSE,BSP,"
               "PPWAP,MORNINGWAP,PPMAX,PPMIN,IPMAX,IPMIN,MORNINGTRADEDVOL,PPTRADEDVOL,"
               "IPTRADEDVOL\r\n";
        // Rows are written until the stream reaches the size in decimal megabytes. Each twelve
        // rows share an event id and time, like one race, and the first row of each twelve is
        // marked as the winner.
        for (long row = 0; out.tellp() < megabytes * 1000 * 1000; ++row)
            out << 150000000 + row / 12 << ",Kempton " << 1 + row / 500 % 28 << "th Dec,1m Hcap,"
                << 1 + row / 500 % 28 << "-12-2026 " << 13 + row / 12 % 9 << ":" << 10 + row % 40
                << "," << 1000000 + row << ",Runner Number " << row << "," << (row % 12 == 0) << ","
                << 2 + row % 37 / 3.0 << ",4.1,4,4.5,3.9,6,1.01,1234.56,23456.78,3456.1\r\n";
    }
    const auto size = static_cast<double>(std::filesystem::file_size(path));
    // Taken after the file was written, so the writing's memory counts toward the baseline.
    const long before = peak_kib();
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    FileError error;
    const FileHandle file = open_regular_file(path, error);
    long rows = 0;
    // The callback only counts rows, so no row is kept and the rise in memory is the reader's own.
    const ExchangeReading reading =
        file ? read_exchange_file(file.get(), [&](const ExchangeRow&) { ++rows; }, {})
             : ExchangeReading{};
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu_seconds = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    const long after = peak_kib();
    // Removed before the outcome is checked, so a failed reading still leaves no file behind.
    std::filesystem::remove(path);
    if (!file || reading.refusal) {
        std::fprintf(stderr, "exchange_file_check: not read\n");
        return 1;
    }
    // The throughput is computed from processor time, not from the elapsed time.
    std::printf("Exchange file of %.1f MB, %ld rows: read in %.2f s (%.2f s of processor time, "
                "%.1f MB/s); peak memory %.1f MiB, %.1f MiB above the program's before the "
                "reading\n",
                size / 1e6, rows, seconds, cpu_seconds, size / 1e6 / cpu_seconds, after / 1024.0,
                (after - before) / 1024.0);
    return 0;
}
