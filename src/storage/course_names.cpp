/*
 * Supplies the course names offered for a meeting: the 77 built-in names, or the lines of a course
 * file chosen in the options. read_course_file reads a file line by line under a byte limit and a
 * name limit; add_file_courses opens the file and turns any failure into an "Options Error"
 * message naming it; fill_course_list picks the source from settings.meetdata and falls back to
 * the built-in names when the file gives none.
 */
#include "storage/course_names.h"

#include "storage/record_reader.h"

namespace gallopex {

// The names are handed out in this order as they stand; add_courses copies all 77.
const std::array<std::string_view, 77> BUILT_IN_COURSES = {
    "Aintree",        "Ascot",         "Auteuil",      "Ayr",
    "Bangor",         "Bath",          "Beverley",     "Brighton",
    "Carlisle",       "The Curragh",   "Cartmel",      "Cheltenham",
    "Chantilly",      "Catterick",     "Chepstow",     "Chester",
    "Devon & Exeter", "Deauville",     "Doncaster",    "Edinburgh",
    "Epsom",          "Evry",          "Exeter",       "Fairyhouse",
    "Fakenham",       "Folkestone",    "Fontwell",     "Goodwood",
    "Galway",         "Hamilton",      "Haydock",      "Hereford",
    "Hexham",         "Huntingdon",    "Kelso",        "Kempton",
    "Leicester",      "Leopardstown",  "Lingfield",    "Liverpool",
    "Longchamp",      "Ludlow",        "Market Rasen", "Maisons-Laffitte",
    "Musselburgh",    "Naas",          "Navan",        "Newmarket",
    "Newbury",        "Newcastle",     "Newton Abbot", "Nottingham",
    "Perth",          "Plumpton",      "Pontefract",   "Pheonix Park",
    "Punchestown",    "Redcar",        "Ripon",        "Saint-Cloud",
    "Salisbury",      "Sandown",       "Sedgefield",   "Southwell",
    "Stratford",      "Taunton",       "Thirsk",       "Towcester",
    "Uttoxeter",      "Warwick",       "Wetherby",     "Wincanton",
    "Windsor",        "Wolverhampton", "Worcester",    "Yarmouth",
    "York",
};

std::vector<std::string> add_courses() {
    return std::vector<std::string>(BUILT_IN_COURSES.begin(), BUILT_IN_COURSES.end());
}

// Lines holding a '#' are counted toward the byte limit but not kept as names. For "Ascot",
// "#note", "York" the byte count runs 6, 12, 17 and the names are Ascot and York. On a limit or a
// read error the names read so far stay in the result beside the error.
CourseFileRead read_course_file(std::FILE* file) {
    CourseFileRead result;
    RecordReader lines(file, LineEnds::AnyNewline);
    std::string line;
    std::size_t bytes = 0;
    // The first line is read before the end is tested: an empty file is a read error.
    do {
        const RecordStatus status = lines.next(line);
        if (status != RecordStatus::Record) {
            result.error = lines.error_for(status);
            break;
        }
        // A two-byte line end is counted as one, so the count can fall short of the file's size.
        bytes += line.size() + 1; // a line end is one byte or two
        const bool name = line.find('#') == std::string::npos;
        // The name test comes before the push: a name line arriving when the list already holds
        // MAX_COURSE_NAMES names is the error, while a comment line there is not.
        if (bytes > MAX_COURSE_FILE_BYTES || (name && result.names.size() == MAX_COURSE_NAMES)) {
            result.error = file_too_large_error();
            result.error->description += " (more than 10,000 names or 1 MiB)";
            break;
        }
        if (name)
            result.names.push_back(line);
    } while (!lines.at_end());
    return result;
}

// On error the message is set and any names read before the failure are still returned.
CourseNames add_file_courses(const std::string& path) {
    CourseNames result;
    std::optional<FileError> error;
    FileError open_error;
    if (FileHandle file = open_regular_file(path, open_error)) {
        CourseFileRead read = read_course_file(file.get());
        result.names = std::move(read.names);
        error = read.error;
    } else {
        error = open_error;
    }
    if (error) {
        // The description names the file, so that a user whose file went missing (or whose
        // options name an old path) can see which one.
        Message message{MessageIcon::Exclamation, "Options Error",
                        "Gallopex encountered an error while reading the course name "
                        "database.\n\n" +
                            error->description};
        // An empty path gets a note in place of a quoted name.
        if (path.empty()) {
            message.text += " (no file name given)";
        } else {
            message.text += ": \"";
            append_file_name(message, path);
            message.text += "\"";
        }
        result.message = message;
    }
    return result;
}

Message course_file_edit_message(const std::string& path, const std::string& description) {
    Message message{MessageIcon::Exclamation, "Options Error",
                    "Gallopex encountered an error while attempting to edit\nthe file \""};
    append_file_name(message, path);
    message.text += "\".\n\n" + description;
    return message;
}

CourseNames fill_course_list(const Settings& settings) {
    CourseNames result;
    // meetdata 0 gives the built-in names, 1 the file's; any other value gives no names and no
    // message.
    if (settings.meetdata == 0) {
        result.names = add_courses();
    } else if (settings.meetdata == 1) {
        result = add_file_courses(settings.datafilename);
        // An empty file list takes the built-in names, while the error message, if any, is kept to
        // be shown.
        if (result.names.empty())
            result.names = add_courses();
    }
    return result;
}

} // namespace gallopex
