// A season as the season figures window read it, for the windows it opens over the same
// evenings and book (the model's chances and checks, the back-tester): the book's contents
// (empty without a book, or when it could not be read) and the races with their keys.
// Filled on the reading's thread and only read after; the windows share it and keep it
// while they are open, whatever the season window reads next.
#pragma once

#include "commands/book_reading.h"
#include "import/season_chances.h"

#include <memory>
#include <string>

namespace gallopex::ui {

struct ReadSeason {
    std::string folder;     // of the saved evenings read, where the book is; empty for none
    std::string read_from;  // what was read, as the season window says it
    bool book_read = false; // the folder's book was read: prices, outcomes and bets are in
    BookContents contents;  // the book's; empty without one
    std::unique_ptr<SeasonChances> chances; // the races, over contents.index

    ReadSeason() = default;
    // The races refer to `contents`: the season stays where it was made.
    ReadSeason(const ReadSeason&) = delete;
    ReadSeason& operator=(const ReadSeason&) = delete;
};

} // namespace gallopex::ui
