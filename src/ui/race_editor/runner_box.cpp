/*
 * Builds a fixed-size frame that stacks three labels: a full-size picture, and in the white strip
 * below the drawing the horse number and a bordered, bold score. The labels let mouse events
 * through, so the frame receives every click. While accepting_ is true it re-emits left clicks,
 * left double-clicks and Delete or Backspace with its slot. Number and score live only in their
 * labels and the getters read them back; the frame itself keeps the picture name and the accepting
 * flag.
 */
#include "ui/race_editor/runner_box.h"

#include "ui/common/plain_text.h"

#include "ui/common/pictures.h"
#include "ui/common/ui_fonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace gallopex::ui {

namespace {

// The drawing fills the top of the picture down to its strip of turf; the labels share the
// white space below it.
constexpr QRect NUMBER_RECT(2, 48, RunnerBox::WIDTH - 4, 14);
// Inset by 9 pixels on each side, so 55 - 18 = 37 pixels wide; it leaves one blank row after the
// number's rows 48 to 61.
constexpr QRect SCORE_RECT(9, 63, RunnerBox::WIDTH - 18, 15);

} // namespace

RunnerBox::RunnerBox(int slot, QWidget* parent) : QFrame(parent), slot_(slot) {
    // The slot is part of each object name, so slot 3 gives "predictimg3", "predictno3" and
    // "predictresult3".
    setObjectName(QStringLiteral("predictimg%1").arg(slot));
    setFixedSize(WIDTH, HEIGHT);
    setFocusPolicy(Qt::ClickFocus);

    // Created first, so the two labels made after it are stacked above the picture and stay
    // visible.
    image_ = new QLabel(this);
    image_->setGeometry(0, 0, WIDTH, HEIGHT);

    predictno_ = new QLabel(this);
    predictno_->setObjectName(QStringLiteral("predictno%1").arg(slot));
    predictno_->setGeometry(NUMBER_RECT);
    predictno_->setAlignment(Qt::AlignCenter);
    predictno_->setFont(sans_font(11, false));

    predictresult_ = new QLabel(this);
    predictresult_->setObjectName(QStringLiteral("predictresult%1").arg(slot));
    predictresult_->setGeometry(SCORE_RECT);
    predictresult_->setAlignment(Qt::AlignCenter);
    predictresult_->setFont(sans_font(11, true));
    predictresult_->setFrameShape(QFrame::Box);
    // Without this the Window colour set by set_score would not be painted behind the text.
    predictresult_->setAutoFillBackground(true);

    // The box handles the mouse for all three parts.
    for (QLabel* label : {image_, predictno_, predictresult_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // picture_ starts empty, so OFF differs from it and the first picture is always loaded.
    set_picture(OFF);
}

void RunnerBox::set_picture(const QString& name) {
    // Skips reloading and rescaling the pixmap when the same picture is asked for again.
    if (name == picture_)
        return;
    picture_ = name;
    image_->setPixmap(picture(name, QSize(WIDTH, HEIGHT)));
}

void RunnerBox::set_number(const QString& text) {
    predictno_->setText(text);
}

QString RunnerBox::number_text() const {
    return predictno_->text();
}

// The text is forced black whatever the background, so the colour alone carries the meaning.
void RunnerBox::set_score(const QString& text, const QColor& background) {
    predictresult_->setText(text);
    QPalette colours = predictresult_->palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, Qt::black);
    predictresult_->setPalette(colours);
}

QString RunnerBox::score_text() const {
    return predictresult_->text();
}

QColor RunnerBox::score_background() const {
    return predictresult_->palette().color(QPalette::Window);
}

void RunnerBox::set_tip(const QString& text) {
    // The runner's name as typed, even one that looks like markup.
    for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(image_),
                          static_cast<QWidget*>(predictno_), static_cast<QWidget*>(predictresult_)})
        set_plain_tooltip(part, text);
}

void RunnerBox::mousePressEvent(QMouseEvent* event) {
    // Only the left button counts; other buttons reach the base class and emit nothing.
    QFrame::mousePressEvent(event);
    if (accepting_ && event->button() == Qt::LeftButton)
        emit clicked(slot_);
}

void RunnerBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    if (accepting_ && event->button() == Qt::LeftButton)
        emit double_clicked(slot_);
}

void RunnerBox::keyPressEvent(QKeyEvent* event) {
    // Delete and Backspace are accepted even while not accepting, so they never pass on to the
    // parent widget.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        event->accept();
        if (accepting_)
            emit delete_key_pressed(slot_);
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace gallopex::ui

#include "moc_runner_box.cpp"
