/*
 * Checks that errno values map to fixed FileError number-and-description pairs, that a raw errno
 * and a std::error_code in the generic category give the same pair, that file_error looks pairs up
 * by number, and that a missing file is told apart from a missing folder.
 */
#include "files.h"

#include "storage/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using namespace gallopex;

TEST(FileError, NumbersAndDescriptions) {
    struct Case {
        int error_number;
        FileError expected;
    };
    for (const Case& c : {
             Case{ENOENT, {53, "File not found"}},
             Case{EACCES, {70, "Permission denied"}},
             Case{EPERM, {70, "Permission denied"}},
             Case{EROFS, {70, "Permission denied"}},
             Case{ENOSPC, {61, "Disk full"}},
             Case{EDQUOT, {61, "Disk full"}},
             Case{EFBIG, {61, "Disk full"}},
             Case{EIO, {57, "Device I/O error"}},
             Case{ENOTDIR, {76, "Path not found"}},
             Case{EISDIR, {75, "Path/File access error"}},
             Case{EBUSY, {75, "Path/File access error"}},
             Case{ENAMETOOLONG, {52, "File name too long"}},
             Case{ELOOP, {75, "Path/File access error (symbolic links in a loop)"}},
         }) {
        // Both routes must give the same pair for every case.
        EXPECT_EQ(file_error_from_errno(c.error_number), c.expected) << c.error_number;
        EXPECT_EQ(file_error_from_code(std::error_code(c.error_number, std::generic_category())),
                  c.expected);
    }
    EXPECT_EQ(file_error(62), (FileError{62, "Input past end of file"}));
    EXPECT_EQ(file_error(6), (FileError{6, "Overflow"}));
}

TEST(FileError, AMissingFolderIsPathNotFound) {
    gallopex::testing::TempDir dir;
    // The temporary folder exists, so only the file is missing.
    EXPECT_EQ(file_error_for_path(ENOENT, dir / "missing.gxd").number, 53);
    // The parent folder is missing too, which gives a different number than a missing file alone.
    EXPECT_EQ(file_error_for_path(ENOENT, dir / "missing/db.gxd").number, 76);
    // A name with no folder part stays a missing file.
    EXPECT_EQ(file_error_for_path(ENOENT, "relative-missing.gxd").number, 53);
}
