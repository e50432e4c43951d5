/*
 * Makes a window's Help button and an F1 shortcut on the window, and both open one help topic
 * through the platform.
 */
#include "ui/common/help_button.h"

#include "platform/platform.h"

#include <QPushButton>
#include <QShortcut>

namespace gallopex::ui {

QPushButton* make_help_button(QWidget& window, Platform& platform, int topic) {
    auto* button = new QPushButton(QStringLiteral("Help"), &window);
    button->setObjectName(QStringLiteral("helpbut"));
    button->setAutoDefault(false);
    button->setToolTip(QStringLiteral("How this window works (F1)"));
    // This holds `platform` by reference, so the platform must outlive the window. Both
    // connections use the button as their context, so they end when the button is deleted.
    auto show_topic = [&platform, topic] { platform.show_help_topic(topic); };
    QObject::connect(button, &QPushButton::clicked, button, show_topic);
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    QObject::connect(key, &QShortcut::activated, button, show_topic);
    return button;
}

} // namespace gallopex::ui
