/*
 * Gives each exit status a meaning and lays them out as the "Exit status:" block that ends every
 * help text, the program's usage included.
 */
#include "exit_status.h"

namespace gallopex::cli {

namespace {

// What a status means, wrapped like the rest of the help.
const char* meaning(ExitStatus status) {
    switch (status) {
    case ExitStatus::Done:
        return "done";
    case ExitStatus::NotRecognised:
        // Continuation lines start with six spaces so they line up under the text after "  N   ".
        return "not recognised: a file named is not a Gallopex database, or no row of\n"
               "      the exchange's file matched a runner of the saved evenings";
    case ExitStatus::FileError:
        return "a File Error: a file could not be read or written, or the output\n"
               "      or a message could not be written";
    case ExitStatus::LeftOut:
        return "done in part: rows, or one of the two sheets, were left out";
    case ExitStatus::NothingDone:
        return "nothing done: nothing could be imported, or no database was read";
    case ExitStatus::Usage:
        return "wrong arguments";
    }
    // Reached only by a value outside the listed enumerators, which gets an empty meaning.
    return "";
}

} // namespace

const std::vector<ExitStatus>& all_exit_statuses() {
    // This order is the order the program's usage lists the statuses in.
    static const std::vector<ExitStatus> statuses = {
        ExitStatus::Done,    ExitStatus::NotRecognised, ExitStatus::FileError,
        ExitStatus::LeftOut, ExitStatus::NothingDone,   ExitStatus::Usage};
    return statuses;
}

std::string exit_status_help(const std::vector<ExitStatus>& statuses) {
    std::string text = "Exit status:\n";
    for (const ExitStatus status : statuses) {
        const std::string number = std::to_string(static_cast<int>(status));
        // Pads the number to four columns: "0" gets three spaces and "64" two, so every meaning
        // starts in the same column.
        text += "  " + number + std::string(4 - number.size(), ' ') + meaning(status) + "\n";
    }
    return text;
}

} // namespace gallopex::cli
