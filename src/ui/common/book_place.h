// Where the book's windows find the book, and how they change it: in the folder of saved
// evenings, asked for once when no folder is known yet; opened afresh for each change, so
// that another program using the book meanwhile loses nothing.
#pragma once

#include "book/book.h"
#include "model/model.h"
#include "platform/platform.h"

#include <memory>
#include <string>

namespace gallopex::ui {

// The folder of saved evenings, or the one the user chooses now (remembered, as the season
// figures remember it). Empty when the user cancelled.
std::string evenings_folder_or_ask(Platform& platform, const Model& model);

// The book of `folder` opened for a change (made when there is none), or nothing, the
// reason shown, when it cannot be written.
std::unique_ptr<Book> book_for_writing(Platform& platform, const std::string& folder);

// Shows the book's error, if there is one; true when there was.
bool report_book_error(Platform& platform, const std::optional<BookError>& error);

} // namespace gallopex::ui
