// The welcome window `welcome`, shown on the first run before the tutorial starts. Its only
// control is the "OK" label, which closes it.
#pragma once

#include <QDialog>

namespace gallopex::ui {

class WelcomeWindow : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeWindow(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    // No keyboard shortcut closes the window: the user reads it and clicks "OK".
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace gallopex::ui
