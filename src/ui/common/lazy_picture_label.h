// A label showing one of the program's pictures at the label's size, drawn the first time
// the label is shown. For pictures that most starts never show (the tutorial's speech
// bubbles): drawing their text is a good part of what the main window costs to build.
#pragma once

#include <QLabel>
#include <QString>

namespace gallopex::ui {

class LazyPictureLabel : public QLabel {
public:
    LazyPictureLabel(QString picture_name, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString picture_name_;
};

} // namespace gallopex::ui
