// The crossing between the program's single-byte text and Qt's strings. Latin-1 maps
// every byte to one character and back, so nothing is lost either way.
#pragma once

#include <QString>

#include <string>

namespace gallopex {

inline QString to_qt(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 cannot be stored; they become "?".
inline std::string from_qt(const QString& text) {
    return text.toLatin1().toStdString();
}

// File paths cross as the bytes the file system uses.
inline QString path_to_qt(const std::string& path) {
    return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
}
inline std::string path_from_qt(const QString& path) {
    return path.toLocal8Bit().toStdString();
}

} // namespace gallopex
