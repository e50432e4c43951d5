/*
 * Builds the weight boxes: stones and pounds boxes with unit labels, and a hidden kilogram panel
 * placed over them. set_units chooses which boxes show and take input. The filling and emptying
 * methods touch only the boxes of the current units, and the readers pass the three texts with the
 * units to the model's weight_texts and weight_in_pounds. Enter moves from stones to pounds, Enter
 * in pounds or kilograms emits done, and typing in any box emits edited.
 */
#include "ui/common/weight_fields.h"

#include "qt_text/latin1.h"
#include "ui/common/field_box.h"
#include "ui/common/ui_fonts.h"

#include <QLabel>

#include <algorithm>

namespace gallopex::ui {

namespace {

// Two characters of stones by default; show_texts raises the limit when a weight needs more
// digits.
constexpr int STONES_LENGTH = 2;
constexpr int KILOGRAMS_WIDTH = 46;
// The unit after a box: one pixel clear of its right edge, level with its text.
constexpr QPoint UNIT_OFFSET(2, 3);

FieldBox* weight_box(const char* name, QWidget* parent, QRect rect) {
    auto* box = new FieldBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(sans_font(12, false));
    box->setGeometry(rect);
    return box;
}

QLabel* unit_after(QWidget* box, const QString& unit) {
    auto* label = new QLabel(unit, box->parentWidget());
    label->setFont(sans_font(12, false));
    label->adjustSize();
    // The label is the box's sibling, so the box's geometry is already in the label's parent
    // coordinates.
    label->move(box->geometry().topRight() + UNIT_OFFSET);
    return label;
}

} // namespace

WeightFields::WeightFields(QWidget* parent, const WeightFieldsLayout& layout) : QObject(parent) {
    stones_ = weight_box("tw_stones", parent, layout.stones);
    stones_->setMaxLength(STONES_LENGTH);
    stones_unit_ = unit_after(stones_, QStringLiteral(" st"));
    pounds_ = weight_box("tw_pounds", parent, layout.pounds);
    pounds_unit_ = unit_after(pounds_, QStringLiteral(" lb"));

    metricpic_ = new QWidget(parent);
    metricpic_->setObjectName(QStringLiteral("metricpic"));
    metricpic_->setGeometry(layout.metric_panel);
    metricpic_->setAutoFillBackground(true);
    if (!layout.metric_title.isEmpty()) {
        auto* title = new QLabel(layout.metric_title, metricpic_);
        title->setFont(sans_font(12, true));
        title->adjustSize();
        title->move(2, 5);
    }
    // The kilogram box goes inside the panel at the stones box's place, which is the stones offset
    // from the panel's corner. For example, stones at (100,40) and the panel at (90,30) put it at
    // (10,10).
    const QPoint inside = layout.stones.topLeft() - layout.metric_panel.topLeft();
    kilograms_ = weight_box("tw_kgs", metricpic_,
                            QRect(inside, QSize(KILOGRAMS_WIDTH, layout.stones.height())));
    // The kilogram unit label lives in the panel and hides with it, so it needs no field.
    unit_after(kilograms_, QStringLiteral(" kg"));
    metricpic_->hide();

    connect(stones_, &FieldBox::enter_pressed, pounds_, &FieldBox::select_and_focus);
    connect(pounds_, &FieldBox::enter_pressed, this, &WeightFields::done);
    connect(kilograms_, &FieldBox::enter_pressed, this, &WeightFields::done);
    for (FieldBox* box : {stones_, pounds_, kilograms_})
        connect(box, &QLineEdit::textEdited, this, &WeightFields::edited);
    for (FieldBox* box : {stones_, pounds_})
        connect(box, &FieldBox::focus_lost, this, &WeightFields::imperial_box_left);
}

void WeightFields::set_units(WeightUnits units) {
    units_ = units;
    const bool metric = units == WeightUnits::Kilograms;
    metricpic_->setVisible(metric);
    if (metric)
        metricpic_->raise();
    // The units of the covered boxes would show at the panel's edge.
    stones_unit_->setVisible(!metric);
    pounds_unit_->setVisible(!metric);
    kilograms_->setEnabled(metric);
    stones_->setEnabled(units == WeightUnits::StonesPounds);
    pounds_->setEnabled(!metric);
    // Only stones is emptied here; every other box keeps its text when the units change.
    if (units == WeightUnits::PoundsOnly)
        stones_->clear();
}

void WeightFields::show_weight(double pounds) {
    show_texts(weight_texts(units_, pounds));
}

void WeightFields::show_texts(const WeightTexts& texts) {
    switch (units_) {
    case WeightUnits::Kilograms:
        kilograms_->setText(to_qt(texts.kilograms));
        return;
    case WeightUnits::StonesPounds: {
        const QString stones = to_qt(texts.stones);
        // The limit never drops below two. A three-digit value such as 100 raises it to three, so
        // setText does not cut the text short.
        stones_->setMaxLength(std::max(STONES_LENGTH, int(stones.size())));
        stones_->setText(stones);
        break;
    }
    case WeightUnits::PoundsOnly:
        break;
    }
    pounds_->setText(to_qt(texts.pounds));
}

void WeightFields::clear() {
    // In kilograms only that box is emptied; otherwise both imperial boxes are emptied, whichever
    // of them is enabled.
    if (units_ == WeightUnits::Kilograms) {
        kilograms_->clear();
        return;
    }
    stones_->clear();
    pounds_->clear();
}

WeightTexts WeightFields::texts() const {
    // All three boxes are read whatever the units; pounds() hands the units over along with the
    // texts.
    return {from_qt(stones_->text()), from_qt(pounds_->text()), from_qt(kilograms_->text())};
}

double WeightFields::pounds() const {
    return weight_in_pounds(units_, texts());
}

FieldBox* WeightFields::box(EntryBox box) const {
    switch (box) {
    case EntryBox::Stones:
        return stones_;
    case EntryBox::Kilograms:
        return kilograms_;
    default:
        return pounds_;
    }
}

FieldBox* WeightFields::first_box() const {
    switch (units_) {
    case WeightUnits::Kilograms:
        return kilograms_;
    case WeightUnits::PoundsOnly:
        return pounds_;
    case WeightUnits::StonesPounds:
        break;
    }
    return stones_;
}

} // namespace gallopex::ui

#include "moc_weight_fields.cpp"
