/*
 * Builds the comparison key for horse and course names. A trailing bracketed code of two or three
 * letters is cut off first, then each byte is kept, lower-cased, replaced through the Latin-1
 * table or dropped. names_the_runner compares these keys, and falls back to the name box's cut
 * when the stored name fills the box.
 */
#include "model/horse_names.h"

#include "model/model.h"

#include <array>

namespace gallopex {

namespace {

bool is_ascii_letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The plain letters of Latin-1's letters 0xC0..0xFF, lower case, as lists that drop the
// accents write them; empty for the two signs among them (× and ÷).
constexpr std::array<std::string_view, 64> LATIN1_LETTERS = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",
};

// The name without a bracketed code of two or three letters at its end ("Frankel (GB)").
std::string_view without_country_code(std::string_view name) {
    // Trailing blanks go first so that "Frankel (GB) " still ends in the bracket; the cut keeps
    // the space before "(", which the key drops anyway.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    if (name.size() < 4 || name.back() != ')')
        return name;
    const std::size_t open = name.rfind('(');
    // A bracket at the very start means the whole name is the code, so "(GB)" is kept and keys as
    // "gb".
    if (open == std::string_view::npos || open == 0)
        return name;
    const std::string_view code = name.substr(open + 1, name.size() - open - 2);
    if (code.size() < 2 || code.size() > 3)
        return name;
    for (const char c : code) {
        if (!is_ascii_letter(static_cast<unsigned char>(c)))
            return name;
    }
    return name.substr(0, open);
}

} // namespace

std::string horse_name_key(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (const char c : without_country_code(name)) {
        const auto byte = static_cast<unsigned char>(c);
        // Every byte below 0xC0 that is not an ASCII letter or digit is dropped, so
        // "Sea-the-Stars" and "SEA THE STARS (IRE)" both give "seathestars".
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

bool names_the_runner(std::string_view written, std::string_view stored) {
    const std::string stored_key = horse_name_key(stored);
    // The "<No Name>" placeholder has a non-empty key of its own ("noname"), so it is also refused
    // by its text.
    if (stored_key.empty() || stored == NO_NAME)
        return false;
    if (horse_name_key(written) == stored_key)
        return true;
    // The cut counts bytes, which for Latin-1 is 20 characters; a written name that is not longer
    // than the box is left to the plain comparison above.
    return stored.size() == HORSE_NAME_LENGTH && written.size() > HORSE_NAME_LENGTH &&
           horse_name_key(written.substr(0, HORSE_NAME_LENGTH)) == stored_key;
}

} // namespace gallopex
