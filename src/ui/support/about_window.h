// The about window `aboutfrm`: the program's name, version and credits, with a link to its
// web page and a "Close" button.
#pragma once

#include "platform/platform.h"

#include <QDialog>

namespace gallopex::ui {

inline constexpr const char* WEB_ADDRESS = "https://gallopex.example.org/";

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(Platform& platform, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Platform& platform_;
};

} // namespace gallopex::ui
