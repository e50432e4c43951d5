/*
 * Works out where the options file glpx.ini lives, from facts about the folders that the caller
 * gathers, and which configuration folder it falls back on.
 */
#include "platform/qt/options_path.h"

namespace gallopex {

namespace {

// A folder that is empty or already ends in "/" gets no extra slash: "/x/" gives "/x/glpx.ini", ""
// gives the bare name.
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

std::string options_file_path_for(const OptionsFileFacts& facts) {
    static const std::string file_name = "glpx.ini";
    // The facts are tried in this order and the first that holds decides; when none holds, the
    // configuration folder is used.
    if (facts.installed)
        return join(facts.config_folder, file_name);
    if (facts.in_program_folder)
        return join(facts.program_folder, file_name);
    if (facts.in_config_folder)
        return join(facts.config_folder, file_name);
    if (facts.program_folder_writable)
        return join(facts.program_folder, file_name);
    return join(facts.config_folder, file_name);
}

std::string options_config_folder(const std::string& xdg_config_home, const std::string& home) {
    // The configuration home counts only when it is an absolute path; otherwise the folder is
    // home/.config/gallopex.
    if (!xdg_config_home.empty() && xdg_config_home.front() == '/')
        return join(xdg_config_home, "gallopex");
    return join(join(home, ".config"), "gallopex");
}

} // namespace gallopex
