// Placing the program's small fixed windows.
#pragma once

class QWidget;

namespace gallopex::ui {

// Moves `window` to the middle of the screen it belongs to (its parent's, when it has one).
void centre_on_screen(QWidget* window);

// A fixed-size dialog frame with a title and no title-bar buttons (or only a close button
// when `closable`), no minimise or maximise button.
void set_fixed_dialog_frame(QWidget* window, bool closable);

} // namespace gallopex::ui
