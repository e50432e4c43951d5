/*
 * Text helpers shared by the card and results imports: flattening multi-line messages and names
 * onto one line, turning Latin-1 into UTF-8, and wording place notes, counts and joined lines.
 */
#include "import/import_text.h"

#include "analysis/places.h"

namespace gallopex {

std::string one_line(std::string_view message) {
    std::string line;
    for (const char c : message) {
        if (c == '\n') {
            // Each newline becomes at most one blank: none at the start, and none after an
            // existing blank, so "a \nb" gives "a b". Carriage returns and other characters are
            // kept.
            if (!line.empty() && line.back() != ' ')
                line.push_back(' ');
            continue;
        }
        line.push_back(c);
    }
    return line;
}

std::string single_line(std::string_view text) {
    std::string line;
    for (const char c : text)
        line.push_back(c == '\r' || c == '\n' || c == '\t' ? ' ' : c);
    const std::size_t first = line.find_first_not_of(' ');
    // An all-blank text gives "", so a name of only line breaks reads as empty.
    if (first == std::string::npos)
        return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::string utf8_text(std::string_view latin1) {
    std::string text;
    text.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        // Latin-1 bytes are the first 256 Unicode code points. ASCII stays one byte, and any
        // higher byte becomes two, e.g. 0xE9 becomes 0xC3 0xA9.
        if (byte < 0x80) {
            text.push_back(c);
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

std::string untaken_place_note(int16_t place, int16_t runners) {
    // places_open gives how many places a race of that size takes; 0 gives the "no places"
    // wording.
    const int16_t open = places_open(runners);
    return "The place " + std::string(PLACE_LABELS[static_cast<std::size_t>(place)]) +
           " is not stored: a race of " + counted(runners, "runner", "runners") + " takes " +
           (open == 0
                ? std::string("no places")
                : "places up to " + std::string(PLACE_LABELS[static_cast<std::size_t>(open)])) +
           ".";
}

std::string counted(int count, const char* one, const char* many) {
    // Only a count of exactly 1 takes the singular, so 0 reads "0 races".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace gallopex
