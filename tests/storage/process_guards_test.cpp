/*
 * Tests two process-wide guards inside forked children, so that closed descriptors, a lowered
 * file-size limit and changed signal handling never reach the test runner itself.
 */
#include "files.h"

#include "storage/process_guards.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace gallopex;
using namespace gallopex::testing;

// Started with its standard output and error closed, the program must not hand their
// numbers to the files it opens, and writing to them must still fail.
TEST(ProcessGuards, ClosedStandardDescriptorsStayUnusable) {
    TempDir dir;
    write_bytes(dir / "db.gxd", "");
    const int status = run_in_child(
        [&] {
            ::close(1);
            ::close(2);
            // Without the reservation, open would take the lowest free number, 1, and the write
            // below would land in db.gxd; the empty file checked afterwards proves it did not.
            reserve_standard_descriptors();
            const int opened = ::open((dir / "db.gxd").c_str(), O_WRONLY);
            errno = 0;
            const bool refused = ::write(1, "x", 1) < 0 && errno == EBADF;
            return opened > 2 && refused ? 0 : 1;
        },
        /*unprivileged=*/false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_bytes(dir / "db.gxd"), "");
}

TEST(ProcessGuards, AFileSizeLimitIsAWriteErrorNotTheEnd) {
    TempDir dir;
    const int status = run_in_child(
        [&] {
            // The default action is restored so only ignore_file_size_signal can keep the child
            // alive; the first 100-byte write fills the limit exactly and the second must fail
            // with EFBIG.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ignore_file_size_signal();
            const int fd = ::open((dir / "big").c_str(), O_WRONLY | O_CREAT, 0600);
            const std::string bytes(200, 'x');
            ::write(fd, bytes.data(), 100);
            errno = 0;
            return ::write(fd, bytes.data(), 100) < 0 && errno == EFBIG ? 0 : 1;
        },
        /*unprivileged=*/false);
    EXPECT_EQ(status, 0) << "-1: killed by SIGXFSZ";
}
