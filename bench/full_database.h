// A full database for the file benchmarks and checks: all 180 positions used (a meeting
// every tenth position, races between), every race with 20 named and rated runners and
// its first four places.
#pragma once

#include "model/model.h"

#include <memory>

namespace gallopex::bench {

std::unique_ptr<Model> full_model();

} // namespace gallopex::bench
