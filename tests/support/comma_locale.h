// A locale that writes numbers with a decimal comma (German), for checking that the files
// and the command-line output do not follow the user's locale. The machine need not have
// it installed: it is compiled once per test run with localedef into a folder of its own.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace gallopex::testing {

inline const char* const COMMA_LOCALE = "de_DE.UTF-8";

// The folder to give as LOCPATH, or empty when the locale cannot be made here.
inline std::string comma_locale_folder() {
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        const fs::path dir =
            fs::temp_directory_path() / ("gallopex-comma-locale-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / COMMA_LOCALE).string() + "' >/dev/null 2>&1";
        // localedef may report warnings with a non-zero status and still build the locale.
        (void)std::system(command.c_str());
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() /
                               ("gallopex-comma-locale-" + std::to_string(::getpid())),
                           ignored);
        });
        return fs::exists(dir / COMMA_LOCALE / "LC_NUMERIC") ? dir.string() : std::string();
    }();
    return folder;
}

// Switches this process to the comma locale; true when the C library now writes 3,5.
inline bool use_comma_locale() {
    const std::string folder = comma_locale_folder();
    if (folder.empty())
        return false;
    ::setenv("LOCPATH", folder.c_str(), 1);
    if (!std::setlocale(LC_ALL, COMMA_LOCALE))
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 3.5);
    return std::string(text) == "3,5";
}

} // namespace gallopex::testing
