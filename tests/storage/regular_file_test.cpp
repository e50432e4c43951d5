#include "files.h"

#include "storage/regular_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

const std::string FOLDER = "Path/File access error";
const std::string PIPE = "Path/File access error (a named pipe, not a file)";
const std::string DEVICE = "Path/File access error (a device, not a file)";
const std::string SOCKET = "Path/File access error (a socket, not a file)";

// What each way in makes of `path`: the error's number and description, or "read".
struct Outcome {
    int number = 0;
    std::string description = "read";
    bool operator==(const Outcome&) const = default;
};

Outcome outcome_of(const std::optional<FileError>& error) {
    return error ? Outcome{error->number, error->description} : Outcome{};
}

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << outcome.number << " " << outcome.description;
}

// The three ways in, each in a child that must answer within the deadline: a blocking
// open of a pipe would never return.
std::vector<Outcome> try_every_way(const std::string& path) {
    std::vector<Outcome> outcomes;
    for (int way = 0; way < 3; ++way) {
        TempDir answer_dir;
        const std::string answer = answer_dir / "answer";
        const int status = run_with_deadline([&] {
            std::optional<FileError> error;
            if (way == 0) {
                std::string content;
                error = read_regular_file(path, 1 << 20, content);
            } else if (way == 1) {
                FileError opened;
                if (!open_regular_file(path, opened))
                    error = opened;
            } else {
                error = check_regular_file(path);
            }
            const Outcome outcome = outcome_of(error);
            write_bytes(answer, std::to_string(outcome.number) + "\n" + outcome.description);
            return 0;
        });
        if (status != 0) {
            outcomes.push_back(Outcome{-1, "hung or died"});
            continue;
        }
        const std::string text = read_bytes(answer);
        const auto line_end = text.find('\n');
        outcomes.push_back(Outcome{std::stoi(text.substr(0, line_end)), text.substr(line_end + 1)});
    }
    return outcomes;
}

// A file of each kind in `dir`: the regular file `file`, "folder", "pipe", "socket", and
// the links "link-to-file", "link-to-pipe" and "dangling". Returns the socket's descriptor.
int make_every_kind(const TempDir& dir, const std::string& file) {
    write_bytes(dir / file, "Ascot\r\n");
    std::filesystem::create_directory(dir / "folder");
    make_fifo(dir / "pipe");
    const int socket = make_socket(dir / "socket");
    std::filesystem::create_symlink(file, dir / "link-to-file");
    std::filesystem::create_symlink("pipe", dir / "link-to-pipe");
    std::filesystem::create_symlink("nowhere", dir / "dangling");
    return socket;
}

} // namespace

TEST(RegularFile, OnlyRegularFilesAreReadAndNothingWaits) {
    TempDir dir;
    const int socket = make_every_kind(dir, "courses.txt");
    struct Case {
        std::string path;
        Outcome expected;
    };
    for (const Case& c : {
             Case{dir / "courses.txt", {}},
             Case{dir / "link-to-file", {}},
             Case{dir / "folder", {75, FOLDER}},
             Case{dir / "pipe", {75, PIPE}},
             Case{dir / "link-to-pipe", {75, PIPE}},
             Case{dir / "socket", {75, SOCKET}},
             Case{"/dev/null", {75, DEVICE}},
             Case{"/dev/zero", {75, DEVICE}},
             Case{"/dev/urandom", {75, DEVICE}},
             Case{dir / "missing.txt", {53, "File not found"}},
             Case{dir / "dangling", {53, "File not found"}},
             Case{dir / "no/such/file.txt", {76, "Path not found"}},
             Case{"", {53, "File not found"}},
         }) {
        for (const Outcome& outcome : try_every_way(c.path))
            EXPECT_EQ(outcome, c.expected) << c.path;
    }
    ::close(socket);
}

// The look at a name for the files written through others (a PDF, a printout, the
// settings) and for the files of a folder: the same refusals, nothing opened, and a name
// with nothing behind it passed on to whatever writes it.
TEST(RegularFile, ALookAtTheNameRefusesTheSameAndOpensNothing) {
    TempDir dir;
    const int socket = make_every_kind(dir, "season.pdf");
    struct Case {
        std::string path;
        Outcome refused; // "read" for none
        bool regular;
    };
    for (const Case& c : {
             Case{dir / "season.pdf", {}, true},
             Case{dir / "link-to-file", {}, true},
             Case{dir / "folder", {75, FOLDER}, false},
             Case{dir / "pipe", {75, PIPE}, false},
             Case{dir / "link-to-pipe", {75, PIPE}, false},
             Case{dir / "socket", {75, SOCKET}, false},
             Case{"/dev/null", {75, DEVICE}, false},
             Case{dir / "missing.pdf", {}, false},
             Case{dir / "dangling", {}, false},
             Case{dir / "no/such/season.pdf", {}, false},
             Case{"", {}, false},
         }) {
        const int answered = run_with_deadline([&] {
            return (outcome_of(special_file_error(c.path)) == c.refused ? 0 : 1) +
                   (is_regular_file(c.path) == c.regular ? 0 : 2);
        });
        EXPECT_EQ(answered, 0) << c.path;
    }
    ::close(socket);
}

TEST(RegularFile, APipeWithAWriterIsRefusedToo) {
    TempDir dir;
    make_fifo(dir / "pipe");
    // A writer waiting on the other end: opening for reading would connect and then read
    // whatever it sends, for as long as it sends.
    const pid_t writer = ::fork();
    if (writer == 0) {
        FILE* out = std::fopen((dir / "pipe").c_str(), "w");
        ::alarm(10);
        while (out && std::fputs("Ascot\n", out) >= 0) {
        }
        ::_exit(0);
    }
    for (const Outcome& outcome : try_every_way(dir / "pipe"))
        EXPECT_EQ(outcome, (Outcome{75, PIPE}));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
}

TEST(RegularFile, ReadsUpToTheLimitAndRefusesMore) {
    TempDir dir;
    write_bytes(dir / "exact.txt", std::string(1000, 'x'));
    write_bytes(dir / "over.txt", std::string(1001, 'x'));
    write_bytes(dir / "large.txt", std::string(300000, 'y'));
    write_bytes(dir / "empty.txt", "");
    std::string content = "stale";
    EXPECT_EQ(read_regular_file(dir / "exact.txt", 1000, content), std::nullopt);
    EXPECT_EQ(content, std::string(1000, 'x'));
    EXPECT_EQ(read_regular_file(dir / "over.txt", 1000, content), (FileError{6, "File too large"}));
    EXPECT_EQ(read_regular_file(dir / "large.txt", 1 << 20, content), std::nullopt);
    EXPECT_EQ(content, std::string(300000, 'y'));
    EXPECT_EQ(read_regular_file(dir / "empty.txt", 1000, content), std::nullopt);
    EXPECT_EQ(content, "");
}

TEST(RegularFile, AFileThisUserMayNotReadIsPermissionDenied) {
    TempDir dir;
    const std::string path = dir / "locked.txt";
    write_bytes(path, "Ascot\r\n");
    ::chmod(path.c_str(), 0);
    const int number = run_in_child(
        [&] {
            std::string content;
            const auto error = read_regular_file(path, 1000, content);
            const auto checked = check_regular_file(path);
            return error && checked && *error == *checked ? error->number : 0;
        },
        /*unprivileged=*/true);
    EXPECT_EQ(number, 70);
}
