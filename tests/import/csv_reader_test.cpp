/*
 * Checks read_csv from text to table: how the delimiter is chosen, quoting and line ends, the
 * choice between UTF-8 and Latin-1, per-value problems for characters beyond Latin-1, refusals of
 * whole cards, progress and cancellation, and the heap a read holds. Beside the fixed cases,
 * plain_records restates the reader's rules a byte at a time. read_as_the_rules_say compares the
 * reader with that restatement on thousands of random cards built from pieces that each bring a
 * rule into play. The memory cases count glibc heap use around a single read of cards near the
 * size limit.
 */
#include "import/csv_reader.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace gallopex;

namespace {

// The values of every row, line number first: {"2", "Ascot", "2:30"}.
std::vector<std::vector<std::string>> rows_of(const CsvTable& table) {
    // Putting the line into the same vector lets one comparison check where each row started and
    // what it holds.
    std::vector<std::vector<std::string>> rows;
    for (const CsvRow& row : table.rows) {
        std::vector<std::string> values{std::to_string(row.line)};
        for (const std::string& text : row.values.texts())
            values.push_back(text);
        rows.push_back(values);
    }
    return rows;
}

// what is also the gtest name of the case, so it must be a valid identifier; rows are written as
// rows_of gives them.
struct ShapeCase {
    const char* what;
    std::string text;
    char delimiter;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.what;
}

class CsvShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CsvShape, ReadsDelimitersQuotesAndLineEnds) {
    const ShapeCase& c = GetParam();
    const CsvTable table = read_csv(c.text);
    // The message is evaluated only when the assertion fails, which is exactly when refusal holds
    // a value to dereference.
    ASSERT_FALSE(table.refusal) << *table.refusal;
    EXPECT_EQ(table.delimiter, c.delimiter);
    EXPECT_EQ(table.header.texts(), c.header);
    EXPECT_EQ(rows_of(table), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvShape,
    ::testing::Values(
        ShapeCase{
            "comma_and_LF", "a,b\n1,2\n3,4\n", ',', {"a", "b"}, {{"2", "1", "2"}, {"3", "3", "4"}}},
        ShapeCase{"semicolon_and_CRLF", "a;b\r\n1;2,5\r\n", ';', {"a", "b"}, {{"2", "1", "2,5"}}},
        ShapeCase{"tab_from_a_spreadsheet_CR", "a\tb\r1\t2\r", '\t', {"a", "b"}, {{"2", "1", "2"}}},
        ShapeCase{"the_header_s_most_used_delimiter_wins",
                  "a;b;c,d\n1;2;3,4\n",
                  ';',
                  {"a", "b", "c,d"},
                  {{"2", "1", "2", "3,4"}}},
        ShapeCase{"no_line_end_after_the_last_row", "a,b\n1,2", ',', {"a", "b"}, {{"2", "1", "2"}}},
        ShapeCase{"quoted_delimiter_and_doubled_quote",
                  "a,b\n\"Ascot, Berks\",\"say \"\"hi\"\"\"\n",
                  ',',
                  {"a", "b"},
                  {{"2", "Ascot, Berks", "say \"hi\""}}},
        ShapeCase{"a_line_break_inside_quotes_moves_the_line_count_on",
                  "a,b\n\"two\r\nlines\",x\n5,6\n",
                  ',',
                  {"a", "b"},
                  {{"2", "two\nlines", "x"}, {"4", "5", "6"}}},
        ShapeCase{"blanks_around_values_and_before_a_quote",
                  "a , b\n 1 ,  \"2 \"\n",
                  ',',
                  {"a", "b"},
                  {{"2", "1", "2"}}},
        ShapeCase{"empty_and_blank_lines_are_passed_over",
                  "\n\na,b\n\n1,2\n , \n3,4\n",
                  ',',
                  {"a", "b"},
                  {{"5", "1", "2"}, {"7", "3", "4"}}},
        ShapeCase{"a_short_row_keeps_its_values", "a,b,c\n1\n", ',', {"a", "b", "c"}, {{"2", "1"}}},
        ShapeCase{"blanks_inside_quotes_are_trimmed_too",
                  "a,b\n\" x \",\"\t\"\n",
                  ',',
                  {"a", "b"},
                  {{"2", "x", ""}}},
        ShapeCase{"text_after_a_closing_quote_belongs_to_the_value",
                  "a,b\n\"ab\"c\"d,\"x\" \"y\"\n",
                  ',',
                  {"a", "b"},
                  {{"2", "abc\"d", "x \"y\""}}},
        ShapeCase{"a_quote_within_an_unquoted_value_is_itself",
                  "a,b\nsay \"hi\",x\n",
                  ',',
                  {"a", "b"},
                  {{"2", "say \"hi\"", "x"}}},
        ShapeCase{"a_quoted_tab_in_a_tab_separated_line",
                  "a\tb\n\"1\t2\"\t3\n",
                  '\t',
                  {"a", "b"},
                  {{"2", "1\t2", "3"}}},
        ShapeCase{"line_breaks_in_quotes_of_each_kind_are_one_line_feed",
                  "a\n\"1\r2\r\n3\n4\"\n5\n",
                  ',',
                  {"a"},
                  {{"2", "1\n2\n3\n4"}, {"6", "5"}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.what); });

TEST(CsvEncoding, Utf8WithAndWithoutByteOrderMarkIsUtf8) {
    // Both texts must give the same table: the mark changes nothing once the rest is valid UTF-8,
    // and the two-byte character is held as a single byte in the model.
    for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
        const CsvTable table = read_csv(bom + "name\nCaf\xC3\xA9 Royal\n");
        EXPECT_EQ(table.encoding, CardEncoding::Utf8);
        ASSERT_EQ(table.header.texts(), std::vector<std::string>{"name"});
        EXPECT_EQ(table.rows.at(0).values.at(0).text, "Caf\xE9 Royal"); // Latin-1 in the model
        EXPECT_EQ(table.rows.at(0).values.at(0).problem, "");
    }
}

TEST(CsvEncoding, Latin1CharactersInUtf8AreLatin1InQuotesAndOut) {
    // Decoding happens after quote handling, so a doubled quote inside a quoted UTF-8 value is one
    // quote. Only space and tab count as blanks, so the leading 0xA0 byte survives trimming.
    const CsvTable table = read_csv(
        "name,trainer\n\"Caf\xC3\xA9 \"\"R\xC3\xA9gal\"\"\",\xC2\xA0Jos\xC3\xA9\xC3\xBF\n");
    EXPECT_EQ(table.encoding, CardEncoding::Utf8);
    EXPECT_EQ(table.rows.at(0).values.texts(),
              (std::vector<std::string>{"Caf\xE9 \"R\xE9gal\"", "\xA0Jos\xE9\xFF"}));
    EXPECT_EQ(table.rows.at(0).values.at(0).problem, "");
    EXPECT_EQ(table.rows.at(0).values.at(1).problem, "");
}

TEST(CsvEncoding, AnythingElseIsLatin1) {
    // Without a byte order mark, one sequence that is not UTF-8 anywhere in the text makes the
    // whole card Latin-1, and every byte then passes through unchanged with no problem.
    const CsvTable table = read_csv("name\nCaf\xE9 Royal\n");
    EXPECT_EQ(table.encoding, CardEncoding::Latin1);
    EXPECT_EQ(table.rows.at(0).values.at(0).text, "Caf\xE9 Royal");
    EXPECT_EQ(table.rows.at(0).values.at(0).problem, "");
}

// The problem shows the characters themselves (the message is UTF-8), each once.
TEST(CsvEncoding, ACharacterBeyondLatin1IsAProblemOfItsValue) {
    // written is the value as it stood in the card (trimmed, as the blanks around it in the row
    // show), text is what the database will hold with ? for each character beyond Latin-1, and
    // problem lists those characters.
    struct Case {
        std::string written;
        std::string text;
        std::string problem;
    };
    // Each distinct character is named once, in order of first appearance, and the last two are
    // joined with and. After three names the rest become a count, so five circled figures give
    // three names and 2 more.
    for (const Case& c : {
             Case{"Star \u2713", "Star ?",
                  "holds \xE2\x9C\x93 (U+2713), a character the database cannot store"},
             Case{"Zo\u00eb\u2019s Fancy", "Zo\xeb?s Fancy",
                  "holds \u2019 (U+2019), a character the database cannot store"},
             Case{"\u201cZoe\u2019s\u201d \u2019", "?Zoe?s? ?",
                  "holds \u201c (U+201C), \u2019 (U+2019) and \u201d (U+201D), characters the "
                  "database cannot store"},
             Case{"\u2460\u2461\u2462\u2463\u2464", "?????",
                  "holds \u2460 (U+2460), \u2461 (U+2461), \u2462 (U+2462) and 2 more, characters "
                  "the database cannot store"},
             Case{"Emoji \U0001F40E", "Emoji ?",
                  "holds \U0001F40E (U+1F40E), a character the database cannot store"},
         }) {
        const CsvTable table = read_csv("name,age\n " + c.written + " ,5\n");
        const CsvValue name = table.rows.at(0).values.at(0);
        EXPECT_EQ(name.text, c.text);
        EXPECT_EQ(name.problem, c.problem);
        EXPECT_EQ(name.written, c.written);
        // The age in the same row has no problem, so a problem belongs to its value, not to the
        // row.
        EXPECT_EQ(table.rows.at(0).values.at(1).problem, "");
    }
}

TEST(CsvEncoding, BytesThatAreNotUtf8AfterAByteOrderMarkAreAProblem) {
    // After a mark the card stays UTF-8, so the stray byte becomes a problem of its value, and
    // written shows U+FFFD in its place instead of the card turning Latin-1.
    const CsvTable table = read_csv("\xEF\xBB\xBFname\nCaf\xE9\n");
    EXPECT_EQ(table.rows.at(0).values.at(0).problem, "holds bytes that are not UTF-8 text");
    EXPECT_EQ(table.rows.at(0).values.at(0).written, "Caf\uFFFD");
}

TEST(CsvRows, AnUnclosedQuoteIsAProblemOfItsRow) {
    const CsvTable table = read_csv("a,b\n1,2\n\"3,4\n5,6\n");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].problem, "");
    EXPECT_EQ(table.rows[1].line, 3);
    EXPECT_NE(table.rows[1].problem.find("never closed"), std::string::npos);
}

// refusal_part is matched as a substring, so the wording may change around it.
struct RefusalCase {
    const char* what;
    std::string text;
    const char* refusal_part;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.what;
}

class CsvRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CsvRefusal, RefusesWhatIsNoTable) {
    const CsvTable table = read_csv(GetParam().text);
    ASSERT_TRUE(table.refusal);
    EXPECT_NE(table.refusal->find(GetParam().refusal_part), std::string::npos) << *table.refusal;
    // A refused card keeps no rows, even where rows could have been read before the limit was met.
    EXPECT_TRUE(table.rows.empty());
}

// Each row is "1" and a line end, so only the number of rows grows with the argument.
std::string many_rows(std::size_t rows) {
    std::string text = "a\n";
    for (std::size_t i = 0; i < rows; ++i)
        text += "1\n";
    return text;
}

// The binary case holds NUL bytes and so needs an explicit length, since the literal would
// otherwise end at the first NUL. The UTF-16 case begins with the little-endian byte order mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRefusal,
    ::testing::Values(RefusalCase{"empty", "", "no header"},
                      RefusalCase{"blank_lines_only", "\r\n \n\t\n", "no header"},
                      RefusalCase{"binary", std::string("PK\x03\x04\0\0junk", 10), "binary"},
                      RefusalCase{"UTF_16", "\xFF\xFEm\0e\0", "UTF-16"},
                      RefusalCase{"too_many_rows", many_rows(CARD_MAX_ROWS + 1), "more than 10000"},
                      RefusalCase{"too_large", std::string(CARD_MAX_BYTES + 1, 'x'), "too large"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.what); });

TEST(CsvRows, AsManyRowsAsAllowedAreRead) {
    // Exactly CARD_MAX_ROWS rows are read in full, the other side of the limit refused above.
    EXPECT_EQ(read_csv(many_rows(CARD_MAX_ROWS)).rows.size(), CARD_MAX_ROWS);
}

TEST(CsvProgress, ReportsAndCanBeCancelled) {
    std::string text = "a\n";
    for (int i = 0; i < 5000; ++i)
        text += std::string(40, 'x') + "\n"; // 200 KB
    std::vector<std::size_t> seen;
    // The callback receives bytes done and total bytes and returns whether to go on. The run must
    // report at least twice and end at the full size.
    const CsvTable read = read_csv(text, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, text.size());
        seen.push_back(done);
        return true;
    });
    EXPECT_FALSE(read.refusal);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), text.size());

    // Returning false at the first report stops the read with the CARD_READING_CANCELLED refusal
    // and no rows.
    const CsvTable cancelled = read_csv(text, [](std::size_t, std::size_t) { return false; });
    ASSERT_TRUE(cancelled.refusal);
    EXPECT_EQ(*cancelled.refusal, CARD_READING_CANCELLED);
    EXPECT_TRUE(cancelled.rows.empty());
}

TEST(CsvRows, ManyValuesKeepTheirTextsAndProblems) {
    // Values beyond Latin-1 between plain and empty ones, in a row far longer than a card's.
    std::string line = "Ascot";
    for (int i = 1; i <= 30000; ++i)
        line += i % 1000 == 0 ? ",\xE2\x9C\x93" : i % 7 == 0 ? ",x" + std::to_string(i) : ",";
    const CsvTable table = read_csv("a\n" + line + "\n");
    ASSERT_EQ(table.rows.size(), 1u);
    const CsvValues& values = table.rows[0].values;
    ASSERT_EQ(values.size(), 30001u);
    EXPECT_EQ(values[0].text, "Ascot");
    EXPECT_EQ(values[7].text, "x7");
    EXPECT_EQ(values[8].text, "");
    EXPECT_EQ(values[1000].text, "?");
    EXPECT_EQ(values[1000].problem,
              "holds \xE2\x9C\x93 (U+2713), a character the database cannot store");
    EXPECT_EQ(values[1000].written, "\xE2\x9C\x93");
    EXPECT_EQ(values[999].problem, "");
    EXPECT_EQ(values[30000].problem, values[1000].problem);
    // at throws past the end while value_at gives an empty value, so a short row can be read by
    // column without a size check.
    EXPECT_THROW(values.at(30001), std::out_of_range);
    EXPECT_EQ(value_at(table.rows[0], 30001).text, "");
}

TEST(CsvRows, ACopyOfATableOutlivesTheTableItCameFrom) {
    // The copy is made inside a scope and read after its source is destroyed, so the copy must own
    // every text its values give. written keeps the UTF-8 bytes while the text holds the Latin-1
    // form with ?.
    CsvTable copy;
    {
        const CsvTable table = read_csv("name,age\nZo\xC3\xAB\xE2\x80\x99s,4\n");
        copy = table;
    }
    EXPECT_EQ(copy.header.texts(), (std::vector<std::string>{"name", "age"}));
    ASSERT_EQ(copy.rows.size(), 1u);
    EXPECT_EQ(copy.rows[0].values.texts(), (std::vector<std::string>{"Zo\xEB?s", "4"}));
    EXPECT_EQ(copy.rows[0].values[0].written, "Zo\xC3\xAB\xE2\x80\x99s");
}

// The reader's rules written plainly, a byte at a time, to set beside the reader on
// random cards: each value is read whole, then decoded.
struct PlainRecord {
    // problems runs beside texts, one flag per value; unclosed is set when a value ends with its
    // quote still open.
    int line = 0;
    std::vector<std::string> texts;
    std::vector<bool> problems;
    bool unclosed = false;
};

// The length of the UTF-8 sequence at `s[i]`, or 0 where the bytes are not UTF-8.
std::size_t utf8_length(std::string_view s, std::size_t i, char32_t& code) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The lead byte ranges are those of UTF-8: 0x80 to 0xC1 never start a sequence, and 0xF5 up
    // would pass U+10FFFF.
    const std::size_t length = b(i) < 0x80                    ? 1
                               : b(i) >= 0xC2 && b(i) <= 0xDF ? 2
                               : b(i) >= 0xE0 && b(i) <= 0xEF ? 3
                               : b(i) >= 0xF0 && b(i) <= 0xF4 ? 4
                                                              : 0;
    // A sequence cut off by the end of the text is not UTF-8.
    if (length == 0 || i + length > s.size())
        return 0;
    // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    code = length == 1 ? b(i) : b(i) & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (b(i + k) & 0x3F);
    }
    // The least code point each length may carry rejects overlong forms, and surrogates and values
    // past U+10FFFF are refused as well.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Splits the text into records and values by the reader's quoting rules, then decodes each raw
// value as UTF-8 or byte by byte as Latin-1, and trims blanks. Empty and blank lines come back as
// records; the caller drops them.
std::vector<PlainRecord> plain_records(std::string_view s, char delimiter, bool utf8) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::vector<PlainRecord> records;
    std::size_t i = 0;
    int line = 1;
    // CRLF is one line end: it moves i on two bytes but the line count once, while a lone CR or LF
    // moves one byte.
    const auto line_end = [&] {
        i += s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
        ++line;
    };
    while (i < s.size()) {
        PlainRecord record{line, {}, {}, false};
        bool record_ended = false;
        while (!record_ended) {
            std::string raw;
            bool quoted = false;
            bool at_start = true;
            bool value_ended = false;
            while (i < s.size() && !value_ended) {
                const char c = s[i];
                // Inside quotes a doubled quote is one literal quote. A single quote ends the
                // quoting but not the value, so text after it still belongs to the value.
                if (quoted && c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                    raw += '"';
                    i += 2;
                } else if (quoted && c == '"') {
                    quoted = false;
                    ++i;
                } else if (c == '\r' || c == '\n') {
                    line_end();
                    if (quoted)
                        raw += '\n';
                    else
                        value_ended = record_ended = true;
                } else if (!quoted && c == delimiter) {
                    ++i;
                    value_ended = true;
                } else if (!quoted && c == '"' && at_start) {
                    raw.clear();
                    quoted = true;
                    at_start = false;
                    ++i;
                } else {
                    // at_start stays true only through leading blanks, so a quote after any other
                    // character is kept as a plain character.
                    at_start = at_start && !quoted && blank(c);
                    raw += c;
                    ++i;
                }
            }
            // Reaching the end without a delimiter also ends the record. A delimiter as the very
            // last byte therefore leaves one more, empty, value, which the next pass adds.
            record_ended = record_ended || (i >= s.size() && !value_ended);
            // An open quote takes in delimiters and line breaks, so a value can end with its quote
            // open only at the end of the text.
            record.unclosed = record.unclosed || quoted;
            std::string text;
            bool problem = false;
            for (std::size_t k = 0; k < raw.size();) {
                char32_t code = 0;
                // A byte that starts no valid sequence, or a character above 0xFF, becomes ? and
                // flags the value. An invalid byte moves on by one, so decoding resumes at the
                // next byte.
                const std::size_t length = utf8 ? utf8_length(raw, k, code) : 1;
                if (!utf8)
                    code = static_cast<unsigned char>(raw[k]);
                problem = problem || length == 0 || code > 0xFF;
                text += length == 0 || code > 0xFF ? '?' : static_cast<char>(code);
                k += length == 0 ? 1 : length;
            }
            // Trimming comes after decoding and after the quotes are gone, so blanks inside quotes
            // are trimmed too.
            while (!text.empty() && blank(text.back()))
                text.pop_back();
            while (!text.empty() && blank(text.front()))
                text.erase(0, 1);
            record.texts.push_back(text);
            record.problems.push_back(problem);
        }
        records.push_back(record);
    }
    return records;
}

// Whether `text` reads as plain_records() reads it: the header, every row's line, values,
// unclosed quote and values that cannot be stored.
testing::AssertionResult read_as_the_rules_say(const std::string& text) {
    const CsvTable table = read_csv(text);
    if (table.refusal)
        return testing::AssertionSuccess(); // no header: nothing to compare
    // The mark is stripped before the restatement reads the text. The mark alone makes the card
    // UTF-8; otherwise every byte of the body must form valid UTF-8.
    const bool bom = text.starts_with("\xEF\xBB\xBF");
    const std::string_view body = std::string_view(text).substr(bom ? 3 : 0);
    bool valid = true;
    for (std::size_t i = 0; valid && i < body.size();) {
        char32_t code = 0;
        const std::size_t step = utf8_length(body, i, code);
        valid = step != 0;
        i += step;
    }
    const bool utf8 = bom || valid;
    if (table.encoding != (utf8 ? CardEncoding::Utf8 : CardEncoding::Latin1))
        return testing::AssertionFailure() << "encoding";
    std::vector<PlainRecord> expected;
    // Records whose values are all empty stand for empty and blank lines, which the reader passes
    // over; the first record left is the header.
    for (const PlainRecord& record : plain_records(body, table.delimiter, utf8)) {
        if (std::any_of(record.texts.begin(), record.texts.end(),
                        [](const std::string& t) { return !t.empty(); }))
            expected.push_back(record);
    }
    if (expected.empty() || table.header_line != expected[0].line ||
        table.header.texts() != expected[0].texts)
        return testing::AssertionFailure() << "header";
    // Every record after the header must be a row, so there is one row fewer than records.
    if (table.rows.size() != expected.size() - 1)
        return testing::AssertionFailure() << table.rows.size() << " rows";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const CsvRow& row = table.rows[r];
        const PlainRecord& want = expected[r + 1];
        std::vector<bool> problems;
        for (std::size_t v = 0; v < row.values.size(); ++v)
            problems.push_back(!row.values[v].problem.empty());
        // A row carries a problem exactly when its quote was never closed, so an empty problem
        // must disagree with unclosed.
        if (row.line != want.line || row.values.texts() != want.texts ||
            row.problem.empty() == want.unclosed || problems != want.problems)
            return testing::AssertionFailure() << "row " << r + 1;
    }
    return testing::AssertionSuccess();
}

// A card of up to `most` pieces drawn at random, every third (by `card`) with a byte order
// mark.
std::string random_card(std::mt19937& random, const std::vector<std::string>& pieces, int card,
                        int most) {
    // card is the loop index, so cards 0, 3, 6 and so on start with the mark. The length is below
    // most, zero included, so empty cards are drawn and end in refusal.
    std::string text = card % 3 == 0 ? "\xEF\xBB\xBF" : "";
    const int length = static_cast<int>(random() % static_cast<unsigned>(most));
    for (int k = 0; k < length; ++k)
        text += pieces[random() % pieces.size()];
    return text;
}

// Random cards from pieces that each rule turns on: delimiters, quotes (doubled, unclosed),
// line ends of each kind, blanks, Latin-1 and other characters in UTF-8, and bytes that
// are not UTF-8.
TEST(CsvRows, RandomCardsReadAsTheRulesSay) {
    // Commas and LF are listed twice so they are drawn more often. The last three pieces are
    // incomplete or stray bytes, which turn a card without a mark Latin-1.
    const std::vector<std::string> pieces = {
        ",",        ",",        ";",        "\t",           "\"",
        "\"\"",     "\r",       "\n",       "\n",           "\r\n",
        " ",        " ",        "a",        "Zo",           "12",
        "\xC3\xA9", "\xC2\xA0", "\xC3\xBF", "\xE2\x80\x99", "\xF0\x9F\x90\x8E",
        "\xC3",     "\xA9",     "\xE9"};
    // A fixed seed draws the same cards on every run, so a failure repeats.
    std::mt19937 random(20261217);
    for (int card = 0; card < 4000; ++card) {
        const std::string text = random_card(random, pieces, card, 60);
        // The first card that reads otherwise stops the test and is printed.
        ASSERT_TRUE(read_as_the_rules_say(text)) << text;
    }
}

// The same on longer cards, whose values, runs of blanks, blank lines and quoted text cross
// the reader's blocks of 64 bytes and the room it leaves between two values (511 bytes).
TEST(CsvRows, LongRandomCardsReadAsTheRulesSay) {
    // The long pieces (600 blanks, 300 tabs, 530 line feeds, 520 commas) each pass the 511 bytes
    // named above, and the last piece mixes quoting, doubled quotes, a delimiter and a line break
    // inside one value.
    const std::vector<std::string> pieces = {",",
                                             ",",
                                             ";",
                                             "\t",
                                             "\"",
                                             "\"\"",
                                             "\r",
                                             "\n",
                                             "\n",
                                             "\r\n",
                                             " ",
                                             "a",
                                             "Zo",
                                             "12",
                                             "\xC3\xA9",
                                             "\xE2\x80\x99",
                                             "\xE9",
                                             std::string(70, 'x'),
                                             std::string(600, ' '),
                                             std::string(300, '\t'),
                                             std::string(530, '\n'),
                                             std::string(270, '\r') + std::string(270, '\n'),
                                             std::string(520, ','),
                                             "\"" + std::string(90, 'q') + "\"",
                                             " \"quoted, \"\"with\"\" quotes\nand lines\" "};
    std::mt19937 random(20261218);
    for (int card = 0; card < 800; ++card) {
        const std::string text = random_card(random, pieces, card, 120);
        // EXPECT rather than ASSERT, so every failing long card is reported.
        EXPECT_TRUE(read_as_the_rules_say(text)) << text;
    }
}

// The room the heap holds, in bytes (glibc's count over all arenas, mapped blocks included).
std::size_t heap_in_use() {
    // uordblks counts bytes in allocated chunks and hblkhd bytes in mapped blocks, so large arrays
    // taken by mmap are counted too.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Cards that are odd but within the size a card may have: what they take once read stays
// within a few times their own size, however many values they hold.
struct OddCard {
    // make builds the card when the test runs, so only the running case holds a card of several
    // megabytes.
    const char* what;
    std::string (*make)();
};

void PrintTo(const OddCard& c, std::ostream* out) {
    *out << c.what;
}

// The header row of a card, then as many more as fill `bytes`.
std::string filled(const std::string& head, const std::string& filling, std::size_t bytes) {
    std::string text = head;
    // Stops before a filling would pass bytes, so the text never exceeds bytes and falls short of
    // it by less than one filling.
    while (text.size() + filling.size() < bytes)
        text += filling;
    return text;
}

class CsvMemory : public ::testing::TestWithParam<OddCard> {};

TEST_P(CsvMemory, AnOddCardTakesAFewTimesItsSize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The counts come from glibc's allocator, which the sanitizers replace, so the measure would
    // mean nothing there.
    GTEST_SKIP() << "the sanitizer's allocator keeps its own accounts";
#endif
    const std::string card = GetParam().make();
    ASSERT_LE(card.size(), CARD_MAX_BYTES);
    // The card must lie within the last tenth below the limit, so the case tests a card near the
    // largest allowed.
    ASSERT_GT(card.size(), CARD_MAX_BYTES / 10 * 9);
    const std::size_t before = heap_in_use();
    const CsvTable table = read_csv(card);
    // The card string is built before the first count and so is left out. The table is still alive
    // at the second count, so held is what the read keeps, not what it briefly used.
    const std::size_t held = heap_in_use() - before;
    EXPECT_FALSE(table.refusal);
    EXPECT_LT(held, 5 * card.size())
        << held / 1024 << " KiB for a card of " << card.size() / 1024 << " KiB";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvMemory,
    ::testing::Values(
        OddCard{"rows_of_empty_values",
                [] {
                    // Each row is a short start followed by 40000 empty values, repeated until the
                    // size limit.
                    return filled("Meeting,Time,No\n",
                                  "Ascot,2:30,1" + std::string(40000, ',') + "\n", CARD_MAX_BYTES);
                }},
        OddCard{
            "a_row_of_4_million_empty_values",
            [] { return "Meeting,Time,No\nAscot" + std::string(CARD_MAX_BYTES - 30, ',') + "\n"; }},
        OddCard{"4_million_empty_headings",
                [] { return "Meeting" + std::string(CARD_MAX_BYTES - 30, ',') + "\nAscot\n"; }},
        OddCard{"2_million_one_letter_headings",
                [] { return filled("Meeting", ",a", CARD_MAX_BYTES - 16) + "\nAscot\n"; }},
        OddCard{"a_million_characters_the_database_cannot_store",
                [] {
                    // The heading and the row are one value each before the first comma; every
                    // value after is a four-byte character beyond Latin-1, so each carries its own
                    // ? and problem.
                    return filled("Meeting\nAscot", ",\xF0\x9F\x90\x8E", CARD_MAX_BYTES - 16) +
                           "\n";
                }}),
    [](const ::testing::TestParamInfo<OddCard>& info) { return std::string(info.param.what); });

} // namespace
