// The platform services on Qt: message boxes and dialogs owned by the active window, the
// help viewer, sound, other programs, folders, time and timers, and printing. Create it
// after the QApplication and keep it for the program's life.
#pragma once

#include "platform/platform.h"

#include <QString>

#include <memory>

namespace gallopex {

class HelpViewer;
class SoundLoader;

class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    MessageAnswer show_message(const Message& message) override;
    FileDialogResult open_file_dialog(const FileDialogRequest& request) override;
    FileDialogResult save_file_dialog(const FileDialogRequest& request) override;
    PrinterChoice choose_printer() override;
    FileDialogResult choose_folder(const std::string& title,
                                   const std::string& initial_folder) override;
    std::unique_ptr<PageOutput> pdf_page(const std::string& path) override;
    std::optional<std::string> setting(const std::string& key) override;
    void store_setting(const std::string& key, const std::string& value) override;

    void show_help_topic(int topic) override;
    void show_help_popup(int topic) override;
    void quit_help() override;

    void play_sound(const std::string& path) override;
    void open_web_address(const std::string& address) override;
    std::optional<std::string> start_text_editor(const std::string& path) override;

    std::string clipboard_text() override;
    std::string program_folder() override;
    std::string data_folder() override;
    std::string options_file_path() override;

    Date today() override;
    std::string now_utc() override;
    int random_variant() override;
    void single_shot(int milliseconds, std::function<void()> action) override;

    // The help viewer, created on first use (tests look at its windows).
    HelpViewer& help();

private:
    FileDialogResult file_dialog(const FileDialogRequest& request, bool save);

    std::unique_ptr<HelpViewer> help_;
    std::unique_ptr<SoundLoader> sound_;
};

// The folder of the running program.
QString executable_folder();

} // namespace gallopex
