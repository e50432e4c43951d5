/*
 * Resets positions, runner slots and the whole model to the default values that the rest of the
 * program starts from.
 */
#include "model/model.h"

namespace gallopex {

WeightUnits weight_units(const Settings& settings) {
    // Metric wins: metricset 1 gives kilograms whatever poundsonly holds.
    if (settings.metricset == 1)
        return WeightUnits::Kilograms;
    return settings.poundsonly == 1 ? WeightUnits::PoundsOnly : WeightUnits::StonesPounds;
}

void clear_position(Position& position) {
    position = Position{};
}

void make_fresh_runner(Runner& runner, int16_t slot) {
    runner = Runner{};
    runner.horseno = slot;
    runner.name = NO_NAME;
}

void make_fresh_race(Position& position) {
    // Slot 0 is left as it is, and only slots 1..20 are numbered and named.
    for (int16_t slot = 1; slot <= MAX_RUNNERS; ++slot)
        make_fresh_runner(position.runners[slot], slot);
    position.actuals = ActualResults{};
}

void reset_model(Model& model) {
    for (Position& position : model.list)
        clear_position(position);
    model.prediction = PredictionList{};
    model.settings = Settings{};
    model.state = AppState{};
}

} // namespace gallopex
