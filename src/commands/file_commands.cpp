/*
 * Carries out the File menu's commands on the model. Opening reads the whole database into a
 * separate image before touching the model. Saving writes to the remembered file name or asks for
 * one through the platform's save dialog. Each outcome returns as an OpenResult or SaveResult with
 * the message to show. The file stamp taken after each successful read or write lets a later save
 * notice that another program changed the file. The dialog-driven commands check window_level
 * first and do nothing while another window is open.
 */
#include "commands/file_commands.h"

#include "import/csv_reader.h"
#include "model/text.h"
#include "storage/database_file.h"
#include "storage/file_stamp.h"
#include "storage/regular_file.h"

#include <memory>

namespace gallopex {

namespace {

constexpr const char* DATABASE_FILTER = "Gallopex Database (*.gxd)|*.gxd";
constexpr const char* DATABASE_EXTENSION = ".gxd";

// The entries window's scroll range for a list ending before `next_free`: enabled from 1
// to next_free - 10 when next_free is 11 or more, otherwise disabled.
ScrollRange scroll_range_for(int16_t next_free) {
    // Example: next_free 25 gives the range 1..15, so the lowest top row shows entries 15 to 24,
    // the last used ones.
    if (next_free >= VISIBLE_ROWS + 1)
        return ScrollRange{true, 1, static_cast<int16_t>(next_free - VISIBLE_ROWS)};
    return ScrollRange{false, 1, 1};
}

Message not_recognised_message() {
    return Message{MessageIcon::Error, "File Error",
                   "The file you are trying to open is not recognised as a valid\n"
                   "Gallopex Database, or it is not compatible with this\n"
                   "version of the software."};
}

Message only_loaded_first_message() {
    return Message{MessageIcon::Information, "File Open",
                   "Gallopex has only loaded the first" + signed_num_text(MAX_ENTRIES) +
                       " race entries in this Database."};
}

} // namespace

Message file_error_message(const FileError& error, std::string_view verb_phrase,
                           const std::string& file_name) {
    Message message{MessageIcon::Error, "File Error",
                    "Gallopex incurred a File Error (" + num_text(error.number) + ")\n"};
    message.text += verb_phrase;
    message.text += "\"";
    append_file_name(message, file_name);
    message.text += "\".\n\n" + error.description;
    return message;
}

Message changed_on_disk_question(const std::string& file_name) {
    Message question{MessageIcon::Exclamation, "Save Database", "The database \""};
    append_file_name(question, file_name);
    question.text += "\" has been changed by another program since you opened or last saved "
                     "it.\n\nOverwrite it with the database in this window?\n\nNo keeps the "
                     "file as it is; Save Database As can keep this window's work under another "
                     "name.";
    question.buttons = MessageButtons::YesNo;
    return question;
}

void new_database(Model& model) {
    model.state.window_level = 0;
    model.state.next_free = 1;
    model.state.top_row = 1;
    for (Position& position : model.list)
        clear_position(position);
    model.state.db_file_name.clear();
    // An empty stamp goes with the empty name: nothing on disk belongs to this database yet, and
    // the next save goes to Save As.
    model.state.db_file_stamp = FileStamp{};
}

OpenResult open_database_file(Model& model, const std::string& file_name) {
    OpenResult result;
    // The file is read into its own image, not into the model, so the NotRecognised and Failed
    // returns below leave the model exactly as it was.
    auto image = std::make_unique<DatabaseImage>();
    const DatabaseRead read = read_database_file(file_name, *image);
    switch (read.outcome) {
    case ReadOutcome::NotRecognised:
        result.not_recognised = true;
        result.message = not_recognised_message();
        return result;
    case ReadOutcome::Failed:
        result.message = file_error_message(read.error, WHILE_OPENING, file_name);
        return result;
    case ReadOutcome::Loaded:
        break;
    }

    // From here on, the model is replaced with the file's contents.
    model.list = std::move(image->list);
    model.settings.metricset = image->metricset;
    model.state.window_level = 0;
    model.state.top_row = 1;
    model.state.db_file_name = file_name;
    // Stamped right after the load, so save_database can tell whether another program wrote the
    // file in the meantime.
    model.state.db_file_stamp = stamp_file(file_name);
    int16_t used = 0;
    // next_free is one past the number of non-empty entries: 37 used entries give 38.
    for (int p = 1; p <= MAX_ENTRIES; ++p)
        if (model.list[p].entry.kind != EntryKind::Empty)
            ++used;
    model.state.next_free = static_cast<int16_t>(used + 1);

    result.loaded = true;
    // The file held more than MAX_ENTRIES entries. The first ones are loaded all the same, and the
    // notice goes with the result.
    if (read.more_data)
        result.message = only_loaded_first_message();
    result.scroll = scroll_range_for(model.state.next_free);
    return result;
}

OpenResult open_command_line(Model& model, std::string_view command_line) {
    if (model.state.tutorial_mode == 1)
        return {};
    const std::string file_name = clean_command_line(command_line);
    if (file_name.empty())
        return {};
    return open_database_file(model, file_name);
}

SaveResult save_database_file(Model& model) {
    SaveResult result;
    if (model.state.db_file_name.empty()) {
        // The caller, save_database, answers this with Save As.
        result.needs_name = true;
        return result;
    }
    if (auto error = write_database_file(model.state.db_file_name, model)) {
        result.message = file_error_message(*error, WHILE_WRITING, model.state.db_file_name);
    } else {
        result.written = true;
        // The stamp moves only after a successful write; a failed write keeps the previous one.
        model.state.db_file_stamp = stamp_file(model.state.db_file_name);
    }
    return result;
}

namespace {

// Save Database As once the name is chosen: the name becomes db_file_name before the
// write, so it stays even when the write fails (errors say "while opening the file").
SaveResult save_database_as_file(Model& model, const std::string& chosen_path) {
    SaveResult result;
    model.state.db_file_name = chosen_path;
    // The stamp is cleared along with the new name, so the new file is never compared with the old
    // file's stamp, even when this write fails.
    model.state.db_file_stamp = FileStamp{};
    if (auto error = write_database_file(chosen_path, model)) {
        result.message = file_error_message(*error, WHILE_OPENING, chosen_path);
    } else {
        result.written = true;
        model.state.db_file_stamp = stamp_file(chosen_path);
    }
    return result;
}

FileDialogRequest open_database_request(const std::string& program_folder) {
    FileDialogRequest request;
    request.title = "Open Database...";
    request.filter = DATABASE_FILTER;
    request.default_extension = DATABASE_EXTENSION;
    // The dialog starts in the program's folder, showing the database pattern.
    request.initial_name = program_folder + "/*.gxd";
    request.overwrite_prompt = false;
    request.hide_read_only = true;
    return request;
}

} // namespace

OpenResult open_database(Model& model, Platform& platform) {
    if (model.state.window_level > 0 || model.state.tutorial_mode == 1)
        return {};
    const FileDialogResult chosen =
        platform.open_file_dialog(open_database_request(platform.program_folder()));
    if (chosen.outcome != DialogOutcome::Accepted)
        return {};
    return open_database_file(model, chosen.path);
}

SaveResult save_database(Model& model, Platform& platform, const std::string& folder) {
    if (model.state.window_level > 0)
        return {};
    // Another program (another copy of Gallopex) wrote the file since: its work is not
    // overwritten without asking. No keeps the file as it is and this work unsaved.
    const std::string& file_name = model.state.db_file_name;
    // The question is asked only for a named database whose file changed since the stamp. Any
    // answer but Yes returns an empty result: nothing is written and nothing is shown.
    if (!file_name.empty() && changed_since(model.state.db_file_stamp, file_name) &&
        platform.show_message(changed_on_disk_question(file_name)) != MessageAnswer::Yes)
        return {};
    SaveResult result = save_database_file(model);
    if (result.needs_name)
        return save_database_as(model, platform, folder);
    return result;
}

SaveResult save_database_as(Model& model, Platform& platform, const std::string& folder) {
    if (model.state.window_level > 0)
        return {};
    const FileDialogResult chosen = platform.save_file_dialog(save_database_request(
        folder.empty() ? platform.program_folder() : folder, platform.today()));
    if (chosen.outcome != DialogOutcome::Accepted)
        return {};
    return save_database_as_file(model, chosen.path);
}

std::optional<FileError> read_card_file(const std::string& path, std::string& text) {
    return read_regular_file(path, CARD_MAX_BYTES, text);
}

FileDialogRequest save_database_request(const std::string& program_folder, const Date& today) {
    FileDialogRequest request;
    request.title = "Save Database...";
    request.filter = DATABASE_FILTER;
    request.default_extension = DATABASE_EXTENSION;
    // The suggested name is "Races - " with today's day, month abbreviation and year, and the
    // database extension, in the given folder.
    request.initial_name = program_folder + "/Races - " + std::to_string(today.day) + " " +
                           std::string(month_abbreviation(today.month)) + " " +
                           std::to_string(today.year) + DATABASE_EXTENSION;
    request.overwrite_prompt = true;
    request.hide_read_only = false;
    return request;
}

std::string clean_command_line(std::string_view command_line) {
    std::string cleaned(command_line);
    // Example: a line holding "races/evening one.gxd" with its quotes becomes races/evening
    // one.gxd; blanks inside the name stay.
    for (char& c : cleaned)
        if (c == '"')
            c = ' ';
    const auto first = cleaned.find_first_not_of(' ');
    // An empty line, or one of only blanks and quotes, gives an empty name.
    if (first == std::string::npos)
        return {};
    const auto last = cleaned.find_last_not_of(' ');
    return cleaned.substr(first, last - first + 1);
}

} // namespace gallopex
