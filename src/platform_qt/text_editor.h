// Starting the user's plain-text editor on a file, without a shell in between.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace gallopex {

// Starts the first candidate found by `find` (a program name to its full path, empty when
// not installed) with the absolute form of `path` as its only argument, through `start`
// (program, arguments; true when it started). Returns a description of the failure.
std::optional<QString>
start_text_editor_with(const QString& path, const std::function<QString(const QString&)>& find,
                       const std::function<bool(const QString&, const QStringList&)>& start);

} // namespace gallopex
