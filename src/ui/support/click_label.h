// A label that acts as a button: it shows a hand pointer and reports a click (a press and
// a release of the left button over it).
#pragma once

#include <QLabel>

namespace gallopex::ui {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace gallopex::ui
