// The File menu as operations on the model: New Database, Open Database (and opening the
// database named on the command line), Save Database and Save Database As. They change
// the model and return what the main window must do and show; the window keeps its own
// part (row and button resets, the redraw, the scroll bar).
#pragma once

#include "model/model.h"
#include "platform/message.h"
#include "platform/platform.h"
#include "storage/file_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gallopex {

struct ScrollRange {
    bool enabled = false;
    int16_t minimum = 1;
    int16_t maximum = 1;

    bool operator==(const ScrollRange&) const = default;
};

struct OpenResult {
    // The model now holds the file: the window resets its choices, buttons and rows,
    // redraws, and sets the scroll bar to value 1 with `scroll`.
    bool loaded = false;
    bool not_recognised = false; // the file was refused as not one of ours
    // Shown first, when present: the error that stopped the read (nothing changed), or
    // the notice that only the first 180 entries were loaded.
    std::optional<Message> message;
    ScrollRange scroll;
};

struct SaveResult {
    // True when the database has no file name yet: run Save Database As instead.
    bool needs_name = false;
    bool written = false;           // the whole database reached the file
    std::optional<Message> message; // the error to show
};

// --- The commands ------------------------------------------------------------------------

// New Database, the model's part: every position cleared, counters at 1, no file name;
// settings and the tutorial state stay. The window then empties its rows and disables the
// scroll bar (value 1, range 1..1).
void new_database(Model& model);

// Reads `file_name` and, only when the whole database was read, puts it in place of the
// current one: metricset from the file, next_free from the entries found, top_row 1,
// window_level 0, db_file_name = file_name. A failed read leaves the model as it was.
// Open Database calls this with the dialog's answer; start-up with the command line.
OpenResult open_database_file(Model& model, const std::string& file_name);

// Start-up: opens the database named on the command line (given as one text, cleaned
// with clean_command_line). Does nothing during the tutorial or for an empty line.
OpenResult open_command_line(Model& model, std::string_view command_line);

// Save Database: writes to db_file_name (errors say "while writing the file"). Asks
// nothing; the dialog-driven save_database below checks for changes by others first.
SaveResult save_database_file(Model& model);

// --- The same commands driven through the platform's dialogs ----------------------------
// They do nothing while a window is open over the main window (window_level above 0);
// Open also does nothing during the tutorial. A cancelled dialog changes nothing and
// shows nothing. A failed dialog shows nothing either.

OpenResult open_database(Model& model, Platform& platform);
// Falls back to Save As. When another program has written the file since this one opened
// or last saved it, asks before overwriting it; No writes nothing (and shows nothing).
// Save As opens in `folder`, or in the program's folder when it is empty.
SaveResult save_database(Model& model, Platform& platform, const std::string& folder = {});
SaveResult save_database_as(Model& model, Platform& platform, const std::string& folder = {});

// Import Race Cards and Import Results: the whole of the card's (or the sheet's) file
// into `text`, when it is a regular file of at most CARD_MAX_BYTES; otherwise its File
// Error. Safe to run on a thread of its own.
std::optional<FileError> read_card_file(const std::string& path, std::string& text);

// --- Pieces ------------------------------------------------------------------------------

FileDialogRequest save_database_request(const std::string& program_folder, const Date& today);

// The program's command line as one text: every double quote becomes a blank, then the
// blanks at both ends go. An empty result means there is nothing to open.
std::string clean_command_line(std::string_view command_line);

// The messages of the file commands.
Message changed_on_disk_question(const std::string& file_name);
Message file_error_message(const FileError& error, std::string_view verb_phrase,
                           const std::string& file_name);
inline constexpr std::string_view WHILE_OPENING = "while opening the file ";
inline constexpr std::string_view WHILE_WRITING = "while writing the file ";

} // namespace gallopex
