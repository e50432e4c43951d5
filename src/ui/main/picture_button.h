// A button drawn entirely from pictures: a normal face, a pressed face shown while the
// mouse button is held down on it, and an unavailable face while it is disabled. It has no
// caption of its own; the words are part of the faces. A disabled button takes no clicks
// and no presses.
#pragma once

#include <QAbstractButton>
#include <QString>

namespace gallopex::ui {

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    // Picture names as in assets/pictures; `unavailable` may be empty for a button that is
    // never disabled.
    PictureButton(QString normal, QString pressed, QString unavailable, QSize size,
                  QWidget* parent = nullptr);

    // The picture name of the face shown now (for tests and tools).
    QString face() const;

    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString normal_;
    QString pressed_;
    QString unavailable_;
    QSize size_;
};

} // namespace gallopex::ui
