/*
 * Draws a fixed-size panel of ten list rows, each built from four labels placed by row_y, plus a
 * hidden name field and a hidden pointer picture. The main window fills rows through show_meeting,
 * show_race, set_connector and clear_row. set_icon records the picture name on each icon label as
 * a "picture" property, which shows_race and the icon queries read back. The panel filters the
 * labels' mouse events and turns left clicks into row signals that carry the row number. Wheel
 * events go on to a scroll bar set from outside.
 */
#include "ui/main/entries_panel.h"

#include "ui/common/lazy_picture_label.h"
#include "ui/common/pictures.h"
#include "ui/common/ui_fonts.h"
#include "ui/main/name_field.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace gallopex::ui {

namespace {

constexpr int ICON_SIZE = 17;
constexpr int ROW_HEIGHT = 17;
constexpr int MEETING_X = 31;
constexpr int MEETING_WIDTH = 378;
constexpr int RACE_X = 48;
constexpr int RACE_WIDTH = 361;
constexpr int DATE_X = 408;
constexpr int DATE_WIDTH = 161;
constexpr int FIELD_X = 31;
constexpr int FIELD_WIDTH = 193;
constexpr int FIELD_HEIGHT = 21;
const QString TOOLTIP = QStringLiteral("Database Entries Window");

} // namespace

EntriesPanel::EntriesPanel(QWidget* parent)
    : QFrame(parent), editfield_(new NameField(this)),
      starthere2_(new LazyPictureLabel(QStringLiteral("starthere2"), this)),
      regular_(list_font(false)), bold_(list_font(true)) {
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(WIDTH, HEIGHT);
    setToolTip(TOOLTIP);
    setFocusPolicy(Qt::ClickFocus);

    // Rows are numbered from 1, so rows_[0] is never built. Row r sits at y 8 + 16 (r - 1), which
    // puts row 10 at y 152.
    for (int r = 1; r <= VISIBLE_ROWS; ++r) {
        Row& row = rows_[r];
        const int y = row_y(r);
        row.meetimg = new QLabel(this);
        row.meetimg->setObjectName(QStringLiteral("meetimg%1").arg(r));
        row.meetimg->setGeometry(8, y, ICON_SIZE, ICON_SIZE);
        row.raceimg = new QLabel(this);
        row.raceimg->setObjectName(QStringLiteral("raceimg%1").arg(r));
        row.raceimg->setGeometry(24, y, ICON_SIZE, ICON_SIZE);
        row.mrlabel = new QLabel(this);
        row.mrlabel->setObjectName(QStringLiteral("mrlabel%1").arg(r));
        row.mrlabel->setGeometry(MEETING_X, y, MEETING_WIDTH, ROW_HEIGHT);
        row.mrlabel->setIndent(3);
        row.datemade = new QLabel(this);
        row.datemade->setObjectName(QStringLiteral("datemade%1").arg(r));
        row.datemade->setGeometry(DATE_X, y, DATE_WIDTH, ROW_HEIGHT);
        row.datemade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.datemade->setIndent(4);
        row.datemade->setFont(regular_);
        // A meeting named "<i>Ascot</i>" shows just so.
        row.mrlabel->setTextFormat(Qt::PlainText);
        row.datemade->setTextFormat(Qt::PlainText);
        // The "row" property is how eventFilter maps a click on any of the four labels to its row.
        // The empty "picture" property makes the icon queries return "" before any icon is set.
        for (QLabel* label : {row.meetimg, row.raceimg, row.mrlabel, row.datemade}) {
            label->setToolTip(TOOLTIP);
            label->setProperty("row", r);
            label->setProperty("picture", QString());
            label->installEventFilter(this);
        }
        // Every row starts in the plain colours, with its text in the palette's button text
        // colour.
        paint_labels(r, false);
    }

    editfield_->setObjectName(QStringLiteral("editfield"));
    editfield_->setFont(bold_);
    // The field starts over row 1, 2 pixels above the caption. Callers move it to the row being
    // named or edited.
    editfield_->setGeometry(FIELD_X, field_y(1), FIELD_WIDTH, FIELD_HEIGHT);
    editfield_->hide();

    starthere2_->setObjectName(QStringLiteral("starthere2"));
    const QSize bubble = picture_size(QStringLiteral("starthere2"));
    // The pointer sits just right of the name field: x = 31 + 193 + 2 = 226.
    starthere2_->setGeometry(FIELD_X + FIELD_WIDTH + 2, 0, bubble.width(), bubble.height());
    starthere2_->hide();
}

void EntriesPanel::set_icon(QLabel* label, const QString& name) {
    // The name is stored even when it is empty, so the queries read back "" for a cleared icon.
    label->setProperty("picture", name);
    if (name.isEmpty())
        label->clear();
    else
        label->setPixmap(picture(name, QSize(ICON_SIZE, ICON_SIZE), devicePixelRatioF()));
}

void EntriesPanel::show_meeting(int row, const QString& caption, const QString& date) {
    Row& r = rows_[row];
    set_icon(r.meetimg, QStringLiteral("meetimage"));
    set_icon(r.raceimg, QString());
    r.mrlabel->setFont(bold_);
    // One caption label serves both layouts, so each call sets its geometry again. A meeting spans
    // x 31 with width 378 and a race x 48 with width 361; both end at x 409, just past where the
    // date starts at 408.
    r.mrlabel->setGeometry(MEETING_X, row_y(row), MEETING_WIDTH, ROW_HEIGHT);
    r.mrlabel->setText(caption);
    r.datemade->setText(date);
}

void EntriesPanel::show_race(int row, const QString& caption, const QString& date) {
    Row& r = rows_[row];
    // A race row starts with the corner connector; set_connector can change it to the tee
    // afterwards.
    set_icon(r.meetimg, QStringLiteral("divider"));
    set_icon(r.raceimg, QStringLiteral("raceimage"));
    r.mrlabel->setFont(regular_);
    r.mrlabel->setGeometry(RACE_X, row_y(row), RACE_WIDTH, ROW_HEIGHT);
    r.mrlabel->setText(caption);
    r.datemade->setText(date);
}

void EntriesPanel::set_connector(int row, const QString& name) {
    set_icon(rows_[row].meetimg, name);
}

void EntriesPanel::clear_row(int row) {
    Row& r = rows_[row];
    set_icon(r.meetimg, QString());
    set_icon(r.raceimg, QString());
    r.mrlabel->clear();
    r.datemade->clear();
    // Clearing also drops the highlight, so an emptied row does not keep the selection colours.
    set_highlight(row, false);
}

bool EntriesPanel::shows_race(int row) const {
    return rows_[row].raceimg->property("picture").toString() == QStringLiteral("raceimage");
}

QString EntriesPanel::icon_picture(int row) const {
    return rows_[row].meetimg->property("picture").toString();
}

QString EntriesPanel::race_icon_picture(int row) const {
    return rows_[row].raceimg->property("picture").toString();
}

void EntriesPanel::set_highlight(int row, bool highlighted) {
    rows_[row].highlighted = highlighted;
    paint_labels(row, highlighted);
}

// Highlighting fills both the caption and the date with the active highlight colours. Plain rows
// only set the text colour and turn off background filling, so the panel's picture shows through
// them.
void EntriesPanel::paint_labels(int row, bool highlighted) {
    const QPalette system = palette();
    for (QLabel* label : {rows_[row].mrlabel, rows_[row].datemade}) {
        QPalette colours = label->palette();
        if (highlighted) {
            colours.setColor(QPalette::Window, system.color(QPalette::Active, QPalette::Highlight));
            colours.setColor(QPalette::WindowText,
                             system.color(QPalette::Active, QPalette::HighlightedText));
        } else {
            colours.setColor(QPalette::WindowText, system.color(QPalette::ButtonText));
        }
        label->setPalette(colours);
        label->setAutoFillBackground(highlighted);
    }
}

void EntriesPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The solid fill shows wherever the background picture leaves the panel uncovered. The border
    // is a 1-pixel frame in the Mid colour, pulled in by one pixel so its right and bottom edges
    // fall inside the panel.
    painter.fillRect(rect(), QColor(0xf7, 0xf4, 0xea));
    painter.drawPixmap(0, 0,
                       picture(QStringLiteral("panel_background"), size(), devicePixelRatioF()));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFrame::paintEvent(event);
}

void EntriesPanel::keyPressEvent(QKeyEvent* event) {
    // Delete and Backspace are consumed and become a signal; every other key goes to QFrame.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit delete_key_pressed();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void EntriesPanel::wheelEvent(QWheelEvent* event) {
    // The wheel goes to the scroll bar only when one is set and enabled. Otherwise the event is
    // ignored and passes up to the parent.
    if (wheel_target_ && wheel_target_->isEnabled())
        QCoreApplication::sendEvent(wheel_target_, event);
    else
        event->ignore();
}

bool EntriesPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only the row labels carry a "row" property; other watched objects pass straight to QFrame.
    // Left presses and double clicks are consumed. A double click arrives after its first press,
    // so row_clicked is emitted before row_double_clicked.
    const QVariant row = watched->property("row");
    if (row.isValid()) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            emit row_clicked(row.toInt());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            emit row_double_clicked(row.toInt());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace gallopex::ui

#include "moc_entries_panel.cpp"
