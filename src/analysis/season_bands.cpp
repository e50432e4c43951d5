/*
 * Sorts races into the bands and groups that the season figures count them under: field-size and
 * lead bands given as indexes into the label arrays, a course name trimmed and keyed in lower
 * case, the spelling used most within a course group, a race's date with a fallback to its
 * meeting, and a month's label. The functions share no state. The figures code indexes its tally
 * arrays with these band numbers, so each band number must stay below the size of its label array.
 */
#include "analysis/season_bands.h"

#include "analysis/prediction.h"
#include "model/entry_list.h"

#include <algorithm>
#include <cctype>

namespace gallopex {

const std::array<const char*, 5> FIELD_SIZE_LABELS = {"2-8", "9-12", "13-16", "17-20", "Other"};
const std::array<const char*, 4> LEAD_LABELS = {"0-25", "26-50", "51-100", "Over 100"};

// A count of 0 or 1, or one above MAX_RUNNERS, falls to band 4, "Other".
int field_size_band(int16_t runners) {
    if (runners >= 2 && runners <= 8)
        return 0;
    if (runners >= 9 && runners <= 12)
        return 1;
    if (runners >= 13 && runners <= 16)
        return 2;
    if (runners >= 17 && runners <= MAX_RUNNERS)
        return 3;
    return 4;
}

// The top-rated runner never trails the second, so a lead is never below 0.
int lead_band(int lead) {
    // The third band ends at FOUR_POINT_LEAD, so band 3 holds only leads above it.
    if (lead <= 25)
        return 0;
    if (lead <= 50)
        return 1;
    if (lead <= FOUR_POINT_LEAD)
        return 2;
    return 3;
}

std::string season_course(const Model& model, int16_t race) {
    const std::string name = meeting_name_of(model, race);
    // Only spaces are trimmed, so "  Ascot " gives "Ascot". An empty or all-blank name gives
    // NO_NAME. Once a non-blank is found, find_last_not_of cannot miss.
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return NO_NAME;
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string course_group_key(const std::string& course) {
    std::string key = course;
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values, which it does not accept.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void Spellings::add(const std::string& spelling) {
    const auto known = std::find_if(counts_.begin(), counts_.end(),
                                    [&](const auto& count) { return count.first == spelling; });
    if (known == counts_.end())
        counts_.emplace_back(spelling, 1);
    else
        ++known->second;
}

const std::string& Spellings::most_used() const {
    // max_element with a strict less keeps the first of equal counts, so a tie goes to the
    // spelling met first. With nothing added, the static empty string is returned, and its
    // reference outlives the call.
    static const std::string none;
    const auto most =
        std::max_element(counts_.begin(), counts_.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts_.end() ? none : most->first;
}

std::optional<Date> race_date(const Model& model, int16_t race) {
    if (auto date = parse_datecreate(model.list[race].entry.datecreate))
        return date;
    // A 0 from meeting_above is taken to mean there is no meeting to fall back on.
    const int16_t meeting = meeting_above(model, race);
    if (meeting == 0)
        return std::nullopt;
    return parse_datecreate(model.list[meeting].entry.datecreate);
}

std::string month_label(int year, int month) {
    return std::string(month_abbreviation(month)) + " " + std::to_string(year);
}

} // namespace gallopex
