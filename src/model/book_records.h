// What the book keeps about the runners of saved evenings: their prices, the outcomes the
// database's places cannot say (a non-runner, a faller, a void race) and the bets placed
// on them. Plain records, shared by the book file, the imports that fill it and the money
// figures that read it.
#pragma once

#include "model/runner_key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gallopex {

// Where a price comes from: a card's forecast, the starting price, the exchange's
// starting price, or the price a bet was taken at.
enum class PriceKind { Forecast, Sp, Exchange, Taken };

// "forecast", "sp", "exchange", "taken": the names the book file stores.
std::string_view price_kind_name(PriceKind kind);
std::optional<PriceKind> price_kind_named(std::string_view name);

// What happened to a runner that did not simply run: a non-runner and a void race return
// the stakes; every other code is a runner that ran and lost.
enum class OutcomeCode : uint8_t {
    NonRunner,     // NR
    PulledUp,      // PU
    Fell,          // F
    UnseatedRider, // UR
    BroughtDown,   // BD
    RanOut,        // RO
    SlippedUp,     // SU
    CarriedOut,    // CO
    Disqualified,  // DSQ
    Void,          // VOID
};

// "NR", "PU", ..., "VOID": the codes results sheets print and the book file stores.
std::string_view outcome_code_text(OutcomeCode code);
// The code written exactly so (the book's own text); results sheets go through the
// import's more lenient reading.
std::optional<OutcomeCode> outcome_code_named(std::string_view text);

// A non-runner's and a void race's bets are void: the stake comes back.
bool voids_bets(OutcomeCode code);

// The file and line a record was read from; line 0 for one typed in the program.
struct SourceLine {
    std::string file;
    int line = 0;

    bool operator==(const SourceLine&) const = default;
};

// Decimal odds include the stake: 11/4 is 3.75, evens 2.0. Always above 1.
struct PriceRecord {
    RunnerKey key;
    std::string meeting_name; // as the database writes it, for people reading the book
    std::string horse_name;   // as the source gave it: checked against the runner's
    PriceKind kind = PriceKind::Sp;
    double odds = 0;
    std::string text; // as given: "11/4F", "Evs", "4.2"
    SourceLine source;

    bool operator==(const PriceRecord&) const = default;
};

struct OutcomeRecord {
    RunnerKey key;
    std::string meeting_name;
    std::string horse_name;
    OutcomeCode code = OutcomeCode::NonRunner;
    SourceLine source;

    bool operator==(const OutcomeRecord&) const = default;
};

// The price a bet is settled at.
enum class BetPrice { Taken, Sp, Exchange };
// "taken", "sp", "exchange".
std::string_view bet_price_name(BetPrice price);
std::optional<BetPrice> bet_price_named(std::string_view name);

enum class BetOrigin { Suggested, Own };
// "suggested", "own".
std::string_view bet_origin_name(BetOrigin origin);
std::optional<BetOrigin> bet_origin_named(std::string_view name);

// The terms a bet is settled on. A win returns stake × (odds − 1) × (1 − commission); a
// loss costs the stake.
struct BetTerms {
    double stake = 1; // points, above 0
    BetPrice at = BetPrice::Sp;
    std::optional<double> taken_odds; // decimal, for a bet at a taken price
    double commission = 0;            // a fraction of the winnings: 0.05 is 5 %

    bool operator==(const BetTerms&) const = default;
};

struct BetRecord {
    int64_t id = 0; // given by the book; 0 for a bet not yet kept
    RunnerKey key;
    std::string meeting_name;
    std::string horse_name;
    BetTerms terms;
    std::string taken_text; // the taken price as typed: "11/4"
    BetOrigin origin = BetOrigin::Own;
    std::string note;

    bool operator==(const BetRecord&) const = default;
};

} // namespace gallopex
