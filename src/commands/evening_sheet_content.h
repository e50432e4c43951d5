// What the evening sheet prints, from the open database and, when there is one, the book's
// forecast prices: the races in running order, each with its runners in rank order, the
// suggested bet in words, the warning of an unrated forecast favourite, and the runners
// that are value at their forecast price by the kept fit.
#pragma once

#include "commands/fair_prices.h"
#include "import/runner_prices.h"
#include "model/model.h"
#include "printing/evening_sheet.h"

namespace gallopex {

// The forecast favourite is the runner with the lowest forecast price in the book, or,
// without forecast prices for the race, the runner 1st in the betting; runners sharing it
// are favourites together. With `fair` (the book's fit and settings), a runner is marked
// as value at its forecast price by the fit's chance and the user's threshold, and the key
// says so, or why no runner can be marked.
EveningSheet evening_sheet(const Model& model, const BookIndex* book = nullptr,
                           const FairPriceSetup* fair = nullptr);

// "Desert Orchid (1)", or "horse 1" for a runner without a name.
std::string horse_words(const Position& race, int16_t horse);

// "4 points win on Desert Orchid (1)", "2 points win on each of Mill House (1) and Kauto
// Star (2)", or "none: no runner is rated".
std::string suggested_bet_words(const Position& race, const PredictionList& ranking);

} // namespace gallopex
