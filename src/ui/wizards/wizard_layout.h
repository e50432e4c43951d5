// The layout both wizards share, so that they look alike: the picture strip on the left,
// the title, the meeting and a rule, then the step panel and a row of buttons.
#pragma once

namespace gallopex::ui::wizard_layout {

constexpr int STRIP_WIDTH = 110;
constexpr int STRIP_HEIGHT = 300;
constexpr int CONTENT_X = STRIP_WIDTH + 16;
constexpr int CONTENT_WIDTH = 392;
constexpr int WINDOW_WIDTH = CONTENT_X + CONTENT_WIDTH + 14;
constexpr int STEP_Y = 104;
constexpr int STEP_HEIGHT = 140;
constexpr int BUTTONS_Y = 264;
constexpr int BUTTON_WIDTH = 84;
constexpr int BUTTON_HEIGHT = 26;

// Inside a step panel: the instruction on top, then rows of the step number, a field
// label and the boxes.
constexpr int ROW1_Y = 48;
constexpr int ROW2_Y = 82;
constexpr int TITLE_X = 62;
constexpr int BOX_X = 196;
constexpr int BOX_HEIGHT = 22;

} // namespace gallopex::ui::wizard_layout
