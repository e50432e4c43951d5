#include "import/csv_bytes.h"

#include <algorithm>
#include <cstring>

namespace gallopex {

namespace {

#if GALLOPEX_CSV_SSE2

// The sum of the sixteen byte counters of `counters`.
std::size_t sum_of_bytes(__m128i counters) {
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

// Sixteen bytes at a time; returns where it stopped (fewer than sixteen bytes before `end`).
const char* survey_wide(const char* p, const char* end, char delimiter, CsvSurvey& survey) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    const __m128i delimiter_byte = _mm_set1_epi8(delimiter);
    __m128i nul = zero;
    __m128i high = zero;
    while (end - p >= 16) {
        // Counted in bytes, which hold 255: summed at least that often.
        const std::size_t steps =
            std::min<std::size_t>(static_cast<std::size_t>(end - p) / 16, 255);
        __m128i line_feeds = zero;
        __m128i carriage_returns = zero;
        __m128i delimiters = zero;
        for (std::size_t k = 0; k < steps; ++k, p += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            nul = _mm_or_si128(nul, _mm_cmpeq_epi8(x, zero));
            high = _mm_or_si128(high, x);
            // A match is all ones, -1: subtracting it counts one.
            line_feeds = _mm_sub_epi8(line_feeds, _mm_cmpeq_epi8(x, line_feed));
            carriage_returns = _mm_sub_epi8(carriage_returns, _mm_cmpeq_epi8(x, carriage_return));
            delimiters = _mm_sub_epi8(delimiters, _mm_cmpeq_epi8(x, delimiter_byte));
        }
        survey.line_feeds += sum_of_bytes(line_feeds);
        survey.carriage_returns += sum_of_bytes(carriage_returns);
        survey.delimiters += sum_of_bytes(delimiters);
    }
    survey.holds_nul = _mm_movemask_epi8(nul) != 0;
    survey.beyond_ascii = _mm_movemask_epi8(high) != 0;
    return p;
}

#else

const char* survey_wide(const char* p, const char*, char, CsvSurvey&) {
    return p;
}

#endif

} // namespace

CsvSurvey survey_csv_text(std::string_view text, char delimiter) {
    CsvSurvey survey;
    const char* const end = text.data() + text.size();
    for (const char* p = survey_wide(text.data(), end, delimiter, survey); p < end; ++p) {
        survey.holds_nul = survey.holds_nul || *p == '\0';
        survey.beyond_ascii = survey.beyond_ascii || static_cast<unsigned char>(*p) >= 0x80;
        survey.line_feeds += *p == '\n';
        survey.carriage_returns += *p == '\r';
        survey.delimiters += *p == delimiter;
    }
    return survey;
}

CsvBlockStops csv_last_block_stops(const char* block, std::size_t size, char delimiter,
                                   bool beyond_ascii_stops) {
    // The text's last bytes, followed by NULs, which stop nothing; then the end.
    char padded[CSV_BLOCK] = {};
    std::memcpy(padded, block, size);
    CsvBlockStops stops = csv_block_stops(padded, delimiter, beyond_ascii_stops);
    const std::uint64_t text_end = std::uint64_t{1} << size;
    stops.plain = (stops.plain & (text_end - 1)) | text_end;
    stops.quoted = (stops.quoted & (text_end - 1)) | text_end;
    // A plain end before the padding is one: the NULs are neither blanks nor quotes, and the
    // end stops the next value as a plain stop would.
    return stops;
}

} // namespace gallopex
