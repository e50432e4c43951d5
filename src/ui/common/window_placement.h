// Placing the program's small fixed windows.
#pragma once

class QWidget;

namespace gallopex::ui {

// Moves `window` to the middle of the screen it belongs to (its parent's, when it has one).
void centre_on_screen(QWidget* window);

} // namespace gallopex::ui
