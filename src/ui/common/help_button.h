// A window's Help button and its key, F1: both open the window's page of the help file.
#pragma once

class QPushButton;
class QWidget;

namespace gallopex {
class Platform;
}

namespace gallopex::ui {

// The button ("helpbut") is a child of `window`, for the window to place; F1 acts wherever
// the keyboard is in the window. F1 is the button's key: it takes no Alt letter, which the
// window's own controls keep.
QPushButton* make_help_button(QWidget& window, Platform& platform, int topic);

} // namespace gallopex::ui
