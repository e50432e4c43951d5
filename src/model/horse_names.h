// Telling whether a name from another list (a results sheet, a list of prices) is the name
// of a stored runner. Lists write the same horse differently: "SEA THE STARS (IRE)",
// "Sea The Stars", "Sea-the-Stars"; the program compares them by a key that keeps only
// what tells horses apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gallopex {

// The horse wizard's name box takes 20 characters, and so a stored name has at most 20.
inline constexpr std::size_t HORSE_NAME_LENGTH = 20;

// A Latin-1 name's key: its letters (in lower case, accented ones as their plain letters:
// "é" is "e", "Æ" is "ae") and digits only, without a country code in brackets at its end
// ("(IRE)", "(GB)", "(USA)"). Case, blanks, punctuation and accents tell no two horses
// apart. Empty for a name without letters or digits, which matches nothing.
std::string horse_name_key(std::string_view name);

// A course's name by the same rule, for lists that name a meeting their own way
// ("Dundalk (IRE)", "Newton-Abbot").
std::string course_name_key(std::string_view name);

// True when `written` names the runner stored as `stored`: the two have the same key, or
// the stored name fills the name box and `written`, cut to the box as the wizard cuts a
// longer name, has its key. Never true for an unnamed runner ("<No Name>" or empty).
bool names_the_runner(std::string_view written, std::string_view stored);

} // namespace gallopex
