#include "platform_qt/options_path.h"

#include <sys/stat.h>

namespace gallopex {

namespace {

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

bool installed_layout(const std::string& program_folder) {
    std::string folder = program_folder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const auto slash = folder.find_last_of('/');
    if (slash == std::string::npos || folder.substr(slash + 1) != "bin")
        return false;
    struct stat data {};
    const std::string prefix = slash == 0 ? "" : folder.substr(0, slash);
    return ::stat((prefix + "/share/gallopex").c_str(), &data) == 0 && S_ISDIR(data.st_mode);
}

std::string options_file_path_for(const OptionsFileFacts& facts) {
    static const std::string file_name = "glpx.ini";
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
    if (!xdg_config_home.empty() && xdg_config_home.front() == '/')
        return join(xdg_config_home, "gallopex");
    return join(join(home, ".config"), "gallopex");
}

} // namespace gallopex
