// Settling a bet the user recorded: void when its horse did not run or the race was void,
// otherwise settled once the race's result and the bet's price are both in.
#pragma once

#include "model/book_records.h"

#include <optional>

namespace gallopex {

// What is known of the bet's runner.
struct RunnerResult {
    bool result_in = false; // the race's winner is entered
    bool won = false;       // it is this runner
    std::optional<OutcomeCode> outcome;
    std::optional<double> sp;       // decimal
    std::optional<double> exchange; // decimal
};

enum class BetState {
    Open, // the result or the price is not in yet
    Void, // a non-runner or a void race: the stake comes back
    Won,
    Lost,
};

struct Settlement {
    BetState state = BetState::Open;
    double profit = 0;          // points: stake × (odds − 1) × (1 − commission), or −stake
    std::optional<double> odds; // the price it was settled at

    bool operator==(const Settlement&) const = default;
};

Settlement settle_bet(const BetTerms& terms, const RunnerResult& runner);

} // namespace gallopex
