// A title bar and a border drawn by the window itself, for the small windows whose title
// bar holds exactly the buttons they have: none on the wizards, the about window and the
// welcome window, a close button alone on the options window.
//
// Window managers put the buttons they choose on frames of their own, whatever a window
// asks for (openbox gives every dialog minimise, maximise and close), and a bare X server
// shows no title at all. These windows ask for no frame and draw their own: a caption bar
// with the window's title, dragged to move the window as a title bar is, and a thin border.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <optional>

class QToolButton;

namespace gallopex::ui {

// The bar at the top of the window: its title, dimmed while another window is active.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    // `closable`: a close button at the right end ("caption_close"), closing the window as
    // a title bar's close button does.
    CaptionBar(QWidget& window, bool closable);

    QString title() const;
    // The close button, or none.
    QToolButton* close_button() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* close_ = nullptr;
    // While the window is moved by hand (no window manager to move it): where the mouse
    // took the window, from its top left corner.
    std::optional<QPoint> grip_;
};

// Frames `window` (a dialog, not yet shown) with a caption bar and a border, and returns
// the body that takes the window's controls. The window is as large as the body, with the
// bar above it and the border round both: give the body a fixed size, or a layout.
QWidget* frame_with_caption(QWidget& window, bool closable);

} // namespace gallopex::ui
