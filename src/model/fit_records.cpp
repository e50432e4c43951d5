/*
 * Maps each fit model to the name the book file stores and maps a name back to its model.
 */
#include "model/fit_records.h"

namespace gallopex {

std::string_view fit_model_name(FitModel model) {
    return model == FitModel::Ratings ? "ratings" : "market";
}

// The match is exact and case-sensitive, and any other name gives nothing.
std::optional<FitModel> fit_model_named(std::string_view name) {
    if (name == "ratings")
        return FitModel::Ratings;
    if (name == "market")
        return FitModel::Market;
    return std::nullopt;
}

} // namespace gallopex
