// The options file "glpx.ini": six lines ended by CR LF holding the user's settings.
//
//   1  "GLPX_7592631v11"
//   2  metricset   "0" imperial, "1" metric
//   3  soundon     "1" commentary on, "0" off
//   4  meetdata    "0" built-in course list, "1" the user's file
//   5  datafilename, possibly empty
//   6  poundsonly  "1" pounds only, "0" stones and pounds
//
// The numeric lines are read with value_of, so any text starting with a number will do.
// Which file is used is the platform's choice (Platform::options_file_path): glpx.ini in
// the program's folder when it is there, else in the user's configuration folder
// ($XDG_CONFIG_HOME/gallopex/, or ~/.config/gallopex/) when it is there; on the first run
// the program's folder when it is writable, else the configuration folder. Every
// function here takes the path.
#pragma once

#include "model/model.h"
#include "platform/message.h"
#include "storage/file_error.h"

#include <cstdio>
#include <optional>
#include <string>

namespace gallopex {

inline constexpr const char* OPTIONS_FILE_NAME = "glpx.ini";

// Reads the options into `settings`. A missing file is the first run: tutorial_mode
// becomes 1 and the default file is written (its message, if that fails, is returned).
// Otherwise returns the message to show when the file is unusable: a wrong first line
// leaves `settings` untouched; a read error part-way keeps the settings read before it.
std::optional<Message> load_options(const std::string& path, Settings& settings, AppState& state);

// The options window's Save: writes `chosen` (each number as "0" or "1") and, once the
// file is in place, makes them the settings in memory. On failure the earlier file and
// the settings in memory stay as they were, and the message to show is returned; the
// window stays open.
std::optional<Message> save_options(const std::string& path, const Settings& chosen,
                                    Settings& settings);

// The reading itself, for a stream.
struct OptionsRead {
    bool wrong_signature = false;
    std::optional<FileError> error; // a read error after `settings` got what came before
};
OptionsRead read_options(std::FILE* file, Settings& settings);

} // namespace gallopex
