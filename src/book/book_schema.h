// The book's tables, and the steps that bring a book of an older version up to this one.
#pragma once

#include <array>

namespace gallopex::book_schema {

// Marks an SQLite file as a Gallopex book (PRAGMA application_id): "GxBk".
inline constexpr int APPLICATION_ID = 0x4778426B;

// UPGRADES[v] takes a book of version v to version v + 1; version 0 is a file without
// tables. A new version adds its step here and raises BOOK_VERSION; a step must only add
// to what is there, never lose a price or a bet, so that a program reading an older book
// without bringing it up to date reads it right.
extern const std::array<const char*, 2> UPGRADES;

} // namespace gallopex::book_schema
