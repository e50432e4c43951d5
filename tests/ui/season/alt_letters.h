// The Alt letters of a window: each control's (&X in its text), each tab's, each labelled
// box's through its label, and each menu of the menu bar. A letter taken twice reaches
// only one of the two, or neither.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>

namespace gallopex::ui {

// The letter after a single "&" of `text`; none when there is none.
inline QChar alt_letter(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) { // "&&" is an ampersand
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// "f: &File, Choose &Folder..." for each letter that more than one text of `window` takes;
// empty when every letter is taken once. Child windows have letters of their own.
inline QStringList alt_letter_clashes(QMainWindow* window) {
    QMap<QChar, QStringList> texts;
    const auto add = [&](const QString& text) {
        if (const QChar letter = alt_letter(text); !letter.isNull())
            texts[letter] << text;
    };
    for (QAction* menu : window->menuBar()->actions())
        add(menu->text());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->window() == window)
            add(button->text());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->window() == window && label->buddy())
            add(label->text());
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        if (tabs->window() == window)
            for (int tab = 0; tab < tabs->count(); ++tab)
                add(tabs->tabText(tab));
    QStringList clashes;
    for (auto letter = texts.begin(); letter != texts.end(); ++letter)
        if (letter.value().size() > 1)
            clashes << QString(letter.key()) + QStringLiteral(": ") + letter.value().join(", ");
    return clashes;
}

} // namespace gallopex::ui
