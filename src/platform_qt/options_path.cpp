/*
 * Decides where glpx.ini is kept: installed_layout judges the program folder's layout on disk,
 * options_config_folder builds the configuration folder from the environment values, and
 * options_file_path_for chooses between the two from the facts gathered.
 */
#include "platform_qt/options_path.h"

#include "storage/file_path.h"

#include <sys/stat.h>

namespace gallopex {

bool installed_layout(const std::string& program_folder) {
    std::string folder = program_folder;
    // Trailing slashes are dropped, so "/usr/bin/" is judged as "/usr/bin"; a lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // A name with no slash has no parent folder to hold share/gallopex.
    if (folder.find('/') == std::string::npos || file_name_of(folder) != "bin")
        return false;
    struct stat data {};
    const std::string share = path_in(folder_of(folder), "share/gallopex");
    return ::stat(share.c_str(), &data) == 0 && S_ISDIR(data.st_mode);
}

std::string options_file_path_for(const OptionsFileFacts& facts) {
    static const std::string file_name = "glpx.ini";
    if (facts.installed)
        return path_in(facts.config_folder, file_name);
    if (facts.in_program_folder)
        return path_in(facts.program_folder, file_name);
    if (facts.in_config_folder)
        return path_in(facts.config_folder, file_name);
    if (facts.program_folder_writable)
        return path_in(facts.program_folder, file_name);
    return path_in(facts.config_folder, file_name);
}

std::string options_config_folder(const std::string& xdg_config_home, const std::string& home) {
    // A relative XDG_CONFIG_HOME is ignored.
    if (!xdg_config_home.empty() && xdg_config_home.front() == '/')
        return path_in(xdg_config_home, "gallopex");
    return path_in(path_in(home, ".config"), "gallopex");
}

} // namespace gallopex
