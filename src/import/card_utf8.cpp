/*
 * Checks and converts the UTF-8 of card text for a database that stores Latin-1. One decoder,
 * utf8_sequence, underlies every function. Where a byte begins no valid sequence, the loops that
 * go on step one byte and treat it as a fault: is_utf8 fails, latin1_check sets a flag,
 * decode_to_latin1_in_place writes '?', and shown_as_utf8 writes U+FFFD. refused_characters uses
 * the same decoding to name, in the user's message, the characters above U+00FF.
 */
#include "import/card_utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gallopex {

namespace {

// The length of the UTF-8 sequence starting at `s[i]` and its code point, or 0 when the
// bytes there are not UTF-8 (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& code) {
    // Bytes are read unsigned so that the comparisons with 0x80 and above hold for every byte
    // value.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Leads 0xC0 and 0xC1 could only begin overlong two-byte forms, and leads past 0xF4 could only
    // give code points past U+10FFFF, so both fall to the final else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is refused rather than read past the end.
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits; C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // E0 80 80 decodes to 0, below the three-byte minimum of 0x800, so it is refused as overlong;
    // ED A0 80 decodes to 0xD800, a surrogate.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

std::string code_point_name(char32_t code) {
    std::array<char, 16> name{};
    // At least four hex digits; the largest code, U+10FFFF, needs nine characters with its
    // terminator, well inside sixteen.
    std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(code));
    return name.data();
}

// The code must be a valid code point: callers pass only decoded values or U+FFFD.
void append_utf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (code >> 6)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (code >> 12)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (code >> 18)));
        text.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The characters of UTF-8 text that Latin-1 lacks, in the order met, each once.
std::vector<char32_t> characters_beyond_latin1(std::string_view utf8) {
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(utf8, i, code);
        if (length == 0) {
            ++i;
            continue;
        }
        // The linear search keeps the order of first meeting and lists each character once, at a
        // cost that grows with the number of distinct characters.
        if (code > 0xFF && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
        i += length;
    }
    return codes;
}

} // namespace

bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Plain ASCII eight bytes at a time: most cards are nothing else.
        std::uint64_t eight = 0;
        // memcpy reads the eight bytes without an aligned load. The mask tests each byte's top
        // bit, so any byte of 0x80 or more ends the fast run, and the decoder takes over at that
        // byte.
        while (i + sizeof eight <= text.size() &&
               (std::memcpy(&eight, text.data() + i, sizeof eight), eight & 0x8080808080808080u) ==
                   0)
            i += sizeof eight;
        if (i == text.size())
            break;
        char32_t code = 0;
        const std::size_t length = utf8_sequence(text, i, code);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

Latin1Decoding latin1_check(std::string_view text) {
    Latin1Decoding found;
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(text, i, code);
        // Both flags stay set once set, so one bad byte anywhere marks the whole value.
        found.not_utf8 = found.not_utf8 || length == 0;
        found.beyond_latin1 = found.beyond_latin1 || (length != 0 && code > 0xFF);
        i += length == 0 ? 1 : length;
    }
    return found;
}

std::size_t decode_to_latin1_in_place(char* text, std::size_t size) {
    const std::string_view utf8(text, size);
    std::size_t written = 0;
    for (std::size_t i = 0; i < size;) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(utf8, i, code);
        // Never longer than what it replaces: the Latin-1 is written behind the reading.
        text[written++] = length == 0 || code > 0xFF ? '?' : static_cast<char>(code);
        i += length == 0 ? 1 : length;
    }
    return written;
}

std::string shown_as_utf8(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(text, i, code);
        append_utf8(shown, length == 0 ? 0xFFFD : code);
        i += length == 0 ? 1 : length;
    }
    return shown;
}

std::string refused_characters(std::string_view written) {
    const std::vector<char32_t> codes = characters_beyond_latin1(written);
    constexpr std::size_t NAMED = 3;
    std::string text = "holds ";
    for (std::size_t k = 0; k < codes.size() && k < NAMED; ++k) {
        if (k > 0)
            text +=
                k + 1 == std::min(codes.size(), NAMED) && codes.size() <= NAMED ? " and " : ", ";
        append_utf8(text, codes[k]);
        text += " (" + code_point_name(codes[k]) + ")";
    }
    if (codes.size() > NAMED)
        text += " and " + std::to_string(codes.size() - NAMED) + " more";
    // The noun agrees with the number of distinct characters, not with how many are named.
    return text + (codes.size() == 1 ? ", a character" : ", characters") +
           " the database cannot store";
}

} // namespace gallopex
