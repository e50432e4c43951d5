// What the money figures and the ledger read from the book: every price and outcome, the
// bets and the exchange's commission; and the book a command names.
#pragma once

#include "analysis/bet_ledger.h"
#include "book/book.h"
#include "import/runner_prices.h"
#include "model/book_records.h"
#include "model/model.h"
#include "storage/file_error.h"

#include <optional>
#include <set>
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

// Reads what the book has of one race (its prices, outcomes and bets) and the commission:
// what a window on one race needs, without holding a season's prices.
std::optional<BookError> read_race_contents(Book& book, const RaceKey& race,
                                            BookContents& contents);
// The same for several races: those of an evening, say.
std::optional<BookError> read_races_contents(Book& book, const std::set<RaceKey>& races,
                                             BookContents& contents);
// The keys of every race of the database whose key reads.
std::set<RaceKey> race_keys(const Model& model);

// The ledger's bets as ledger_csv writes them replace the file at `path`, in UTF-8 as
// spreadsheets read them. On failure the file there stays as it was and the File Error is
// returned.
std::optional<FileError> save_ledger_csv(const std::string& path,
                                         const std::vector<LedgerBet>& ledger);

} // namespace gallopex
