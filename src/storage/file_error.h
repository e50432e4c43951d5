// File errors as the program reports them: a number and a short description, the same
// numbers on every platform so that messages and tests can rely on them.
#pragma once

#include <string>
#include <system_error>

namespace gallopex {

namespace file_errors {
inline constexpr int OVERFLOW_ERROR = 6;
inline constexpr int NAME_TOO_LONG = 52;
inline constexpr int FILE_NOT_FOUND = 53;
inline constexpr int DEVICE_IO_ERROR = 57;
inline constexpr int DISK_FULL = 61;
inline constexpr int INPUT_PAST_END = 62;
inline constexpr int PERMISSION_DENIED = 70;
inline constexpr int PATH_FILE_ACCESS = 75;
inline constexpr int PATH_NOT_FOUND = 76;
} // namespace file_errors

struct FileError {
    int number = 0;
    std::string description;

    bool operator==(const FileError&) const = default;
};

// The error with `number` and its description ("File not found" for 53, ...). Numbers
// outside the table get the description of 75, "Path/File access error".
FileError file_error(int number);

// The program's error for an errno value. ENOENT is "File not found"; a caller that knows
// the folder itself is missing uses `file_error_for_path`. A name longer than the system
// allows is 52 "File name too long"; a loop of symbolic links is 75 saying so.
FileError file_error_from_errno(int error_number);
FileError file_error_from_code(const std::error_code& code);

// A file larger than the program takes: 6 "Overflow", described as "File too large".
FileError file_too_large_error();

// As file_error_from_errno, but a missing file whose folder is missing too becomes
// 76 "Path not found".
FileError file_error_for_path(int error_number, const std::string& path);

} // namespace gallopex
