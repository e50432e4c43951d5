// Texts the user typed (a meeting or horse name such as "<i>Ascot</i>") show as typed,
// never as markup: the program's labels and tool tips take plain text.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

namespace gallopex::ui {

// A label of plain text in `font`, sized to its text.
QLabel* plain_label(const QString& text, QWidget* parent, const QFont& font);

// A tool tip that shows `text` as it is, even where it looks like markup.
void set_plain_tooltip(QWidget* widget, const QString& text);

} // namespace gallopex::ui
