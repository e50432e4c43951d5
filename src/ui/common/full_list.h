// The list holds at most 180 entries. Commands that add one (New Meeting, New Race, the
// add-race wizard's Finish) ask first, and a full list refuses with a message rather than
// pushing an entry off its end.
#pragma once

#include "model/model.h"
#include "platform/platform.h"

namespace gallopex::ui {

// When the list is full: shows the "Create Error" message and returns true.
bool refuse_if_list_full(const Model& model, Platform& platform);

} // namespace gallopex::ui
