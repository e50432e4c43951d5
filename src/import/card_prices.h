// The card's odds kept in the book as forecast prices: a card prints them to rank the
// betting, and the user wants them beside the starting prices later.
#pragma once

#include "import/card_plan.h"
#include "model/book_records.h"

#include <string>
#include <vector>

namespace gallopex {

// A forecast price for every runner that `plan` brings in whose odds read as a price
// (price_text.h), keyed as the runner will be in the database and named as it is stored
// there; the file and line are the card's.
std::vector<PriceRecord> card_forecast_prices(const CardPlan& plan, const std::string& source_file);

} // namespace gallopex
