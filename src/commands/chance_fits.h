// Keeping the chance model's fits in the book, as gallopex-cli model and the model's window
// both keep them: the ratings' fit and the fit with the market, each with the races it
// stood on and when it was made.
#pragma once

#include "analysis/chance_figures.h"
#include "book/book.h"
#include "import/season_chances.h"

#include <optional>
#include <span>
#include <string>

namespace gallopex {

// Both fits of `figures`, worked out on `races` (season.chance_races()), replace the book's,
// made at `fitted_at` ("2026-12-16T22:05:31Z"). Each fit is one transaction: on an error
// the book keeps the fit it had of that model.
std::optional<BookError> keep_chance_fits(Book& book, const ChanceFigures& figures,
                                          std::span<const ChanceRace> races,
                                          const SeasonChances& season,
                                          const std::string& fitted_at);

} // namespace gallopex
