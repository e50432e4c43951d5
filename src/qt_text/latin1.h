// The crossing between the program's single-byte text and Qt's strings. Latin-1 maps
// every byte to one character and back, so nothing is lost either way.
#pragma once

#include <QFile>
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

// Text for people that may quote what Latin-1 lacks (the import's preview and problems)
// is UTF-8.
inline QString utf8_to_qt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// File paths cross as the bytes the file system uses. A name that is not valid UTF-8 shows
// its stray bytes as replacement characters, as file managers show it; Qt cannot give
// such a name back (the program keeps the bytes it was given instead).
inline QString path_to_qt(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}
inline std::string path_from_qt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace gallopex
