// A message box as the program describes it: icon, title, text and buttons. The core
// builds these; the platform shows them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace gallopex {

enum class MessageIcon { None, Error, Exclamation, Question, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// Where a file name lies in a message's text. Its bytes are the file system's, not
// single-byte text (on this system a name is UTF-8, or bytes that are no text at all):
// the platform shows it as the user's file manager does.
struct FileNameSpan {
    std::size_t start = 0;
    std::size_t size = 0;

    bool operator==(const FileNameSpan&) const = default;
};

struct Message {
    MessageIcon icon = MessageIcon::None;
    std::string title;
    std::string text; // single-byte text; "\n" is a line break
    MessageButtons buttons = MessageButtons::Ok;
    std::optional<FileNameSpan> file_name = std::nullopt;

    bool operator==(const Message&) const = default;
};

// Appends `path` to the message's text as its file name.
inline void append_file_name(Message& message, const std::string& path) {
    message.file_name = FileNameSpan{message.text.size(), path.size()};
    message.text += path;
}

} // namespace gallopex
