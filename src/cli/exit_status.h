// The exit statuses of gallopex-cli. Each has one meaning, whatever the command, so that a
// script can tell them apart; every command's --help lists those it can end with.
#pragma once

#include <string>
#include <vector>

namespace gallopex::cli {

enum class ExitStatus : int {
    Done = 0,          // everything asked for was done
    NotRecognised = 1, // a file named is not a database of ours
    FileError = 2,     // a File Error, also while writing standard output or a message
    LeftOut = 3,       // done in part: rows, or one of two sheets, were left out
    NothingDone = 4,   // there was nothing to work on: nothing imported, no database read
    Usage = 64,        // wrong arguments
};

// "Exit status:" and a line per status in `statuses`, each with its meaning, for --help.
std::string exit_status_help(const std::vector<ExitStatus>& statuses);

// Every status, in order.
const std::vector<ExitStatus>& all_exit_statuses();

} // namespace gallopex::cli
