// Every service the program needs from the machine it runs on, behind one interface:
// message boxes, file and printer dialogs, the help viewer, sound, starting other
// programs, the program's folders, today's date, randomness, timers and page output.
//
// The Qt implementation lives in platform/qt; tests use a scriptable fake. The interface
// itself uses only the standard library, so the window-free core can talk to it.
//
// Text crosses this interface as single-byte (Latin-1) std::string; file paths are the
// bytes the operating system uses for them.
#pragma once

#include "model/text.h"
#include "platform/message.h"
#include "platform/page_output.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gallopex {

enum class DialogOutcome { Accepted, Cancelled, Failed };

struct FileDialogRequest {
    std::string title;
    // Pairs of description and pattern separated by "|":
    // "Gallopex Database (*.gxd)|*.gxd" or "Text Document (*.txt)|*.txt|All Files|*.*".
    std::string filter;
    std::string default_extension; // ".gxd"; added when the user types a name without one
    std::string initial_name;      // a folder and a pattern ("/x/*.gxd") or a file name
    bool overwrite_prompt = false; // save dialogs: ask before replacing a file
    bool hide_read_only = true;

    bool operator==(const FileDialogRequest&) const = default;
};

struct FileDialogResult {
    DialogOutcome outcome = DialogOutcome::Cancelled;
    std::string path;  // when accepted
    std::string error; // when failed: the platform's description
};

struct PrinterChoice {
    DialogOutcome outcome = DialogOutcome::Cancelled;
    std::unique_ptr<PageOutput> page; // when accepted: a fresh page on the chosen printer
    std::string error;                // when failed
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- Dialogs (owned by the window that is active when they are called) ---
    virtual MessageAnswer show_message(const Message& message) = 0;
    virtual FileDialogResult open_file_dialog(const FileDialogRequest& request) = 0;
    virtual FileDialogResult save_file_dialog(const FileDialogRequest& request) = 0;
    // The printer dialog offers no page range, no selection and no print-to-file switch.
    virtual PrinterChoice choose_printer() = 0;
    // A folder chosen in a folder dialog that opens at `initial_folder` (when it exists).
    virtual FileDialogResult choose_folder(const std::string& title,
                                           const std::string& initial_folder) = 0;

    // --- Page output without a dialog ---
    // A page written as a PDF file at `path` (A4) when the document ends. The caller has
    // made sure that `path` is no device or pipe.
    virtual std::unique_ptr<PageOutput> pdf_page(const std::string& path) = 0;

    // --- Settings of the program's own that the options file does not hold ---
    // Kept in a file of their own beside the options file, between runs. A key never
    // stored reads as nothing.
    virtual std::optional<std::string> setting(const std::string& key) = 0;
    virtual void store_setting(const std::string& key, const std::string& value) = 0;

    // --- Help viewer: topics of the program's help file ---
    virtual void show_help_topic(int topic) = 0;
    virtual void show_help_popup(int topic) = 0;
    virtual void quit_help() = 0;

    // --- Other programs and media; failures are silent unless a result says otherwise ---
    // Plays a wave file asynchronously, cutting off any clip still playing.
    virtual void play_sound(const std::string& path) = 0;
    virtual void open_web_address(const std::string& address) = 0;
    // Starts the plain-text editor with `path` as its one argument (never through a shell).
    // Returns the platform's description of the failure, or nothing when it started.
    virtual std::optional<std::string> start_text_editor(const std::string& path) = 0;

    // --- The clipboard ---
    // The text on the clipboard, as UTF-8 (not Latin-1 like the rest of this interface,
    // so that a character the database cannot store is seen as such); empty when none.
    virtual std::string clipboard_text() = 0;

    // --- Where things are ---
    // The folder that file dialogs start in: the program's own folder when it is writable,
    // otherwise the user's documents folder.
    virtual std::string program_folder() = 0;
    // The folder holding the help file and the "sound" folder.
    virtual std::string data_folder() = 0;
    // The options file glpx.ini: beside the program, or in the user's configuration folder
    // when the program's folder cannot hold it (platform_qt/options_path.h has the rule).
    virtual std::string options_file_path() = 0;

    // --- Time and chance ---
    virtual Date today() = 0;
    // The moment now in UTC, to the second: "2026-12-16T22:05:31Z".
    virtual std::string now_utc() = 0;
    virtual int random_variant() = 0; // 1 or 2, each equally likely
    // Runs `action` once, `milliseconds` later, on the user-interface thread.
    virtual void single_shot(int milliseconds, std::function<void()> action) = 0;
};

} // namespace gallopex
