/*
 * Converts each enum kept in the book's records to the text the book file stores, and text back to
 * the enum. One constant table per enum pairs values with texts, and two linear-search templates
 * serve all of them. The name functions search by value and the `_named` functions by exact text.
 * A failed lookup gives an empty view or nullopt. voids_bets reads no table.
 */
#include "model/book_records.h"

#include <array>
#include <utility>

namespace gallopex {

namespace {

// Returns the first value whose text equals `name` exactly, with case counting: "SP" finds no
// price kind, because the table holds "sp".
template <typename Value, std::size_t N>
std::optional<Value> named(const std::array<std::pair<Value, std::string_view>, N>& names,
                           std::string_view name) {
    for (const auto& [value, text] : names) {
        if (text == name)
            return value;
    }
    return std::nullopt;
}

// Reverse lookup that gives the text paired with `value`, or an empty view for a value the table
// lacks. The texts are string literals, so the returned views stay valid for the whole run.
template <typename Value, std::size_t N>
std::string_view name_of(const std::array<std::pair<Value, std::string_view>, N>& names,
                         Value value) {
    for (const auto& [known, text] : names) {
        if (known == value)
            return text;
    }
    return {};
}

// Within each table every text appears once, so a text lookup has only one possible match.
constexpr std::array<std::pair<PriceKind, std::string_view>, 4> PRICE_KINDS = {{
    {PriceKind::Forecast, "forecast"},
    {PriceKind::Sp, "sp"},
    {PriceKind::Exchange, "exchange"},
    {PriceKind::Taken, "taken"},
}};

constexpr std::array<std::pair<OutcomeCode, std::string_view>, 10> OUTCOME_CODES = {{
    {OutcomeCode::NonRunner, "NR"},
    {OutcomeCode::PulledUp, "PU"},
    {OutcomeCode::Fell, "F"},
    {OutcomeCode::UnseatedRider, "UR"},
    {OutcomeCode::BroughtDown, "BD"},
    {OutcomeCode::RanOut, "RO"},
    {OutcomeCode::SlippedUp, "SU"},
    {OutcomeCode::CarriedOut, "CO"},
    {OutcomeCode::Disqualified, "DSQ"},
    {OutcomeCode::Void, "VOID"},
}};

constexpr std::array<std::pair<BetPrice, std::string_view>, 3> BET_PRICES = {{
    {BetPrice::Taken, "taken"},
    {BetPrice::Sp, "sp"},
    {BetPrice::Exchange, "exchange"},
}};

constexpr std::array<std::pair<BetOrigin, std::string_view>, 2> BET_ORIGINS = {{
    {BetOrigin::Suggested, "suggested"},
    {BetOrigin::Own, "own"},
}};

} // namespace

std::string_view price_kind_name(PriceKind kind) {
    return name_of(PRICE_KINDS, kind);
}

std::optional<PriceKind> price_kind_named(std::string_view name) {
    return named(PRICE_KINDS, name);
}

std::string_view outcome_code_text(OutcomeCode code) {
    return name_of(OUTCOME_CODES, code);
}

std::optional<OutcomeCode> outcome_code_named(std::string_view text) {
    return named(OUTCOME_CODES, text);
}

bool voids_bets(OutcomeCode code) {
    return code == OutcomeCode::NonRunner || code == OutcomeCode::Void;
}

std::string_view bet_price_name(BetPrice price) {
    return name_of(BET_PRICES, price);
}

std::optional<BetPrice> bet_price_named(std::string_view name) {
    return named(BET_PRICES, name);
}

std::string_view bet_origin_name(BetOrigin origin) {
    return name_of(BET_ORIGINS, origin);
}

std::optional<BetOrigin> bet_origin_named(std::string_view name) {
    return named(BET_ORIGINS, name);
}

} // namespace gallopex
