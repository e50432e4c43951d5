// The title bar of the windows that draw their own (ui/common/caption_frame.h): no frame
// asked of a window manager, the window's title on the bar, and exactly the buttons given.
#pragma once

#include "ui/common/caption_frame.h"

#include <QAbstractButton>
#include <QLayout>
#include <QTest>

namespace gallopex::ui {

// Checks `window`'s title bar: `closable` for a close button alone, otherwise none.
inline void expect_own_caption(QWidget& window, bool closable) {
    QCOMPARE(window.windowType(), Qt::Dialog); // owned by its parent: no task-bar entry
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    auto* bar = window.findChild<CaptionBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->title(), window.windowTitle());
    QCOMPARE(bar->findChildren<QAbstractButton*>().size(), closable ? 1 : 0);
    QCOMPARE(bar->close_button() != nullptr, closable);
    // Fixed in size, as its layout makes it when the window is shown.
    window.layout()->activate();
    QCOMPARE(window.minimumSize(), window.maximumSize());
}

} // namespace gallopex::ui
