// Turning the program's file-dialog requests into what Qt's file dialogs understand.
#pragma once

#include <QString>
#include <QStringList>

namespace gallopex {

// "Text Document (*.txt)|*.txt|All Files|*.*" becomes
// {"Text Document (*.txt)", "All Files (*)"}: each description carries its own patterns in
// brackets (the form Qt reads them from), several patterns are separated by blanks instead
// of ";", and "*.*" means every file, with or without a dot in its name.
QStringList qt_name_filters(const QString& filter);

// Where a dialog opens: "/dir/*.gxd" is the folder /dir with no name filled in (the filter
// lists the files), "/dir/Races - 16 Dec 2026.gxd" is that folder with that name.
struct InitialLocation {
    QString folder;    // empty when the request names none
    QString file_name; // empty when none is to be filled in
};
InitialLocation initial_location(const QString& initial_name);

// `path` with `default_extension` (".gxd" or "gxd") added when its file name has no
// extension of its own; unchanged otherwise.
QString with_default_extension(const QString& path, const QString& default_extension);

} // namespace gallopex
