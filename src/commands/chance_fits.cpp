/*
 * Stores a chance model's ratings fit and market fit in a book, each built by kept_fit from the
 * same races and fit time.
 */
#include "commands/chance_fits.h"

namespace gallopex {

std::optional<BookError> keep_chance_fits(Book& book, const ChanceFigures& figures,
                                          std::span<const ChanceRace> races,
                                          const SeasonChances& season,
                                          const std::string& fitted_at) {
    // The ratings fit is kept before the market fit, and the first error returns at once. A
    // failure on the market fit therefore leaves the new ratings fit in the book.
    for (const KeptFit& fit :
         {kept_fit(figures.ratings.fit, races, season.keyed_races(), fitted_at),
          kept_fit(figures.market, races, season.keyed_races(), fitted_at)})
        if (std::optional<BookError> error = book.keep_fit(fit))
            return error;
    return std::nullopt;
}

} // namespace gallopex
