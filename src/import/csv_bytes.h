// The byte-level scans of a card's text that the CSV reader builds on: a survey of the
// whole text in one pass, and the bytes that end a run of a value's text, found 64 at a
// time (with SSE2 where the processor has it, byte by byte elsewhere or where
// GALLOPEX_CSV_BYTE_BY_BYTE is defined, as to test that way on this processor).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__) && defined(__x86_64__) && !defined(GALLOPEX_CSV_BYTE_BY_BYTE)
#define GALLOPEX_CSV_SSE2 1
#include <emmintrin.h>
#endif

namespace gallopex {

// What one pass over the whole text finds: enough to refuse binary data, to know plain
// ASCII without checking its UTF-8, and to make room for the rows and values at once.
struct CsvSurvey {
    bool holds_nul = false;
    bool beyond_ascii = false; // a byte of 0x80 or more
    std::size_t line_feeds = 0;
    std::size_t carriage_returns = 0;
    std::size_t delimiters = 0;
};

CsvSurvey survey_csv_text(std::string_view text, char delimiter);

// The bytes of a block of 64 that end a run, one bit each (bit k for byte k). Outside
// quotes: the delimiter, CR and LF; inside them: the quote, CR and LF; both with every
// byte beyond ASCII where `beyond_ascii_stops` (UTF-8, whose values are decoded once read).
// Of the delimiters and LFs, the plain ends: those with neither a blank before them nor a
// blank or a quote after them, so that the value they end needs no trimming and the next
// one begins plainly. The first and last byte of a block are never plain ends, their
// neighbours being in other blocks.
struct CsvBlockStops {
    std::uint64_t plain = 0;
    std::uint64_t quoted = 0;
    std::uint64_t plain_ends = 0;
};

inline constexpr std::size_t CSV_BLOCK = 64;

// The stops of the last `size` bytes of the text (fewer than CSV_BLOCK) from `block`, the
// text's end being a stop of both kinds.
CsvBlockStops csv_last_block_stops(const char* block, std::size_t size, char delimiter,
                                   bool beyond_ascii_stops);

namespace csv_bytes_detail {

// Of `ends` (delimiters and LFs), those with no blank before them and no blank or quote
// after them, within the block.
inline std::uint64_t plain_ends(std::uint64_t ends, std::uint64_t blanks,
                                std::uint64_t blanks_and_quotes) {
    constexpr std::uint64_t FIRST_AND_LAST = 1u | std::uint64_t{1} << (CSV_BLOCK - 1);
    return ends & ~(blanks << 1) & ~(blanks_and_quotes >> 1) & ~FIRST_AND_LAST;
}

} // namespace csv_bytes_detail

// The stops of the CSV_BLOCK bytes from `block`, all of which may be read. Inline, so that a
// loop stepping through the blocks keeps its constants in registers.
inline CsvBlockStops csv_block_stops(const char* block, char delimiter, bool beyond_ascii_stops) {
    // Each kind of byte as bits, put together below.
    std::uint64_t ends = 0; // CR, LF and, in UTF-8, bytes beyond ASCII
    std::uint64_t delimiters_and_line_feeds = 0;
    std::uint64_t quotes = 0;
    std::uint64_t blanks = 0;
#if GALLOPEX_CSV_SSE2
    const __m128i delimiter_byte = _mm_set1_epi8(delimiter);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    // The byte's top bit is what _mm_movemask_epi8 takes: the byte itself marks 0x80 and up.
    const __m128i high =
        beyond_ascii_stops ? _mm_set1_epi8(static_cast<char>(0x80)) : _mm_setzero_si128();
    const auto bits = [](__m128i bytes) {
        return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(bytes))};
    };
    for (int k = 0; k < static_cast<int>(CSV_BLOCK); k += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + k));
        const __m128i is_line_feed = _mm_cmpeq_epi8(x, line_feed);
        ends |= bits(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, carriage_return), is_line_feed),
                                  _mm_and_si128(x, high)))
                << k;
        delimiters_and_line_feeds |=
            bits(_mm_or_si128(_mm_cmpeq_epi8(x, delimiter_byte), is_line_feed)) << k;
        quotes |= bits(_mm_cmpeq_epi8(x, quote)) << k;
        blanks |= bits(_mm_or_si128(_mm_cmpeq_epi8(x, space), _mm_cmpeq_epi8(x, tab))) << k;
    }
#else
    for (std::size_t k = 0; k < CSV_BLOCK; ++k) {
        const char c = block[k];
        ends |= std::uint64_t{c == '\r' || c == '\n' ||
                              (beyond_ascii_stops && static_cast<unsigned char>(c) >= 0x80)}
                << k;
        delimiters_and_line_feeds |= std::uint64_t{c == delimiter || c == '\n'} << k;
        quotes |= std::uint64_t{c == '"'} << k;
        blanks |= std::uint64_t{c == ' ' || c == '\t'} << k;
    }
#endif
    return {ends | delimiters_and_line_feeds, ends | quotes,
            csv_bytes_detail::plain_ends(delimiters_and_line_feeds, blanks, blanks | quotes)};
}

} // namespace gallopex
