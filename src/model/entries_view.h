// What the list operations tell the entries window. With no window (the command-line
// companion, the tests) the calls go to `no_entries_view()` and do nothing.
#pragma once

#include <cstdint>

namespace gallopex {

class EntriesView {
public:
    virtual ~EntriesView() = default;

    // Draw the ten rows from `top_row`.
    virtual void menu_redraw() {}
    // The scroll bar's range; `enabled` false disables it and leaves the range alone.
    virtual void set_scroll_range(bool enabled, int16_t minimum, int16_t maximum) {
        (void)enabled, (void)minimum, (void)maximum;
    }
    virtual void set_scroll_value(int16_t value) { (void)value; }
    // Every row's labels back to the plain look (the selection flags are cleared apart).
    virtual void drop_row_highlights() {}
};

EntriesView& no_entries_view();

} // namespace gallopex
