// The boxes in which a weight is typed, in the user's units: `tw_stones` " st" and
// `tw_pounds` " lb" side by side, and the panel `metricpic` with `tw_kgs` " kg" that lies
// over them for kilograms. The add-race wizard (top weight), the horse wizard (weight
// carried) and the race editor (top weight) all type weights here; what the boxes hold is
// read and checked by the core (model/entry_checks.h).
#pragma once

#include "model/entry_checks.h"

#include <QObject>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace gallopex::ui {

class FieldBox;

// Where the boxes lie in their parent. The kilogram box takes the stones box's place.
struct WeightFieldsLayout {
    QRect stones;
    QRect pounds;
    QRect metric_panel;   // covers the stones and pounds boxes
    QString metric_title; // shown in the panel before the kilogram box; may be empty
};

class WeightFields : public QObject {
    Q_OBJECT
public:
    WeightFields(QWidget* parent, const WeightFieldsLayout& layout);

    // The boxes of `units` on (the kilogram panel shown for kilograms), the others off; in
    // pounds only the stones box is empty.
    void set_units(WeightUnits units);
    WeightUnits units() const { return units_; }

    // The boxes show a weight held in pounds, or the given texts. A stones box shows all
    // of its stones, even the third digit of 100 st.
    void show_weight(double pounds);
    void show_texts(const WeightTexts& texts);
    // The boxes of the units emptied.
    void clear();

    WeightTexts texts() const;
    // The weight the boxes give, in pounds.
    double pounds() const;

    FieldBox* box(EntryBox box) const;
    FieldBox* stones() const { return stones_; }
    FieldBox* kilograms() const { return kilograms_; }
    // The box a user types the weight into first: stones, or pounds, or kilograms.
    FieldBox* first_box() const;

signals:
    // Enter in the pounds or the kilogram box: the weight is typed.
    void done();
    // The user typed in one of the boxes.
    void edited();
    // The user left the stones or the pounds box for another control.
    void imperial_box_left();

private:
    WeightUnits units_ = WeightUnits::StonesPounds;
    FieldBox* stones_;
    FieldBox* pounds_;
    FieldBox* kilograms_;
    QLabel* stones_unit_;
    QLabel* pounds_unit_;
    QWidget* metricpic_;
};

} // namespace gallopex::ui
