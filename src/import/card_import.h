// Putting a planned card into the database, as the user would through the windows: each
// meeting appended as New Meeting appends one and then named, each race inserted under
// it and the meeting's races sorted by time as the add-race wizard's Finish does, each
// runner stored as the horse wizard's Finish stores it, the places as the race editor's
// selectors store them. The list operations get a view that draws nothing; the window
// that asked redraws afterwards.
#pragma once

#include "import/card_plan.h"
#include "model/model.h"

#include <cstdint>

namespace gallopex {

// Adds what `plan` holds when it can be imported and the list has room for it; returns
// the position of the first meeting added, now the selected entry, or 0 when nothing was
// added (the model is then unchanged).
int16_t import_card(Model& model, const CardPlan& plan);

} // namespace gallopex
