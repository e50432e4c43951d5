/*
 * Scores a runner from its newspaper data as a whole number. complete_form fills out a partly
 * typed form in place before rating. Each factor function turns one input into a Grade.
 * rate_runner counts grades per letter in a GradeTally, looks each count up in that letter's
 * points table, adds the form bonus and subtracts the outsider penalty. The stored-form helpers
 * convert between box texts and the runner's 16-bit figures, and finish_runner writes the wizard's
 * data and the rating into a Runner.
 */
#include "analysis/rating.h"

#include "model/text.h"

#include <cmath>

namespace gallopex {

namespace {

// NaN and infinities are not whole, so number_grade rejects them.
bool is_whole(double value) {
    return std::isfinite(value) && std::floor(value) == value;
}

// The best of the values: the smallest non-zero one, or 0 when all are 0 (for values of
// 0 and above; negative values fall out as the walk below makes them).
double best_value(const FormBoxes& boxes, int last) {
    // v starts at box 1; while v is 0 the next larger value replaces it, and afterwards only
    // smaller non-zero values do. For values 0, 3, 1, 0: v goes 0, 3, 1, and the last 0 is
    // skipped, giving 1.
    double v = value_of(boxes[1]);
    for (int k = 2; k <= last; ++k) {
        const double x = value_of(boxes[k]);
        if (x > v && v == 0)
            v = x;
        if (x < v && v != 0 && x != 0)
            v = x;
    }
    return v;
}

// The worst of the values: 0 as soon as one reads 0 (a fall, a refusal), otherwise the
// largest.
double worst_value(const FormBoxes& boxes, int last) {
    // Once v is 0, the `v != 0` test keeps it there. For 2, 5, 0, 3: v goes 2, 5, 0, then stays 0.
    double v = value_of(boxes[1]);
    for (int k = 2; k <= last; ++k) {
        const double x = value_of(boxes[k]);
        if (x == 0)
            v = 0;
        if (x > v && v != 0)
            v = x;
    }
    return v;
}

struct GradeTally {
    // Indexed by the Grade's underlying value (A is 0 through F is 5); add skips None so that -1
    // is never used as an index.
    std::array<int, 6> count{}; // per grade A..F

    void add(Grade grade) {
        if (grade != Grade::None)
            ++count[static_cast<size_t>(grade)];
    }
};

} // namespace

int16_t complete_form(FormBoxes& boxes) {
    // D is turned into "1" before counting, so a D box counts as filled.
    for (int k = 1; k <= FORM_FIGURES; ++k) {
        if (boxes[k] == "D" || boxes[k] == "d")
            boxes[k] = "1";
    }
    int16_t filled = 0;
    for (int k = 1; k <= FORM_FIGURES; ++k) {
        if (!boxes[k].empty())
            ++filled;
    }
    // filled counts non-empty boxes anywhere among the six, but the cases copy from boxes 1..n.
    // Boxes "3", "1" give 3 1 3 1 3 1. A count of 0 or 6 leaves the boxes as they are.
    switch (filled) {
    case 1:
        for (int k = 2; k <= FORM_FIGURES; ++k)
            boxes[k] = boxes[1];
        break;
    case 2:
        boxes[3] = boxes[1];
        boxes[5] = boxes[1];
        boxes[4] = boxes[2];
        boxes[6] = boxes[2];
        break;
    case 3:
        boxes[4] = boxes[1];
        boxes[5] = boxes[2];
        boxes[6] = boxes[3];
        break;
    case 4: {
        const double best = best_value(boxes, 4);
        const double worst = worst_value(boxes, 4);
        boxes[5] = num_text(best);
        boxes[6] = num_text(worst);
        break;
    }
    case 5:
        boxes[6] = num_text(worst_value(boxes, 5));
        break;
    default:
        break;
    }
    return filled;
}

// Exact comparisons: a fractional age such as 2.5, or an age below 2, gets no grade.
Grade age_grade(double age) {
    if (age == 2 || age == 3 || age == 4 || age == 5)
        return Grade::B;
    if (age == 6 || age == 7 || age == 8)
        return Grade::A;
    if (age >= 9)
        return Grade::C;
    return Grade::None;
}

Grade form_grade(std::string_view text) {
    if (text == "1" || text == "2")
        return Grade::A;
    if (text == "3" || text == "4")
        return Grade::B;
    // Only one-character texts reach D, so "10", "0" and letters all fall through to E.
    if (text.size() == 1 && text[0] >= '5' && text[0] <= '9')
        return Grade::D;
    return Grade::E;
}

Grade weight_grade(double top_weight, double weight) {
    // With top weight 140 and weight 133.5, d = 6.5 rounds to 6 (half to even), giving D. A
    // negative d, meaning more than the top weight, gets None.
    const double d = round_half_even(top_weight - weight);
    if (d == 0)
        return Grade::F;
    if (d >= 1 && d <= 3)
        return Grade::E;
    if (d >= 4 && d <= 6)
        return Grade::D;
    if (d >= 7 && d <= 9)
        return Grade::C;
    if (d >= 10 && d <= 12)
        return Grade::B;
    if (d >= 13)
        return Grade::A;
    return Grade::None;
}

// Values between the bands, such as 1.5, get None.
Grade betting_grade(double betting) {
    if (betting == 1)
        return Grade::A;
    if (betting == 2)
        return Grade::B;
    if (betting == 3)
        return Grade::C;
    if (betting == 4)
        return Grade::D;
    if (betting == 5)
        return Grade::E;
    if (betting >= 6)
        return Grade::F;
    return Grade::None;
}

Grade number_grade(double horse_number, double runners) {
    if (!is_whole(runners) || !is_whole(horse_number) || runners < 2 || runners > 20)
        return Grade::None;
    // The field splits into four quarters of 2, 3, 4 or 5 numbers: C, D, E, F.
    const int quarter = runners <= 8 ? 2 : runners <= 12 ? 3 : runners <= 16 ? 4 : 5;
    const int number = static_cast<int>(horse_number);
    if (number < 1 || number > 4 * quarter)
        return Grade::None;
    return static_cast<Grade>(static_cast<int>(Grade::C) + (number - 1) / quarter);
}

int16_t form_bonus(const FormBoxes& form, int16_t entries) {
    if (entries != FORM_FIGURES)
        return 0;
    int wins = 0;
    for (int k = 1; k <= entries; ++k) {
        if (value_of(form[k]) == 1)
            ++wins;
    }
    // Six wins take only the larger bonus; the places bonus is not added on top.
    if (wins == entries)
        return SIX_WINS_BONUS;
    int placed = 0;
    for (int k = 1; k <= entries; ++k) {
        const double value = value_of(form[k]);
        if (value == 1)
            ++placed;
        if (value == 2)
            ++placed;
    }
    return placed == entries ? SIX_PLACES_BONUS : 0;
}

int16_t betting_penalty(double betting) {
    // A betting position of 7 or more (anything above 6) takes the penalty; 6 itself does not.
    return betting > 6 ? OUTSIDER_PENALTY : 0;
}

int16_t rate_runner(double age, const FormBoxes& form, int16_t entries, double top_weight,
                    double weight, double betting, double runners, double horse_number) {
    GradeTally tally;
    tally.add(age_grade(age));
    for (int k = 1; k <= FORM_FIGURES; ++k)
        tally.add(form_grade(form[k]));
    tally.add(weight_grade(top_weight, weight));
    tally.add(betting_grade(betting));
    tally.add(number_grade(horse_number, runners));

    // The factors can award no more than A 9, B 9, C 4, D 9, E 9, F 3 grades; every
    // table covers its letter's maximum.
    const int score = form_bonus(form, entries) + wheelA[tally.count[0]] + wheelB[tally.count[1]] +
                      wheelC[tally.count[2]] + wheelD[tally.count[3]] + wheelE[tally.count[4]] +
                      wheelF[tally.count[5]] - betting_penalty(betting);
    // The sum is narrowed to 16 bits unchecked.
    return static_cast<int16_t>(score);
}

int16_t stored_form_figure(std::string_view text) {
    const double value = value_of(text);
    // 0 is stored as -1 so that 0 stays free to mean "never entered"; a value to_int16 gives
    // nothing for is stored as 0 and reads back as never entered.
    if (value == 0)
        return -1;
    return to_int16(value).value_or(0);
}

std::string form_box_text(int16_t figure) {
    if (figure == 0)
        return "";
    if (figure == -1)
        return "0";
    return num_text(figure);
}

// Non-empty figures are joined with single spaces, and never-entered boxes are skipped rather than
// left as gaps.
std::string form_figures_text(const Runner& runner) {
    std::string text;
    for (int k = 1; k <= FORM_FIGURES; ++k) {
        const std::string figure = form_box_text(runner.form[k]);
        if (figure.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += figure;
    }
    return text;
}

FormBoxes form_boxes_of(const Runner& runner) {
    FormBoxes boxes;
    for (int k = 1; k <= FORM_FIGURES; ++k)
        boxes[k] = form_box_text(runner.form[k]);
    return boxes;
}

int16_t finish_runner(Runner& runner, const HorseFinish& finish) {
    for (int k = 1; k <= FORM_FIGURES; ++k)
        runner.form[k] = stored_form_figure(finish.form[k]);
    runner.weight = finish.weight;
    runner.betting_pos = to_int16(value_of(finish.betting)).value_or(0);
    runner.age = to_int16(value_of(finish.age)).value_or(0);
    // The rating is computed from the finish's texts, not from the stored figures, and is written
    // after them.
    runner.rating =
        rate_runner(value_of(finish.age), finish.form, finish.entries, value_of(finish.top_weight),
                    finish.weight, value_of(finish.betting), value_of(finish.runners),
                    value_of(finish.horse_number));
    return runner.rating;
}

} // namespace gallopex
