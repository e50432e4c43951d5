// The book between programs: one killed in the middle of a write, two writing at once, one
// holding the book while another waits, and a book this user cannot write.
#include "book/book.h"
#include "book_fixtures.h"
#include "files.h"

#include <cstdio>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// The prices of one write: `count` runners of the race at `minutes` past midnight of
// `meeting`'s day, numbered so that every runner is a different one.
BookWrite race_prices(const std::string& meeting, int batch, int count) {
    BookWrite write;
    for (int i = 0; i < count; ++i) {
        PriceRecord price =
            sample_price(clock_text(batch % 1440), static_cast<int16_t>(1 + i % 20),
                         i < 20 ? PriceKind::Sp : PriceKind::Exchange, 2.5, "6/4", "Horse", batch);
        price.key.race.meeting = meeting;
        price.key.race.date = "2026-12-" + std::to_string(10 + batch / 1440 % 20);
        write.prices.push_back(price);
    }
    return write;
}

// Another program: a child process running `body`, which is handed the write end of a pipe
// to say when it has come where the test wants it. The read end goes to `signal`.
pid_t start_program(int& signal, const std::function<void(int)>& body) {
    int gate[2];
    if (::pipe(gate) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(gate[0]);
        body(gate[1]);
        ::_exit(0);
    }
    ::close(gate[1]);
    signal = gate[0];
    return child;
}

void tell(int signal) {
    if (::write(signal, "x", 1) != 1)
        ::_exit(100);
}

// True when the program said so (rather than ending without a word).
bool heard(int signal) {
    char byte = 0;
    const bool told = ::read(signal, &byte, 1) == 1;
    ::close(signal);
    return told;
}

int wait_for(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<PriceRecord> prices_in(const std::string& folder) {
    const BookOpening opening = open_book(folder);
    std::vector<PriceRecord> prices;
    if (!opening.book || opening.book->read_prices(prices))
        ADD_FAILURE() << "the book does not read";
    if (opening.book && opening.book->check())
        ADD_FAILURE() << "the book is damaged";
    return prices;
}

} // namespace

TEST(BookProcesses, AProgramKilledInTheMiddleOfAWriteLeavesTheBookAsBefore) {
    TempDir folder;
    {
        const BookOpening opening = open_book(folder.path());
        ASSERT_FALSE(opening.book->write(race_prices("before", 0, 20)).error);
    }
    int signal = -1;
    const pid_t child = start_program(signal, [&](int said) {
        const BookOpening opening = open_book(folder.path());
        if (!opening.book)
            ::_exit(1);
        BookWrite big;
        for (int batch = 0; batch < 250; ++batch)
            for (PriceRecord& price : race_prices("killed", batch, 20).prices)
                big.prices.push_back(std::move(price));
        // Half way through, tell the test and wait to be killed.
        opening.book->write(big, [&](std::size_t done, std::size_t) {
            if (done >= 2560) {
                tell(said);
                for (;;)
                    ::pause();
            }
            return true;
        });
        ::_exit(3);
    });
    ASSERT_GE(child, 0);
    ASSERT_TRUE(heard(signal));
    // The write is under way: its journal is on the disk.
    EXPECT_TRUE(std::filesystem::exists(folder / "gallopex-book.sqlite-journal"));
    ::kill(child, SIGKILL);
    EXPECT_EQ(wait_for(child), -1);

    const std::vector<PriceRecord> prices = prices_in(folder.path());
    ASSERT_EQ(prices.size(), 20u);
    for (const PriceRecord& price : prices)
        EXPECT_EQ(price.key.race.meeting, "before");
    // The next program writes as usual.
    const BookOpening opening = open_book(folder.path());
    EXPECT_FALSE(opening.book->write(race_prices("after", 1, 20)).error);
}

TEST(BookProcesses, EveryWriteOfAProgramKilledAtRandomIsWholeOrAbsent) {
    TempDir folder;
    ASSERT_FALSE(open_book(folder.path()).error);
    for (int round = 0; round < 6; ++round) {
        const std::string meeting = "round" + std::to_string(round);
        int signal = -1;
        const pid_t child = start_program(signal, [&](int said) {
            const BookOpening opening = open_book(folder.path());
            if (!opening.book)
                ::_exit(1);
            for (int batch = 0;; ++batch) {
                if (opening.book->write(race_prices(meeting, batch, 40)).error)
                    ::_exit(2);
                if (batch == 0)
                    tell(said);
            }
        });
        ASSERT_GE(child, 0);
        // Killed some way into its writes, once the first is done.
        ASSERT_TRUE(heard(signal));
        ::usleep(static_cast<useconds_t>(3000 + 9000 * round));
        ::kill(child, SIGKILL);
        EXPECT_EQ(wait_for(child), -1);

        // Each write is a race of 40 prices: all of them or none, and only the last may be
        // missing.
        std::map<std::string, int> races;
        std::set<int> batches;
        for (const PriceRecord& price : prices_in(folder.path())) {
            if (price.key.race.meeting != meeting)
                continue;
            ++races[price.key.race.date + " " + price.key.race.time];
            batches.insert(price.source.line);
        }
        for (const auto& [race, count] : races)
            EXPECT_EQ(count, 40) << meeting << " " << race;
        EXPECT_FALSE(batches.empty()) << meeting;
        if (!batches.empty()) {
            EXPECT_EQ(*batches.begin(), 0);
            EXPECT_EQ(*batches.rbegin(), static_cast<int>(batches.size()) - 1);
        }
    }
}

TEST(BookProcesses, TwoProgramsAddingPricesAtOnceBothKeepEverything) {
    TempDir folder;
    // Neither finds a book: both make it at once, then write and read in turns.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(gate[1]);
            char byte = 0;
            if (::read(gate[0], &byte, 1) != 0)
                ::_exit(1);
            const BookOpening opening = open_book(folder.path());
            if (!opening.book) {
                std::fprintf(stderr, "program %d: %s\n", program,
                             opening.error ? opening.error->message.c_str() : "no book");
                ::_exit(2);
            }
            const std::string meeting = "program" + std::to_string(program);
            std::vector<PriceRecord> prices;
            for (int batch = 0; batch < 30; ++batch) {
                if (opening.book->write(race_prices(meeting, 13 * 60 + batch, 20)).error)
                    ::_exit(3);
                if (batch % 10 == 9 && opening.book->read_prices(prices))
                    ::_exit(4);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]); // both start now
    for (const pid_t child : children)
        EXPECT_EQ(wait_for(child), 0);

    std::map<std::string, int> by_program;
    for (const PriceRecord& price : prices_in(folder.path()))
        ++by_program[price.key.race.meeting];
    EXPECT_EQ(by_program, (std::map<std::string, int>{{"program0", 600}, {"program1", 600}}));
}

TEST(BookProcesses, AWriteWaitsForAnotherProgramAndGivesUpWithAMessage) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    const BookOpening opening = open_book(folder.path(), {BookAccess::ReadWrite, true, 300});
    ASSERT_FALSE(opening.error);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const BookWriteResult blocked = opening.book->write(race_prices("waiting", 0, 20));
    ASSERT_TRUE(blocked.error);
    EXPECT_EQ(blocked.error->message,
              "The book \"" + path +
                  "\" is busy: another program has been writing to it for too long. Nothing was "
                  "written; try again when it has finished.");

    // Once the other program is done, the same write goes through.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(opening.book->write(race_prices("waiting", 0, 20)).error);
    std::vector<PriceRecord> prices;
    ASSERT_FALSE(opening.book->read_prices(prices));
    EXPECT_EQ(prices.size(), 20u);
}

TEST(BookProcesses, ABookThatCannotBeWrittenOpensReadOnly) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    ASSERT_FALSE(open_book(folder.path()).book->write(race_prices("kept", 0, 20)).error);
    const std::string before = read_bytes(path);
    // The file read-only; or the file writable in a folder that is not, where SQLite could
    // not make its journal.
    for (const mode_t file_mode : {0444, 0666}) {
        ::chmod(path.c_str(), file_mode);
        ::chmod(folder.path().c_str(), 0555);
        const int status = run_in_child(
            [&] {
                const BookOpening opening = open_book(folder.path());
                if (!opening.book)
                    return 1;
                if (!opening.book->read_only())
                    return 2;
                std::vector<PriceRecord> prices;
                if (opening.book->read_prices(prices) || prices.size() != 20)
                    return 3;
                const BookWriteResult refused = opening.book->write(race_prices("new", 1, 20));
                if (!refused.error || refused.error->message != "The book \"" + path +
                                                                    "\" is read-only: nothing "
                                                                    "was written.")
                    return 4;
                return 0;
            },
            true);
        ::chmod(folder.path().c_str(), 0755);
        EXPECT_EQ(status, 0) << std::oct << file_mode;
        EXPECT_EQ(first_difference(before, read_bytes(path)), "equal");
        EXPECT_EQ(folder.listing(), "gallopex-book.sqlite\n");
    }
}

TEST(BookProcesses, ABookThatCannotBeReadGetsAMessageAndStaysAsItIs) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    ASSERT_FALSE(open_book(folder.path()).book->write(race_prices("kept", 0, 20)).error);
    const std::string before = read_bytes(path);
    ::chmod(path.c_str(), 0);
    const int status = run_in_child(
        [&] {
            const BookOpening opening = open_book(folder.path());
            return !opening.book && opening.error &&
                           opening.error->message.rfind(
                               "Gallopex cannot open the book \"" + path + "\": ", 0) == 0
                       ? 0
                       : 1;
        },
        true);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(first_difference(before, read_bytes(path)), "equal");
}
