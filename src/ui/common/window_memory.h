// Memory for windows, taken from the system before a window needs it. Where taking a page
// costs tens of microseconds (a virtual machine), a window's first opening spent more on
// taking the pages of its image and controls than on drawing them; later openings, which
// reuse what the earlier ones freed, spent nothing.
#pragma once

#include <cstddef>

namespace gallopex::ui {

// Has the allocator keep what windows free and serve window-sized images from the same
// heap, then takes `bytes` from the system and gives them back to the heap, where the next
// windows find them.
void take_window_memory_early(std::size_t bytes);

} // namespace gallopex::ui
