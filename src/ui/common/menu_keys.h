// The shortcut keys of a window's menus act whatever control has the keyboard, as the
// menus promise: Ctrl+C closes the race editor while the race time box has the focus, and
// Ctrl+A amends the selected horse, rather than copying or selecting the box's text.
//
// A text box claims the standard editing keys (Ctrl+C, Ctrl+A, Ctrl+X, Ctrl+V...) before
// a window's shortcuts are looked at. For the keys that an enabled item of the window's
// menu bar holds, that claim is turned down; every other key, and every key of a menu item
// that is switched off, still reaches the box as usual.
#pragma once

class QMainWindow;

namespace gallopex::ui {

// For as long as `window` lives.
void let_menu_keys_win(QMainWindow& window);

} // namespace gallopex::ui
