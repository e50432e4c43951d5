// Any bytes as the exchange's file of starting prices: every row handed over is a whole
// row of a race with a price, in file order, and a refused file hands over nothing that
// counts.
#include "memory_file.h"

#include "import/exchange_file.h"

#include <cmath>

using namespace gallopex;
using namespace gallopex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Stream stream = read_stream(data, size);
    int rows = 0;
    int problems = 0;
    int last_line = 1;
    const ExchangeReading reading = read_exchange_file(
        stream.get(),
        [&](const ExchangeRow& row) {
            ++rows;
            expect(row.line > last_line);
            last_line = row.line;
            expect(!row.course.empty() && !row.horse_name.empty());
            expect(std::isfinite(row.odds) && row.odds > 1.0);
            expect(row.minutes >= 0 && row.minutes < 24 * 60);
            expect(row.date.month >= 1 && row.date.month <= 12 && row.date.day >= 1 &&
                   row.date.day <= 31);
            expect(row.win_lose >= -1 && row.win_lose <= 1);
        },
        [&](int line, const std::string& problem) {
            ++problems;
            expect(line > 1 && !problem.empty());
        });
    expect(reading.problem_rows == problems);
    expect(reading.refusal ? reading.rows == 0 : reading.rows == rows);
    // Every line of the file holds at most one row.
    expect(static_cast<size_t>(rows + problems + reading.place_rows) <= size);
    return 0;
}
