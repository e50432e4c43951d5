/*
 * Checks that FileDescriptor closes the descriptor it owns exactly once, when its owner goes, and
 * that reading, checking, opening and atomically saving files leave no descriptor open on any
 * outcome. The first test watches one /dev/null descriptor through fcntl as it is owned, moved,
 * released and closed by hand. The second builds a temporary folder holding regular files, a fifo,
 * a directory, a read-only file and a folder closed to new entries, then runs each action in a
 * child. The child counts open descriptors before and after and returns 0, 1 for a leak or 2 for
 * the wrong outcome.
 */
#include "files.h"

#include "storage/atomic_file.h"
#include "storage/file_descriptor.h"
#include "storage/regular_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

bool is_open(int fd) {
    // F_GETFD only reads the descriptor's flags, and fcntl returns -1 when the number is not open,
    // so asking changes nothing.
    return ::fcntl(fd, F_GETFD) != -1;
}

int open_null() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// The descriptors this process has open (among the first thousand: a test opens few).
int open_descriptors() {
    int count = 0;
    // Only numbers 0 to 1023 are scanned, so a leaked descriptor above 1023 would go uncounted.
    for (int fd = 0; fd < 1024; ++fd)
        count += is_open(fd) ? 1 : 0;
    return count;
}

TEST(FileDescriptor, ClosesWhenItGoesAndOnlyThen) {
    int fd = open_null();
    {
        const FileDescriptor owned(fd);
        EXPECT_TRUE(owned);
        EXPECT_EQ(owned.get(), fd);
        EXPECT_TRUE(is_open(fd));
    }
    // The number may be handed out again by the next open, which is why each step below reopens
    // and stores fd afresh.
    EXPECT_FALSE(is_open(fd));

    // Moved: the new owner closes it, once.
    fd = open_null();
    FileDescriptor first(fd);
    FileDescriptor second(std::move(first));
    // A moved-from owner tests false and so will not close the descriptor when it goes.
    EXPECT_FALSE(first);
    FileDescriptor third;
    third = std::move(second);
    // After two moves the descriptor is still open, so neither moved-from owner closed it.
    EXPECT_TRUE(is_open(fd));
    third.reset();
    EXPECT_FALSE(is_open(fd));

    // Released: it stays open for its new owner.
    fd = open_null();
    {
        FileDescriptor given(fd);
        // release returns the number and gives up ownership, so leaving the scope does not close
        // it.
        EXPECT_EQ(given.release(), fd);
    }
    EXPECT_TRUE(is_open(fd));

    // Closed by hand: the close's own outcome; closing again does nothing.
    FileDescriptor closing(fd);
    // This closes the descriptor that release left open.
    EXPECT_EQ(closing.close(), 0);
    EXPECT_FALSE(is_open(fd));
    // The owner is empty after the first close, so the second close returns 0 without touching any
    // descriptor.
    EXPECT_EQ(closing.close(), 0);
    EXPECT_FALSE(FileDescriptor(-1));
}

// Every way out of reading or replacing a file, the failures included, leaves no
// descriptor open. Each case runs in a child, some as a user without root's rights, some
// with a file-size limit that makes a write fail as a full disk does.
TEST(FileDescriptor, NoWayOutOfAReadOrASaveLeavesADescriptorOpen) {
    TempDir dir;
    write_bytes(dir / "card.csv", "Meeting,Time\nAscot,2.30\n");
    write_bytes(dir / "large.csv", std::string(5000, 'x'));
    write_bytes(dir / "evening.gxd", std::string(1000, 'e'));
    write_bytes(dir / "locked.gxd", "old");
    ::chmod((dir / "locked.gxd").c_str(), 0444);
    std::filesystem::create_directory(dir / "shared");
    write_bytes(dir / "shared/evening.gxd", "old");
    ::chmod((dir / "shared/evening.gxd").c_str(), 0666);
    ::chmod((dir / "shared").c_str(), 0555);
    make_fifo(dir / "pipe");
    std::filesystem::create_directory(dir / "folder");

    // The 1000-byte limit passes card.csv and makes the 5000-byte large.csv fail.
    const auto read = [](const std::string& path) {
        return [path] {
            std::string content;
            return read_regular_file(path, 1000, content);
        };
    };
    const auto check = [](const std::string& path) {
        return [path] { return check_regular_file(path); };
    };
    const auto opened = [](const std::string& path) {
        return [path]() -> std::optional<FileError> {
            FileError error;
            // This turns the bool result and its out-parameter into the same optional shape the
            // other actions return.
            return open_regular_file(path, error) ? std::nullopt : std::optional(error);
        };
    };
    const auto save = [](const std::string& path, std::size_t bytes) {
        return [path, bytes] {
            // The callback ignores fwrite's result, so a failing write must be reported by
            // write_file_atomically itself.
            return write_file_atomically(path, [bytes](std::FILE* file) {
                const std::string content(bytes, 's');
                std::fwrite(content.data(), 1, content.size(), file);
            });
        };
    };
    struct Case {
        const char* what;
        std::function<std::optional<FileError>()> action;
        bool fails;
        bool unprivileged = false;
        // The full-disk cases set 4096 here and save 100000 bytes, so the write runs past the
        // limit.
        uint64_t file_size_limit = 0;
    };
    for (const Case& c : {
             Case{"a card read", read(dir / "card.csv"), false},
             Case{"a file too large", read(dir / "large.csv"), true},
             Case{"a pipe read", read(dir / "pipe"), true},
             Case{"a folder read", read(dir / "folder"), true},
             Case{"a missing file read", read(dir / "missing.csv"), true},
             Case{"a file checked", check(dir / "card.csv"), false},
             Case{"a pipe checked", check(dir / "pipe"), true},
             Case{"a file opened", opened(dir / "card.csv"), false},
             Case{"a pipe opened", opened(dir / "pipe"), true},
             Case{"a save", save(dir / "evening.gxd", 2000), false},
             Case{"a save over a pipe", save(dir / "pipe", 10), true},
             Case{"a save into a missing folder", save(dir / "none/evening.gxd", 10), true},
             Case{"a save over a file that may not be written", save(dir / "locked.gxd", 10), true,
                  true},
             Case{"a save in place, in a folder that takes no new files",
                  save(dir / "shared/evening.gxd", 10), false, true},
             Case{"a save on a full disk", save(dir / "evening.gxd", 100000), true, false, 4096},
             Case{"a save in place on a full disk", save(dir / "shared/evening.gxd", 100000), true,
                  true, 4096},
         }) {
        const int outcome = run_in_child(
            [&] {
                // Both counts are taken in the child, around the action alone.
                const int before = open_descriptors();
                const bool failed = c.action().has_value();
                if (failed != c.fails)
                    return 2;
                return open_descriptors() == before ? 0 : 1;
            },
            c.unprivileged, c.file_size_limit);
        // Outcome 2 is the only code with its own note; 1 means the counts differed.
        EXPECT_EQ(outcome, 0) << c.what << (outcome == 2 ? ": not the expected outcome" : "");
    }
    ::chmod((dir / "shared").c_str(), 0755);
}

} // namespace
