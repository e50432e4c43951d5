#include "model/horse_names.h"

#include "model/model.h"

namespace gallopex {

namespace {

bool is_ascii_letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Latin-1's letters beyond ASCII: 0xC0..0xFF, except the signs × and ÷.
bool is_latin1_letter(unsigned char c) {
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

char lower_case(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char>(c + 0x20);
    return static_cast<char>(c);
}

// The name without a bracketed code of two or three letters at its end ("Frankel (GB)").
std::string_view without_country_code(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    if (name.size() < 4 || name.back() != ')')
        return name;
    const std::size_t open = name.rfind('(');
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
    for (const char c : without_country_code(name)) {
        const auto byte = static_cast<unsigned char>(c);
        if (is_ascii_letter(byte) || (byte >= '0' && byte <= '9') || is_latin1_letter(byte))
            key.push_back(lower_case(byte));
    }
    return key;
}

bool names_the_runner(std::string_view written, std::string_view stored) {
    const std::string stored_key = horse_name_key(stored);
    if (stored_key.empty() || stored == NO_NAME)
        return false;
    if (horse_name_key(written) == stored_key)
        return true;
    return stored.size() == HORSE_NAME_LENGTH && written.size() > HORSE_NAME_LENGTH &&
           horse_name_key(written.substr(0, HORSE_NAME_LENGTH)) == stored_key;
}

} // namespace gallopex
