/*
 * Quotes one CSV field only when it must, doubling each quote inside.
 */
#include "storage/csv_text.h"

namespace gallopex {

std::string csv_field(const std::string& text) {
    const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted)
        return text;
    std::string field = "\"";
    for (char c : text) {
        // A"b is written "A""b", which reads back as A"b.
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + "\"";
}

} // namespace gallopex
