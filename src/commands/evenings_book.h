// Where the windows find the book: in the folder of saved evenings, the one the season
// figures read. Before that folder is chosen, the folder of the open database's file
// stands for it, since an evening is saved among the others.
#pragma once

#include "book/book.h"
#include "model/model.h"
#include "platform/message.h"
#include "platform/platform.h"

#include <string>

namespace gallopex {

// The settings key of the folder of saved evenings, remembered between runs.
inline constexpr const char* EVENINGS_FOLDER_SETTING = "season/folder";

// The folder of saved evenings, or empty when none is known yet.
std::string evenings_folder(Platform& platform, const Model& model);

// Whether there is anything under the book's name in `folder` (a book, or something that
// opening it will refuse with its reason).
bool book_in_folder(const std::string& folder);

// The book of `folder` opened for a change, made when there is none. A book that can only
// be read is refused with that reason: nothing done could be kept.
BookOpening open_book_to_change(const std::string& folder);

// The book's reason in a message box: "Gallopex could not use the book." and the reason.
Message book_error_message(const BookError& error);

} // namespace gallopex
