// Any text as a price, an outcome code, a race time, a horse's or meeting's name, and the
// exchange's meeting and event time: each rule takes it or says no, and what it takes is
// within its range.
#include "memory_file.h"

#include "import/exchange_file.h"
#include "model/horse_names.h"
#include "import/price_text.h"
#include "model/runner_key.h"

#include <cmath>
#include <string_view>

using namespace gallopex;
using namespace gallopex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const PriceNotation notation : {PriceNotation::Fractional, PriceNotation::Decimal}) {
        const std::optional<double> odds = decimal_odds(text, notation);
        expect(!odds || (std::isfinite(*odds) && *odds > 1.0));
        if (!odds)
            expect(!price_problem(text, notation).empty());
    }
    if (const std::optional<OutcomeCode> code = outcome_code(text))
        expect(outcome_code_named(outcome_code_text(*code)) == code);
    if (const std::optional<int> minutes = race_minutes(text))
        expect(*minutes >= 0 && *minutes < 24 * 60 && clock_text(*minutes).size() == 5);
    for (const char c : horse_name_key(text))
        expect((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    expect(horse_name_key(horse_name_key(text)) == horse_name_key(text));
    for (const char c : meeting_key(text))
        expect(c != ' ' && c != '\t');
    expect(exchange_course(text).size() <= size);
    if (const std::optional<ExchangeTime> time = exchange_time(text))
        expect(time->minutes >= 0 && time->minutes < 24 * 60);
    return 0;
}
