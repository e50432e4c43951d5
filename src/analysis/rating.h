// The runner rating: the newspaper data of one runner turned into a whole-number score.
//
// Five factors are judged (age, the six form results, weight below the top weight,
// position in the betting, horse number against the field); each judgement awards one
// grade from A (best) to F (worst). The score adds, for each letter, the points its
// count of grades earns in that letter's table, then a bonus for six straight wins (75)
// or six straight first-or-second places (35), less 40 for a runner further back than
// sixth in the betting. Whatever the horse wizard accepts scores 41..381.
#pragma once

#include "model/model.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gallopex {

// The six form boxes, 1..6 left to right (element 0 unused), as texts of at most two
// characters the way the newspaper prints them: "1", "0", "F", "P", "-", "10", ...
using FormBoxes = std::array<std::string, FORM_FIGURES + 1>;

// Points per count of grades of one letter, indexed by the count from 0. Used exactly as
// they stand, dips included.
using PointsTable = std::array<int16_t, 11>;
inline constexpr PointsTable wheelA = {0, 54, 65, 90, 95, 132, 137, 161, 167, 177, 183};
inline constexpr PointsTable wheelB = {0, 45, 70, 91, 88, 92, 93, 134, 150, 155, 173};
inline constexpr PointsTable wheelC = {0, 31, 34, 49, 55};
inline constexpr PointsTable wheelD = {0, 41, 43, 39, 31, 37, 43, 48, 52, 55};
inline constexpr PointsTable wheelE = {0, 32, 27, 13, 17, 20, 23, 25, 28, 33};
inline constexpr PointsTable wheelF = {0, 23, 25, 31};

inline constexpr int16_t SIX_WINS_BONUS = 75;
inline constexpr int16_t SIX_PLACES_BONUS = 35;
inline constexpr int16_t OUTSIDER_PENALTY = 40;

// Completes the form the user typed, in place, when the form step is confirmed (with box 1
// filled): a "D" or "d" becomes "1"; then by the number n of filled boxes, counted over
// all six but copied as if they were boxes 1..n: one result fills every box, two and
// three repeat as a pattern, four add their best and worst value, five add their worst.
// Returns n, the number of boxes that were filled before the completion.
int16_t complete_form(FormBoxes& boxes);

// --- The factors, one grade each (or none when the input matches no band) -------------

enum class Grade : int8_t { None = -1, A = 0, B, C, D, E, F };

Grade age_grade(double age);
// Compared as exact text: "1", "2" A; "3", "4" B; "5".."9" D; anything else E.
Grade form_grade(std::string_view text);
// On the difference rounded to whole pounds, halves to even.
Grade weight_grade(double top_weight, double weight);
Grade betting_grade(double betting);
Grade number_grade(double horse_number, double runners);
// Read from the numbers in boxes 1..entries, not their texts, and only when six results
// were typed: all wins 75, all first or second 35, otherwise 0.
int16_t form_bonus(const FormBoxes& form, int16_t entries);
int16_t betting_penalty(double betting);

// The score. `entries` is the number of form results the user typed; the other numbers
// are read from the wizard's boxes; weights in pounds.
int16_t rate_runner(double age, const FormBoxes& form, int16_t entries, double top_weight,
                    double weight, double betting, double runners, double horse_number);

// --- The stored form -------------------------------------------------------------------

// A form box as stored in the runner: its number rounded to 16 bits, or -1 when it reads
// 0 (a 0, a letter, a dash, an empty box).
int16_t stored_form_figure(std::string_view text);
// A stored figure shown in its box again: "0" for -1, empty for 0 (never entered).
std::string form_box_text(int16_t figure);
// The stored figures as a report or a sheet prints them: "3 4 0 1 9 4", the boxes never
// entered left out.
std::string form_figures_text(const Runner& runner);
// The six boxes of a stored runner, as the horse wizard fills them when it opens.
FormBoxes form_boxes_of(const Runner& runner);

// --- The horse wizard's Finish ----------------------------------------------------------

// What the horse wizard holds when the user presses Finish: the texts of its boxes as
// typed, the completed form, and the weight carried worked out in pounds.
struct HorseFinish {
    std::string age;          // age box
    FormBoxes form;           // form boxes after the completion of the form step
    int16_t entries = 0;      // form results typed, counted by that completion
    std::string top_weight;   // the race's top weight in pounds, as text
    double weight = 0;        // weight carried in pounds
    std::string betting;      // position-in-betting box
    std::string runners;      // the race's number of runners declared, as text
    std::string horse_number; // horse-number box
};

// Stores the finished runner's form, weight, betting position and age in `runner`, then
// rates it and stores the rating last; returns the rating. Horse number and name are the
// caller's: they depend on which slot the data goes to. The boxes hold at most two
// characters, so every number fits its 16-bit field.
int16_t finish_runner(Runner& runner, const HorseFinish& finish);

} // namespace gallopex
