// UTF-8 in a race card: checking it, taking it to the database's Latin-1, and saying which
// characters the database cannot store.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gallopex {

// Whether the whole text is UTF-8 (plain ASCII is).
bool is_utf8(std::string_view text);

// What decoding a value found: bytes that are not UTF-8, characters beyond Latin-1.
struct Latin1Decoding {
    bool not_utf8 = false;
    bool beyond_latin1 = false;
    bool can_be_stored() const { return !not_utf8 && !beyond_latin1; }
};

// What the UTF-8 of `text` holds that Latin-1 cannot, without decoding it.
Latin1Decoding latin1_check(std::string_view text);

// Writes the UTF-8 of `text[0, size)` over itself as Latin-1, a "?" for each character
// beyond Latin-1 and each byte that is not UTF-8; returns the size of the Latin-1 text.
std::size_t decode_to_latin1_in_place(char* text, std::size_t size);

// Text that is UTF-8 but for some bytes, with those bytes shown as U+FFFD.
std::string shown_as_utf8(std::string_view text);

// "holds ’ (U+2019), a character the database cannot store": the characters of the UTF-8
// `written` beyond Latin-1, each once, so that the user sees which to replace, and their
// numbers, for those that show nothing.
std::string refused_characters(std::string_view written);

} // namespace gallopex
