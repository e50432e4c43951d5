// A platform for tests: it records every message, dialog, help call, sound and program
// start, and answers from a script. Unscripted questions get `default_answer`; unscripted
// file dialogs and the printer dialog are cancelled.
#pragma once

#include "platform/platform.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gallopex {

class FakePlatform : public Platform {
public:
    // --- Script ---
    std::deque<MessageAnswer> message_answers; // consumed by questions in order
    MessageAnswer default_answer = MessageAnswer::Yes;
    // Unscripted Yes/No/Cancel questions (save unsaved work first?) go on without saving.
    MessageAnswer three_way_default = MessageAnswer::No;
    std::deque<FileDialogResult> open_results;
    std::deque<FileDialogResult> save_results;
    // Each printer dialog takes the next outcome; an accepted one gets a page from
    // `make_page` (tests usually hand out a recording page and keep a pointer to it).
    std::deque<DialogOutcome> printer_outcomes;
    std::string printer_error = "The printer is not responding.";
    std::function<std::unique_ptr<PageOutput>()> make_page;
    std::deque<FileDialogResult> folder_results; // folder dialogs; cancelled when empty
    std::map<std::string, std::string> settings; // what setting() reads and store_setting() writes
    std::optional<std::string> editor_error;     // what start_text_editor reports
    std::deque<int> variants;                    // random_variant answers; 1 when empty
    std::string clipboard;                       // UTF-8, as the platform hands it over
    Date today_date{2026, 12, 16};
    std::string now_text = "2026-12-16T22:05:31Z";
    std::string program_folder_path = "/tmp/gallopex-test";
    std::string data_folder_path = "/tmp/gallopex-test";
    std::string options_path = "/tmp/gallopex-test/glpx.ini";

    // --- Records ---
    std::vector<Message> messages;
    std::vector<FileDialogRequest> open_requests;
    std::vector<FileDialogRequest> save_requests;
    int printer_dialogs = 0;
    std::vector<std::pair<std::string, std::string>> folder_requests; // title, initial folder
    std::vector<std::string> pdf_paths; // each pdf_page asked for, given make_page's page
    std::vector<int> help_topics;
    std::vector<int> help_popups;
    int help_quits = 0;
    std::vector<std::string> sounds;
    std::vector<std::string> web_addresses;
    std::vector<std::string> editor_paths;
    std::vector<std::pair<int, std::function<void()>>> timers; // waiting to be fired

    // Runs every waiting timer action (and any they start), in order.
    void fire_timers();
    // The texts of the recorded messages, for compact assertions.
    std::vector<std::string> message_texts() const;

    // --- Platform ---
    MessageAnswer show_message(const Message& message) override;
    FileDialogResult open_file_dialog(const FileDialogRequest& request) override;
    FileDialogResult save_file_dialog(const FileDialogRequest& request) override;
    PrinterChoice choose_printer() override;
    FileDialogResult choose_folder(const std::string& title,
                                   const std::string& initial_folder) override;
    std::unique_ptr<PageOutput> pdf_page(const std::string& path) override;
    std::optional<std::string> setting(const std::string& key) override;
    void store_setting(const std::string& key, const std::string& value) override {
        settings[key] = value;
    }
    void show_help_topic(int topic) override { help_topics.push_back(topic); }
    void show_help_popup(int topic) override { help_popups.push_back(topic); }
    void quit_help() override { ++help_quits; }
    void play_sound(const std::string& path) override { sounds.push_back(path); }
    void open_web_address(const std::string& address) override { web_addresses.push_back(address); }
    std::optional<std::string> start_text_editor(const std::string& path) override;
    std::string clipboard_text() override { return clipboard; }
    std::string program_folder() override { return program_folder_path; }
    std::string data_folder() override { return data_folder_path; }
    std::string options_file_path() override { return options_path; }
    Date today() override { return today_date; }
    std::string now_utc() override { return now_text; }
    int random_variant() override;
    void single_shot(int milliseconds, std::function<void()> action) override {
        timers.emplace_back(milliseconds, std::move(action));
    }
};

} // namespace gallopex
