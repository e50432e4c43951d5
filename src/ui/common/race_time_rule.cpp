/*
 * Rewrites a race-time box through the model's rule whenever its text contains a dot. The caret
 * goes to the end after a rewrite, or after every change in AlwaysToTheEnd mode.
 */
#include "ui/common/race_time_rule.h"

#include "model/entry_checks.h"
#include "qt_text/latin1.h"

#include <QLineEdit>

namespace gallopex::ui {

void follow_race_time_rule(QLineEdit* box, RaceTimeCaret caret) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box, caret](const QString& text) {
        const bool replaced = text.contains(QLatin1Char('.'));
        if (replaced) // comes back here, with nothing left to replace
            box->setText(to_qt(race_time_typed(from_qt(text))));
        if (replaced || caret == RaceTimeCaret::AlwaysToTheEnd)
            box->setCursorPosition(int(box->text().size()));
    });
}

} // namespace gallopex::ui
