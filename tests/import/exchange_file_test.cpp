/*
 * Tests read_exchange_file, which reads an exchange price file from a FILE*, reports each usable
 * row to one callback and each faulty row, with its line, to another, and returns counts with an
 * optional refusal. read_text wraps a string in an in-memory stream, so each test supplies text
 * and gets back the summary and what both callbacks received, in order. Other tests check
 * exchange_course and exchange_time on their own. They also check that reading slice by slice
 * gives the same rows as read_csv on the whole text, and that a 12 MiB file is read without the
 * peak memory growing by the file's size.
 */
#include "import/csv_reader.h"
#include "import/exchange_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace gallopex;

namespace {

// Deleter for unique_ptr, so the stream is closed however the helper or test leaves its scope,
// including through a failed ASSERT that returns early.
struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole result of one read: the returned summary, plus each row and each (line, message) pair
// in the order the reader reported them.
struct Read {
    ExchangeReading reading;
    std::vector<ExchangeRow> rows;
    std::vector<std::pair<int, std::string>> problems;
};

Read read_text(const std::string& text) {
    Read read;
    // Empty text is read from /dev/null, a stream that is at its end at once, rather than from a
    // zero-sized memory buffer. fmemopen reads the string's own bytes in place, so text must
    // outlive file, which it does here; "rb" means nothing is written through the const_cast.
    std::unique_ptr<std::FILE, Closer> file(
        text.empty() ? std::fopen("/dev/null", "rb")
                     : fmemopen(const_cast<char*>(text.data()), text.size(), "rb"));
    // Both callbacks capture read by reference and append, so the vectors keep the reader's order.
    read.reading = read_exchange_file(
        file.get(), [&](const ExchangeRow& row) { read.rows.push_back(row); },
        [&](int line, const std::string& problem) { read.problems.emplace_back(line, problem); });
    return read;
}

// All ten published columns, ending in CR LF like the rows the tests append.
const char* const EXCHANGE_HEADER =
    "EVENT_ID,MENU_HINT,EVENT_NAME,EVENT_DT,SELECTION_ID,SELECTION_NAME,"
    "WIN_LOSE,BSP,PPWAP,MORNINGWAP\r\n";

} // namespace

TEST(ExchangeFile, ReadsThePublishedFileRowByRowWithItsLines) {
    const std::string text =
        std::string(EXCHANGE_HEADER) +
        "1001,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,11,Desert Orchid,1,4.2,4.1,4\r\n" +
        "1001,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,12,\"Rum, Red (IRE)\",0,12.5,12,11\r\n" +
        "\r\n" +
        "1002,Kempton 16th Dec,To Be Placed,16-12-2026 16:10,11,Desert Orchid,1,1.6,1.6,1.5\r\n" +
        "1001,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,13,Arkle,0,,,\r\n" +
        "1001,Kempton 16th Dec,1m Hcap,16th December,14,Mill House,0,8,,\r\n" +
        "1001,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,15,Pendil,0,11/4,,\r\n" +
        "1003,GB / Market Rasen 17th Dec,2m Hdl,17-12-2026 13:05:00,21,\"Big "
        "\"\"Buck\"\"\",,1000,,";
    const Read read = read_text(text);
    // The streamed message is only evaluated when the assertion fails, so the optional is
    // dereferenced only when it holds a refusal.
    ASSERT_FALSE(read.reading.refusal) << *read.reading.refusal;
    EXPECT_EQ(read.reading.rows, 3);
    EXPECT_EQ(read.reading.problem_rows, 3);
    EXPECT_EQ(read.reading.place_rows, 1);
    ASSERT_EQ(read.rows.size(), 3u);

    const ExchangeRow& first = read.rows[0];
    EXPECT_EQ(first.line, 2);
    // The course is the menu hint with its trailing day and month ("16th Dec") removed.
    EXPECT_EQ(first.course, "Kempton");
    EXPECT_EQ(first.date.year, 2026);
    EXPECT_EQ(first.date.month, 12);
    EXPECT_EQ(first.date.day, 16);
    // Minutes after midnight: 16:10 is 970.
    EXPECT_EQ(first.minutes, 16 * 60 + 10);
    EXPECT_EQ(first.horse_name, "Desert Orchid");
    EXPECT_DOUBLE_EQ(first.odds, 4.2);
    EXPECT_EQ(first.odds_text, "4.2");
    EXPECT_EQ(first.event_id, "1001");
    EXPECT_EQ(first.selection_id, "11");
    EXPECT_EQ(first.event_name, "1m Hcap");
    EXPECT_EQ(first.win_lose, 1);

    EXPECT_EQ(read.rows[1].line, 3);
    EXPECT_EQ(read.rows[1].horse_name, "Rum, Red (IRE)");
    EXPECT_EQ(read.rows[1].win_lose, 0);
    const ExchangeRow& last = read.rows[2];
    EXPECT_EQ(last.line, 9);
    // The "GB / " prefix is dropped along with the date, and the seconds in 13:05:00 are ignored,
    // giving 785.
    EXPECT_EQ(last.course, "Market Rasen");
    EXPECT_EQ(last.minutes, 13 * 60 + 5);
    EXPECT_EQ(last.horse_name, "Big \"Buck\"");
    EXPECT_DOUBLE_EQ(last.odds, 1000);
    // An empty WIN_LOSE reads as -1, distinct from a loss (0) and a win (1).
    EXPECT_EQ(last.win_lose, -1);

    const std::vector<std::pair<int, std::string>> problems = {
        {6, "The row has no starting price (bsp is empty)."},
        {7, "The race's date and time \"16th December\" (event_dt) are not a date and time such "
            "as 16-12-2026 16:10."},
        {8, "The price \"11/4\" is not decimal odds: write it with the stake, as 3.75 or 1.5, "
            "above 1."},
    };
    EXPECT_EQ(read.problems, problems);
}

TEST(ExchangeFile, TakesItsColumnsInAnyOrderCaseAndDelimiter) {
    const std::string text = "\n\nbsp\tSelection Name\tEvent-Dt\tmenu hint\n"
                             "3.5\tArkle\t2026-12-16 16:10\tKempton\n";
    const Read read = read_text(text);
    ASSERT_FALSE(read.reading.refusal) << *read.reading.refusal;
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].line, 4);
    EXPECT_EQ(read.rows[0].course, "Kempton");
    EXPECT_EQ(read.rows[0].horse_name, "Arkle");
    EXPECT_DOUBLE_EQ(read.rows[0].odds, 3.5);
    // A column absent from the header reads as empty text, not as a problem.
    EXPECT_EQ(read.rows[0].event_id, "");
}

TEST(ExchangeFile, RefusesWhatIsNoExchangeFile) {
    // The third case lists every required column it lacks, and the fourth only bsp. A NUL byte
    // anywhere refuses the file as binary.
    const std::pair<std::string, std::string> cases[] = {
        {"", "The file is empty: it has no header row naming its columns."},
        {"\n \n", "The file is empty: it has no header row naming its columns."},
        {"meeting,time,horse,odds\nKempton,4:10,Arkle,5/2\n",
         "This is not an exchange price file: it has no column menu_hint, event_dt, "
         "selection_name, bsp. The exchange's file names menu_hint, event_dt, selection_name "
         "and bsp in its first line."},
        {"MENU_HINT,EVENT_DT,SELECTION_NAME\n",
         "This is not an exchange price file: it has no column bsp. The exchange's file names "
         "menu_hint, event_dt, selection_name and bsp in its first line."},
        {std::string("MENU_HINT,EVENT_DT,SELECTION_NAME,BSP\nKempton,16-12-2026 16:10,A") +
             std::string(1, '\0') + ",2\n",
         "This is not an exchange price file: it holds binary data, not text."},
        {std::string("\xFF\xFEM\0E\0", 6),
         "The file is saved as UTF-16 text: save it as CSV in UTF-8 and read it again."},
    };
    for (const auto& [text, refusal] : cases) {
        const Read read = read_text(text);
        ASSERT_TRUE(read.reading.refusal) << text;
        EXPECT_EQ(*read.reading.refusal, refusal);
        EXPECT_EQ(read.reading.rows, 0);
    }
    // A row no runner comes near (a quote never closed), in a file larger than a slice.
    std::string endless =
        std::string(EXCHANGE_HEADER) + "1,Kempton 16th Dec,x,16-12-2026 16:10,1,\"A";
    endless.append(2 * 1024 * 1024, 'a');
    const Read read = read_text(endless);
    ASSERT_TRUE(read.reading.refusal);
    EXPECT_EQ(*read.reading.refusal,
              "This is not an exchange price file: the row on line 2 is longer than 64 KiB, or a "
              "quoted value there is never closed.");
}

// Text that is only a date is kept whole, and surrounding spaces are trimmed.
TEST(ExchangeFileParts, MeetingOfTheMenuHintAndTimeOfTheEvent) {
    EXPECT_EQ(exchange_course("Kempton 16th Dec"), "Kempton");
    EXPECT_EQ(exchange_course("Market Rasen 1st Jan"), "Market Rasen");
    EXPECT_EQ(exchange_course("GB / Ascot 22nd Mar"), "Ascot");
    EXPECT_EQ(exchange_course("  Kempton  "), "Kempton");
    EXPECT_EQ(exchange_course("Kempton"), "Kempton");
    EXPECT_EQ(exchange_course("16th Dec"), "16th Dec");
    EXPECT_EQ(exchange_course(""), "");

    // Accepted forms are day-month-year with '-' or '/', year-month-day, seconds ignored,
    // one-digit day and month, and outer spaces. Refused are a missing time, 31 November, hour 24,
    // a one-digit minute and "4pm".
    const std::pair<const char*, std::optional<int>> times[] = {
        {"16-12-2026 16:10", 16 * 60 + 10}, {"16/12/2026 16:10", 16 * 60 + 10},
        {"2026-12-16 16:10", 16 * 60 + 10}, {"16-12-2026 16:10:59", 16 * 60 + 10},
        {" 1-2-2026 09:05 ", 9 * 60 + 5},   {"16-12-2026", std::nullopt},
        {"31-11-2026 16:10", std::nullopt}, {"16-12-2026 24:00", std::nullopt},
        {"16-12-2026 16:1", std::nullopt},  {"16-12-2026 4pm", std::nullopt},
    };
    for (const auto& [text, minutes] : times) {
        const std::optional<ExchangeTime> time = exchange_time(text);
        // Presence is compared first, so *minutes is only read when both sides hold a value.
        ASSERT_EQ(time.has_value(), minutes.has_value()) << text;
        if (time) {
            EXPECT_EQ(time->minutes, *minutes) << text;
        }
    }
    // Day comes first: in 1-2-2026 the month is 2.
    EXPECT_EQ(exchange_time("1-2-2026 09:05")->date.month, 2);
}

// A file of several slices reads exactly as the CSV reader reads the whole text: the same
// rows on the same lines, whatever the line ends and wherever a quoted value spans lines.
TEST(ExchangeFile, ReadSliceBySliceAsTheWholeTextReads) {
    // A fixed seed makes the same text on every run.
    std::mt19937 random(20261216);
    std::string text = "menu_hint,event_dt,selection_name,bsp\r\n";
    // The three line ends are mixed at random, inside quoted values too.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    int row = 0;
    // As many rows as the CSV reader takes at once: two slices.
    while (row < static_cast<int>(CARD_MAX_ROWS) - 10) {
        // A CR LF split at 256 KiB, where one read of the file ends and the next begins.
        const std::size_t to_split = 262143 - std::min<std::size_t>(text.size(), 262143);
        // The window (140 bytes) is wider than any generated row, so the loop lands in it before
        // crossing the offset. 60 leaves room for the 44-character padded row.
        if (to_split >= 60 && to_split < 200) {
            std::string padded = "Kempton 16th Dec,16-12-2026 16:10,Padded,2.5";
            padded.append(to_split - padded.size(), ' ');
            text += padded + "\r\n";
            continue;
        }
        std::string name = "Horse " + std::to_string(row);
        switch (random() % 7) {
        case 0:
            name = "\"" + name + ", the second\"";
            break;
        case 1:
            // A line end inside quotes makes one row span two physical lines, which shifts the
            // line numbers of every later row.
            name = "\"" + name + std::string(ends[random() % 3]) + "on two lines\"";
            break;
        case 2:
            name = "\"" + name + " \"\"quoted\"\"\"";
            break;
        default:
            break;
        }
        text += "Kempton 16th Dec,16-12-2026 16:10," + name + ",2.5" + ends[random() % 3];
        ++row;
    }
    // Guards that the CR LF pair really straddles the boundary.
    ASSERT_EQ(text.substr(262143, 2), "\r\n");
    // read_csv on the whole string is the reference for rows and line numbers.
    const CsvTable whole = read_csv(text);
    ASSERT_FALSE(whole.refusal);
    const Read read = read_text(text);
    ASSERT_FALSE(read.reading.refusal) << *read.reading.refusal;
    EXPECT_TRUE(read.problems.empty());
    ASSERT_EQ(read.rows.size(), whole.rows.size());
    for (std::size_t i = 0; i < whole.rows.size(); ++i) {
        ASSERT_EQ(read.rows[i].line, whole.rows[i].line) << i;
        ASSERT_EQ(read.rows[i].horse_name, value_at(whole.rows[i], 2).text) << i;
    }
}

// A month of files in one: tens of megabytes read a slice at a time.
TEST(ExchangeFile, ALargeFileIsReadInLittleMemory) {
    std::string text = EXCHANGE_HEADER;
    const std::string row =
        "1001,Kempton 16th Dec,1m Hcap,16-12-2026 16:10,11,Desert Orchid,1,4.2,4.1,4\r\n";
    // About 12 MiB of identical rows.
    const std::size_t rows = 12 * 1024 * 1024 / row.size();
    text.reserve(text.size() + rows * row.size());
    for (std::size_t i = 0; i < rows; ++i)
        text += row;
    // ru_maxrss is a high-water mark, so it is measured in a fresh child. In the parent, an
    // earlier test's peak could hide any growth. The text built before the fork is shared with the
    // child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        std::unique_ptr<std::FILE, Closer> file(
            fmemopen(const_cast<char*>(text.data()), text.size(), "rb"));
        std::size_t count = 0;
        int last_line = 0;
        const ExchangeReading reading = read_exchange_file(file.get(),
                                                           [&](const ExchangeRow& read) {
                                                               ++count;
                                                               last_line = read.line;
                                                           },
                                                           {});
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        if (reading.refusal || count != rows || last_line != static_cast<int>(rows) + 1)
            ::_exit(1);
#if defined(__SANITIZE_ADDRESS__)
        ::_exit(0); // the sanitizer keeps freed memory aside, so its peak says nothing here
#else
        // The peak grows by a few slices, not by the file (12 MiB).
        ::_exit(after.ru_maxrss - before.ru_maxrss < 8 * 1024 ? 0 : 2);
#endif
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal fails here rather than reporting a status.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
