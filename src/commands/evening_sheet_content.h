// What the evening sheet prints, from the open database and, when there is one, the book's
// forecast prices: the races in running order, each with its runners in rank order, the
// suggested bet in words and the warning of an unrated forecast favourite.
#pragma once

#include "import/runner_prices.h"
#include "model/model.h"
#include "printing/evening_sheet.h"

namespace gallopex {

// The forecast favourite is the runner with the lowest forecast price in the book, or,
// without forecast prices for the race, the runner 1st in the betting; runners sharing it
// are favourites together.
EveningSheet evening_sheet(const Model& model, const BookIndex* book = nullptr);

// "4 points win on Desert Orchid (1)", "2 points win on each of Mill House (1) and Kauto
// Star (2)", or "none: no runner is rated".
std::string suggested_bet_words(const Position& race, const PredictionList& ranking);

} // namespace gallopex
