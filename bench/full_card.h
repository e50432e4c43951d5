// A race card that fills the whole list: 9 meetings of 19 races (180 entries), every race
// with 20 runners and all their figures, as CSV text.
#pragma once

#include <string>

namespace gallopex::bench {

std::string full_card();

} // namespace gallopex::bench
