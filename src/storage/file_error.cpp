/*
 * Turns system errors into the program's fixed error numbers and their descriptions: an errno
 * value goes through one table to a number, and the number through another to its text. Only
 * file_error_for_path looks at the disk.
 */
#include "storage/file_error.h"

#include "storage/file_path.h"

#include <cerrno>
#include <sys/stat.h>

namespace gallopex {

namespace {

// Any number without its own case, 75 included, falls to the default text.
const char* description_of(int number) {
    using namespace file_errors;
    switch (number) {
    case OVERFLOW_ERROR:
        return "Overflow";
    case NAME_TOO_LONG:
        return "File name too long";
    case FILE_NOT_FOUND:
        return "File not found";
    case DEVICE_IO_ERROR:
        return "Device I/O error";
    case DISK_FULL:
        return "Disk full";
    case INPUT_PAST_END:
        return "Input past end of file";
    case PERMISSION_DENIED:
        return "Permission denied";
    case PATH_NOT_FOUND:
        return "Path not found";
    default:
        return "Path/File access error";
    }
}

// Several errno values share one number: a read-only file system or a busy executable is reported
// as permission denied.
int number_of(int error_number) {
    using namespace file_errors;
    switch (error_number) {
    case ENOENT:
        return FILE_NOT_FOUND;
    case ENOTDIR:
        return PATH_NOT_FOUND;
    case ENAMETOOLONG:
        return NAME_TOO_LONG;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return PERMISSION_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DISK_FULL;
    case EIO:
        return DEVICE_IO_ERROR;
    default: // EISDIR, EBUSY, EEXIST, EXDEV, EMFILE, ...
        return PATH_FILE_ACCESS;
    }
}

} // namespace

FileError file_error(int number) {
    return FileError{number, description_of(number)};
}

FileError file_error_from_errno(int error_number) {
    FileError error = file_error(number_of(error_number));
    if (error_number == ELOOP)
        error.description += " (symbolic links in a loop)";
    return error;
}

FileError file_error_from_code(const std::error_code& code) {
    // Values in other categories are not errno numbers, so they become only the general access
    // error.
    if (code.category() == std::generic_category() || code.category() == std::system_category())
        return file_error_from_errno(code.value());
    return file_error(file_errors::PATH_FILE_ACCESS);
}

FileError file_too_large_error() {
    return FileError{file_errors::OVERFLOW_ERROR, "File too large"};
}

FileError file_error_for_path(int error_number, const std::string& path) {
    // "/no/such/card.csv" fails with ENOENT; stat of "/no/such" fails too, so the result is 76,
    // not 53. An empty path skips this check.
    if (error_number == ENOENT && !path.empty()) {
        struct stat folder {};
        if (::stat(folder_of(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
            return file_error(file_errors::PATH_NOT_FOUND);
    }
    return file_error_from_errno(error_number);
}

} // namespace gallopex
