/*
 * Builds a comparison key by first cutting a trailing bracketed code of two or three ASCII
 * letters, then keeping ASCII digits, lowering ASCII letters, and mapping each byte from 0xC0 up
 * through LATIN1_LETTERS. All other bytes, blanks and punctuation among them, are dropped.
 * course_name_key applies the same rule.
 */
#include "import/horse_name_key.h"

#include <array>

namespace gallopex {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The plain letters of Latin-1's letters 0xC0..0xFF, lower case; empty for the two signs
// among them (× and ÷).
constexpr std::array<std::string_view, 64> LATIN1_LETTERS = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",
};

// The name without blanks at its end and without a bracketed country code there.
std::string_view without_country_code(std::string_view name) {
    // Trailing blanks are stripped first, so "Name (IRE) " still loses its code.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    // Four characters is the shortest bracketed code, as in "(GB)".
    if (name.size() < 4 || name.back() != ')')
        return name;
    const std::size_t open = name.rfind('(');
    if (open == std::string_view::npos)
        return name;
    // The text between the last "(" and the final ")".
    const std::string_view code = name.substr(open + 1, name.size() - open - 2);
    if (code.size() < 2 || code.size() > 3)
        return name;
    for (const char c : code) {
        if (!is_ascii_letter(c))
            return name;
    }
    // The blank before the bracket is kept, but the key drops blanks anyway: "Desert Orchid (IRE)"
    // gives "desertorchid".
    return name.substr(0, open);
}

} // namespace

std::string horse_name_key(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (const char c : without_country_code(name)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
            key.push_back(c);
        else if (c >= 'A' && c <= 'Z')
            key.push_back(static_cast<char>(c - 'A' + 'a'));
        else if (byte >= 0xC0)
            key += LATIN1_LETTERS[byte - 0xC0];
    }
    return key;
}

std::string course_name_key(std::string_view name) {
    return horse_name_key(name);
}

} // namespace gallopex
