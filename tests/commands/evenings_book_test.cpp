// The book opened for a change by the windows that keep something in it (the model's fits,
// the back-tester's filters, the bets): made where there is none, and refused with its
// reason where nothing could be kept, the file left as it was.
#include "commands/evenings_book.h"
#include "files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace gallopex;
using gallopex::testing::first_difference;
using gallopex::testing::read_bytes;
using gallopex::testing::run_in_child;
using gallopex::testing::TempDir;
using gallopex::testing::write_bytes;

TEST(BookToChange, MadeWhereThereIsNone) {
    TempDir folder;
    const BookOpening opening = open_book_to_change(folder.path());
    ASSERT_TRUE(opening.book);
    EXPECT_FALSE(opening.error);
    EXPECT_TRUE(opening.created);
    EXPECT_FALSE(opening.book->read_only());
    EXPECT_EQ(folder.listing(), "gallopex-book.sqlite\n");
}

TEST(BookToChange, OneThatCanOnlyBeReadIsRefusedAndStaysAsItWas) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    ASSERT_FALSE(open_book(folder.path()).book->set_commission(0.02));
    const std::string before = read_bytes(path);
    ::chmod(path.c_str(), 0444);
    ::chmod(folder.path().c_str(), 0555);
    // As another user than root, for whom permission bits mean nothing.
    const int status = run_in_child(
        [&] {
            const BookOpening opening = open_book_to_change(folder.path());
            if (opening.book)
                return 1;
            if (!opening.error ||
                opening.error->message !=
                    "The book \"" + path + "\" is read-only: nothing was written.")
                return 2;
            return 0;
        },
        true);
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(first_difference(before, read_bytes(path)), "equal");
}

TEST(BookToChange, ADamagedOneIsRefusedAndStaysAsItWas) {
    TempDir folder;
    const std::string path = folder / "gallopex-book.sqlite";
    const std::string damaged(4096, 'x');
    write_bytes(path, damaged);
    const BookOpening opening = open_book_to_change(folder.path());
    EXPECT_FALSE(opening.book);
    ASSERT_TRUE(opening.error);
    EXPECT_FALSE(opening.error->message.empty());
    EXPECT_EQ(first_difference(damaged, read_bytes(path)), "equal");
}
