// A newspaper's 2.30 is the program's 2:30: a race-time box turns every "." into ":" as
// the user types (model/entry_checks.h has the rule).
#pragma once

class QLineEdit;

namespace gallopex::ui {

enum class RaceTimeCaret {
    AlwaysToTheEnd,     // the add-race wizard: every change puts the caret at the end
    ToTheEndWhenChanged // the race editor: only a replacement moves it
};

void follow_race_time_rule(QLineEdit* box, RaceTimeCaret caret);

} // namespace gallopex::ui
