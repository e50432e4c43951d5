/*
 * Finds the folder of saved evenings, asking the user once if none is known. Opens the book there
 * for a change and turns a book error into a message, so each caller only checks for empty or
 * null.
 */
#include "ui/common/book_place.h"

#include "commands/evenings_book.h"

namespace gallopex::ui {

std::string evenings_folder_or_ask(Platform& platform, const Model& model) {
    std::string folder = evenings_folder(platform, model);
    if (!folder.empty())
        return folder;
    const FileDialogResult chosen = platform.choose_folder(
        "Choose the Folder of Your Saved Evenings: the Book Goes There", platform.program_folder());
    // On a cancel the empty string is returned and nothing is stored.
    if (chosen.outcome != DialogOutcome::Accepted)
        return {};
    // Stored so that the choice is remembered.
    platform.store_setting(EVENINGS_FOLDER_SETTING, chosen.path);
    return chosen.path;
}

std::unique_ptr<Book> book_for_writing(Platform& platform, const std::string& folder) {
    BookOpening opening = open_book_to_change(folder);
    // The error has already been shown by the time null comes back, so callers only stop.
    if (report_book_error(platform, opening.error))
        return nullptr;
    return std::move(opening.book);
}

bool report_book_error(Platform& platform, const std::optional<BookError>& error) {
    if (!error)
        return false;
    platform.show_message(book_error_message(*error));
    return true;
}

} // namespace gallopex::ui
