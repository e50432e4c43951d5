/*
 * Finds the book where the windows keep it. The folder is the remembered setting or, failing that,
 * the folder of the open database's file. The book is then looked for by name or opened for
 * changing, and the book's errors become a message box.
 */
#include "commands/evenings_book.h"

#include "book/book_messages.h"
#include "storage/file_path.h"

#include <sys/stat.h>

namespace gallopex {

std::string evenings_folder(Platform& platform, const Model& model) {
    std::string folder = platform.setting(EVENINGS_FOLDER_SETTING).value_or(std::string());
    if (folder.empty() && !model.state.db_file_name.empty())
        folder = folder_of(model.state.db_file_name);
    return folder;
}

bool book_in_folder(const std::string& folder) {
    if (folder.empty())
        return false;
    struct stat status {};
    // lstat does not follow a symbolic link, so a link under the book's name counts as present and
    // opening it is left to give its reason.
    return ::lstat(book_path(folder).c_str(), &status) == 0;
}

BookOpening open_book_to_change(const std::string& folder) {
    BookOpening opening = open_book(folder);
    if (!opening.error && opening.book->read_only()) {
        opening.error = book_messages::read_only(opening.book->path());
        opening.book.reset();
    }
    return opening;
}

Message book_error_message(const BookError& error) {
    return {MessageIcon::Error, "Book Error",
            "Gallopex could not use the book.\n\n" + error.message};
}

} // namespace gallopex
