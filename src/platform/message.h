// A message box as the program describes it: icon, title, text and buttons. The core
// builds these; the platform shows them.
#pragma once

#include <string>

namespace gallopex {

enum class MessageIcon { None, Error, Exclamation, Question, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct Message {
    MessageIcon icon = MessageIcon::None;
    std::string title;
    std::string text; // single-byte text; "\n" is a line break
    MessageButtons buttons = MessageButtons::Ok;

    bool operator==(const Message&) const = default;
};

} // namespace gallopex
