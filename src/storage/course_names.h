// The race-course names offered when a meeting is named: a built-in list of 77 courses,
// or the names in a text file of the user's (one per line; lines holding "#" are
// comments; an empty line is an empty name).
#pragma once

#include "model/model.h"
#include "platform/message.h"
#include "storage/file_error.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

// Far above any real list of courses: a file beyond either is a read error ("File too
// large"), and the names read up to there stay, as after any read error.
inline constexpr std::size_t MAX_COURSE_NAMES = 10000;
inline constexpr std::size_t MAX_COURSE_FILE_BYTES = 1 << 20;

// In the order they are added; the name field sorts them itself.
extern const std::array<std::string_view, 77> BUILT_IN_COURSES;

struct CourseNames {
    std::vector<std::string> names;
    std::optional<Message> message; // to show, when the file could not be read
};

// The built-in names.
std::vector<std::string> add_courses();

// The names of the course file at `path`. Lines end with CR, CR LF or LF (editors on
// this system write LF). An empty file, like a missing one, is a read error; on any
// error the names read before it are kept and the message, naming the file, is returned.
CourseNames add_file_courses(const std::string& path);

// Start-up and the options window's Save: meetdata 0 the built-in names; 1 the file's,
// or the built-in names when the file gave none (after its message); any other value
// an empty list.
CourseNames fill_course_list(const Settings& settings);

// "Edit Database" refused (the file cannot be read as a regular file, see
// check_regular_file, or no editor starts): the message, with the system's description.
Message course_file_edit_message(const std::string& path, const std::string& description);

// The reading itself, for a stream: the names, and the error that ended it if any. Stops
// at MAX_COURSE_NAMES names or about MAX_COURSE_FILE_BYTES bytes.
struct CourseFileRead {
    std::vector<std::string> names;
    std::optional<FileError> error;
};
CourseFileRead read_course_file(std::FILE* file);

} // namespace gallopex
