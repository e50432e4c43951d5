// Scratch folders and whole-file helpers for the file tests, plus a way to run a piece
// of code where the operating system really refuses writes (tests often run as root,
// for whom permission bits mean nothing).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace gallopex::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // The names in the folder, sorted (to check that nothing was left behind).
    std::string listing() const { return listing_of(path_); }
    static std::string listing_of(const std::string& folder);

private:
    std::string path_;
};

std::string read_bytes(const std::string& path);
void write_bytes(const std::string& path, const std::string& bytes);
std::string fixture(const std::string& name); // the bytes of tests/storage/data/<name>

// The position of the first differing byte, or "equal": a readable failure for large files.
std::string first_difference(const std::string& expected, const std::string& actual);

// Runs `body` in a child process and returns what it returned (0..255), or -1 when the
// child died. With `unprivileged` the child first gives up root, so that permission bits
// apply; with `file_size_limit` above 0 writing past that many bytes fails as it does on
// a full disk.
int run_in_child(const std::function<int()>& body, bool unprivileged, uint64_t file_size_limit = 0);

// Runs `body` in a child process that is killed after `seconds`: what it returned, or -1
// when it died or hung (a read waiting on a pipe for ever fails the test instead).
int run_with_deadline(const std::function<int()>& body, unsigned seconds = 10);

// Special files for the tests that offer them where a file is expected.
void make_fifo(const std::string& path);
// A listening Unix socket; the returned descriptor keeps it open until closed.
int make_socket(const std::string& path);

} // namespace gallopex::testing
