// A horse's name as two sources are compared by: a results sheet or the exchange's file
// against the database's runner. Sources write names differently ("Zoë's Fancy (IRE)",
// "ZOES FANCY", "Zoe's  Fancy"), so the key ignores case, blanks, punctuation, accents and
// a trailing country code.
#pragma once

#include <string>
#include <string_view>

namespace gallopex {

// The name in lower case with only its letters and digits, accented Latin-1 letters as
// their plain ones ("é" is "e", "Æ" is "ae"), and without a country code in brackets at
// its end ("(IRE)", "(GB)", "(USA)": two or three letters). Empty for a name without a
// letter or digit, which matches nothing.
std::string horse_name_key(std::string_view name);

// A course's name by the same rule, for sources that name a meeting their own way
// ("Dundalk (IRE)", "Newton-Abbot").
std::string course_name_key(std::string_view name);

} // namespace gallopex
