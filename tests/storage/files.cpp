/*
 * Helpers for the storage tests: a scratch folder that is emptied and removed on destruction,
 * whole-file binary reads and writes, fixture lookup, a readable byte comparison, and ways to run
 * test code in a forked child. The children report only through their exit status, so a body's
 * result is cut to its low 8 bits, and the parent sees -1 when the child did not exit normally.
 * run_in_child can drop root and cap file size before the body runs, while run_with_deadline arms
 * an alarm first. The special-file makers build a named pipe and a listening Unix socket.
 */
#include "files.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace gallopex::testing {

TempDir::TempDir() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must sit in a mutable string
    // that then becomes the path.
    std::string pattern = (std::filesystem::temp_directory_path() / "gallopex-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    // path_ is set only after mkdtemp succeeded; when the constructor throws, no destructor runs
    // and nothing is removed.
    path_ = pattern;
    // Reachable by the unprivileged child of run_in_child.
    std::filesystem::permissions(path_, std::filesystem::perms(0755));
}

TempDir::~TempDir() {
    // All errors land in one ignored code so the destructor never throws; a folder that is already
    // gone just ends the loop at once.
    std::error_code ignored;
    // Folders a test made read-only must become writable again to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms(0755), ignored);
    // This runs after the permission pass because removing an entry needs write permission on the
    // folder that holds it.
    std::filesystem::remove_all(path_, ignored);
}

// Sorting makes the text independent of directory order so listings compare as strings; an empty
// folder gives "", and a folder that cannot be listed throws filesystem_error.
std::string TempDir::listing_of(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names)
        text += name + "\n";
    return text;
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Binary mode keeps CR LF pairs unchanged, which the options-file tests compare byte for byte.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers both a failed open and a short write, since a stream that failed to open
    // stays failed and the write does nothing.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string fixture(const std::string& name) {
    // Appended in place: GCC 12 takes a chain of + on a temporary for a write out of bounds.
    std::string path = GALLOPEX_TEST_DATA;
    path += '/';
    path += name;
    return read_bytes(path);
}

std::string first_difference(const std::string& expected, const std::string& actual) {
    // With expected "abc" and actual "abd" the mismatch is at offset 2; when one string is a
    // prefix of the other, offset is the shorter length.
    const auto mismatch =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (mismatch.first == expected.end() && mismatch.second == actual.end())
        return "equal";
    const auto offset = mismatch.first - expected.begin();
    auto around = [offset](const std::string& s) {
        // For offset 100 the window starts at 80 and spans 40 bytes, so the differing byte sits 20
        // in; min keeps substr from throwing when the start lies past a shorter string.
        const auto from = static_cast<size_t>(std::max<std::ptrdiff_t>(0, offset - 20));
        return s.substr(std::min(from, s.size()), 40);
    };
    return "first difference at byte " + std::to_string(offset) + " (sizes " +
           std::to_string(expected.size()) + " and " + std::to_string(actual.size()) +
           "): expected \"" + around(expected) + "\", got \"" + around(actual) + "\"";
}

int run_in_child(const std::function<int()>& body, bool unprivileged, uint64_t file_size_limit) {
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Only a root child changes identity; any other user already meets permission bits.
        if (unprivileged && ::geteuid() == 0) {
            constexpr uid_t NOBODY = 65534;
            // The group is changed first, because after setuid the process may no longer change
            // its group.
            if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
                ::_exit(254);
        }
        if (file_size_limit > 0) {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
            const rlimit limit{file_size_limit, file_size_limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(253);
        }
        ::_exit(body() & 0xff);
    }
    int status = 0;
    // A child ended by a signal, such as SIGKILL, SIGALRM or SIGXFSZ, is not WIFEXITED and yields
    // -1.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int run_with_deadline(const std::function<int()>& body, unsigned seconds) {
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::alarm(seconds); // SIGALRM ends a child that hangs
        ::_exit(body() & 0xff);
    }
    // The alarm lives only in the child, so the parent just waits; SIGALRM's default action kills
    // the child, which shows here as -1.
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void make_fifo(const std::string& path) {
    // Fails when anything already exists at the path.
    if (::mkfifo(path.c_str(), 0666) != 0)
        throw std::runtime_error("mkfifo failed: " + path);
}

int make_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL, so the longest accepted path is one
    // byte shorter than the array; the memcpy copies the NUL too.
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0)
        throw std::runtime_error("cannot make a socket at " + path);
    return fd;
}

} // namespace gallopex::testing
