#include "model/csv_text.h"

#include <string_view>

namespace gallopex {

namespace {

// A field as it stands, or quoted with its quotes doubled when it holds a comma, a quote,
// a line break or blanks at either end.
std::string csv_field(const std::string& text) {
    const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted)
        return text;
    std::string field = "\"";
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + "\"";
}

} // namespace

std::string csv_text(const std::string& text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return csv_field("'" + text);
    return csv_field(text);
}

} // namespace gallopex
