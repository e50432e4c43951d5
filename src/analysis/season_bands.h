// How the season figures break the top-rated runner's record down: by field size, by its
// lead over the second, by course and by month. The strike rates and the money columns
// both group races by these, so that their rows line up.
#pragma once

#include "model/model.h"
#include "model/text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gallopex {

// "2-8", "9-12", "13-16", "17-20", then "Other" for a field size outside 2..20 (from a
// damaged file).
extern const std::array<const char*, 5> FIELD_SIZE_LABELS;
int field_size_band(int16_t runners);

// "0-25", "26-50", "51-100", "Over 100": the last is the four-point suggested bet.
extern const std::array<const char*, 4> LEAD_LABELS;
int lead_band(int lead);

// The course a race counts under: its meeting's name without outer blanks, "<No Name>"
// for none.
std::string season_course(const Model& model, int16_t race);
// Courses are grouped with case ignored.
std::string course_group_key(const std::string& course);

// How the races of a group spell its course, so that the row is named as most of them
// spell it (the first met of those used as often).
class Spellings {
public:
    void add(const std::string& spelling);
    const std::string& most_used() const;

private:
    std::vector<std::pair<std::string, int>> counts_; // as met
};

// The race's creation date, or its meeting's when the race has none that reads as a date.
std::optional<Date> race_date(const Model& model, int16_t race);
// "Jan 2025".
std::string month_label(int year, int month);

} // namespace gallopex
