// What the money figures and the ledger read from the book: every price and outcome, the
// bets and the exchange's commission; and the book a command names.
#pragma once

#include "book/book.h"
#include "import/runner_prices.h"
#include "model/book_records.h"

#include <optional>
#include <string>
#include <vector>

namespace gallopex {

// The book at `path`: the file itself, or for a folder (of saved evenings) the book in it.
std::string book_file_named(const std::string& path);

struct BookContents {
    BookIndex index;
    std::vector<BetRecord> bets;
    double commission = DEFAULT_COMMISSION;
};

// Reads all of it in; on an error `contents` holds nothing of the book.
std::optional<BookError> read_book_contents(Book& book, BookContents& contents);

} // namespace gallopex
