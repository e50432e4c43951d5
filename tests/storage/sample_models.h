// Models the storage tests write and compare.
#pragma once

#include "model/model.h"

#include <memory>

namespace gallopex::testing {

// Stones and pounds; the meeting Ascot and below it its selected race at 2:30 with 12
// runners and a top weight of 140 lb, both created on 5 Jan, 2003, no horses entered.
std::unique_ptr<Model> example_model();

// A database that uses every kind of field: metric, meetings and races with entered and
// rated runners, decimal and negative numbers, finishing places, and names with bytes
// above 127. `entries` positions are used (meetings every fifth position).
std::unique_ptr<Model> varied_model(int entries);

} // namespace gallopex::testing
