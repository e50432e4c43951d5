/*
 * Tests the temporary files that atomic saves write beside their target: the name prefix, its
 * length limit, and the cleanup that the next save of the same target performs. killed_save leaves
 * a temporary file behind by killing a child mid-write, and save_in_progress holds an flock on a
 * prefixed file from another process, standing in for a concurrent save. The cleanup test then
 * checks that write_database_file removes only the leftovers of killed saves.
 */
#include "files.h"
#include "sample_models.h"

#include "storage/atomic_file.h"
#include "storage/database_file.h"
#include "storage/temporary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// A save of `path` killed while it writes: its temporary file stays behind.
void killed_save(const std::string& path) {
    run_in_child(
        [&] {
            // The flush before SIGKILL leaves the signature bytes in the temporary file with no
            // rename or cleanup; the -1 from run_in_child is ignored.
            write_file_atomically(path, [](std::FILE* file) {
                std::fputs("GLPX_7592631v11\r\n", file);
                std::fflush(file);
                ::raise(SIGKILL);
            });
            return 0;
        },
        /*unprivileged=*/false);
}

// A save in progress elsewhere: a process holding the lock on `path` until killed.
pid_t save_in_progress(const std::string& path) {
    // The pipe makes the parent wait until the lock is held, so the save that follows cannot run
    // before it.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // The alarm below ends the holder after 30 seconds even if the test never kills it.
        const int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ::flock(fd, LOCK_EX);
        [[maybe_unused]] const auto written = ::write(ready[1], "r", 1);
        ::alarm(30);
        ::pause();
        ::_exit(0);
    }
    char byte;
    [[maybe_unused]] const auto got = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return child;
}

} // namespace

TEST(TemporaryFile, ItsNameFitsBesideAnyTarget) {
    TempDir dir;
    EXPECT_EQ(temporary_prefix(dir.path(), "db.gxd"), ".db.gxd.gallopex-");
    const std::string longest(255, 'n');
    const std::string prefix = temporary_prefix(dir.path(), longest);
    // For a 255-byte target name, the prefix plus a 6-character random part fills 255 bytes
    // exactly.
    EXPECT_EQ(prefix.size() + 6, 255u);
    std::string path;
    const int fd = create_temporary_file(dir.path(), longest, path);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(path.rfind(dir / prefix, 0), 0u);
    ::close(fd);
}

// A save killed half-way leaves its temporary file; the next save of the same file removes
// what such saves left, and nothing that might be anyone else's.
TEST(TemporaryFile, TheNextSaveRemovesWhatKilledSavesLeftAndNothingElse) {
    TempDir dir;
    const std::string path = dir / "db.gxd";
    write_bytes(path, "earlier");
    killed_save(path);
    // The second save removed the first one's file, so one killed-save file remains; with Stale2
    // that makes 2.
    killed_save(path); // which removed what the first one left
    const std::string prefix = temporary_prefix(dir.path(), "db.gxd");
    // Stale2 has six name characters after the prefix, the shape the cleanup removes.
    write_bytes(dir / (prefix + "Stale2"), ""); // killed before it wrote anything
    int stale = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        stale += item.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
    ASSERT_EQ(stale, 2) << dir.listing();

    // Everything that must stay.
    write_bytes(dir / ".db.gxd.backup", "the user's own");
    write_bytes(dir / (prefix + "abcde"), "a name one letter short");
    write_bytes(dir / (prefix + "abc_ef"), "not a random part");
    write_bytes(dir / ".other.gxd.gallopex-abcdef", "another file's");
    write_bytes(dir / (prefix + "Others"), "another user's");
    // chown to another owner needs root, so the assertion stops the test when it does not hold.
    ASSERT_EQ(::chown((dir / (prefix + "Others")).c_str(), 65534, 65534), 0);
    std::filesystem::create_directory(dir / (prefix + "Folder"));
    std::filesystem::create_symlink("db.gxd", dir / (prefix + "Linked"));
    write_bytes(dir / "notes.txt", "two names");
    ASSERT_EQ(::link((dir / "notes.txt").c_str(), (dir / (prefix + "Hard01")).c_str()), 0);
    const pid_t live = save_in_progress(dir / (prefix + "Live01"));
    ASSERT_GT(live, 0);
    std::vector<std::string> kept;
    // Listed in sorted order to match the sorted names found after the save.
    for (const char* name : {"Folder", "Hard01", "Linked", "Live01", "Others", "abc_ef", "abcde"})
        kept.push_back(prefix + name);

    ASSERT_EQ(write_database_file(path, *example_model()), std::nullopt);
    ::kill(live, SIGKILL);
    ::waitpid(live, nullptr, 0);

    // Exactly the two stale files went.
    std::vector<std::string> left;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        if (item.path().filename().string().rfind(prefix, 0) == 0)
            left.push_back(item.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(read_bytes(dir / ".db.gxd.backup"), "the user's own");
    EXPECT_EQ(read_bytes(dir / ".other.gxd.gallopex-abcdef"), "another file's");
    // The save still produced the example.gxd fixture byte for byte despite the clutter.
    EXPECT_EQ(first_difference(fixture("example.gxd"), read_bytes(path)), "equal");
}
