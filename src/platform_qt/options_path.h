// Where the options file lives. A build tree or a portable copy keeps glpx.ini beside the
// program; an installed program keeps it in the user's configuration folder, even when
// its folder happens to be writable (an administrator's session), so that nothing is
// ever written among the system's programs.
#pragma once

#include <string>

namespace gallopex {

// Whether the program in `program_folder` is installed under a prefix: the folder is
// <prefix>/bin and <prefix>/share/gallopex holds its data. A build tree or a portable copy
// keeps its data beside the program instead. Judged by that layout, never by one data
// file: a portable copy whose help file went missing is still a portable copy, and keeps
// using the glpx.ini beside it.
bool installed_layout(const std::string& program_folder);

struct OptionsFileFacts {
    std::string program_folder; // the executable's folder
    // Installed under a prefix: the program's data lies in <prefix>/share/gallopex, not
    // beside it (see QtPlatform::data_folder()).
    bool installed = false;
    bool in_program_folder = false; // glpx.ini exists there
    bool program_folder_writable = false;
    std::string config_folder;     // see options_config_folder()
    bool in_config_folder = false; // glpx.ini exists there
};

// The options file to read and write. An installed program: always the one in the
// configuration folder. Otherwise the one beside the program when it exists there, else
// the one in the configuration folder when it exists there; on a first run (neither
// exists) beside the program when that folder is writable, else in the configuration folder.
std::string options_file_path_for(const OptionsFileFacts& facts);

// $XDG_CONFIG_HOME/gallopex, or ~/.config/gallopex when XDG_CONFIG_HOME is unset, empty or
// not an absolute path (as the XDG rules say such a value is to be ignored).
std::string options_config_folder(const std::string& xdg_config_home, const std::string& home);

} // namespace gallopex
