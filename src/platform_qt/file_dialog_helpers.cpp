/*
 * Turns the program's "description|pattern" filters, initial names and default extensions into the
 * forms Qt's file dialogs take. Each function works on its own, and none keeps state between
 * calls.
 */
#include "platform_qt/file_dialog_helpers.h"

#include <QRegularExpression>

namespace gallopex {

namespace {

// Splits on ";", trims each pattern, makes "*.*" into "*" and drops empty and repeated patterns,
// then joins the rest with blanks: "*.txt; *.*" gives "*.txt *". When nothing is left the result
// is "*".
QString qt_patterns(const QString& patterns) {
    QStringList result;
    for (QString pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        if (!pattern.isEmpty() && !result.contains(pattern))
            result << pattern;
    }
    return result.isEmpty() ? QStringLiteral("*") : result.join(QLatin1Char(' '));
}

// A description that already ends in "(...)" shows its patterns; Qt would read them from
// there, so they are replaced by the real ones.
QString bare_description(const QString& description) {
    static const QRegularExpression trailing_brackets(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    return QString(description).remove(trailing_brackets).trimmed();
}

} // namespace

QStringList qt_name_filters(const QString& filter) {
    QStringList result;
    if (filter.trimmed().isEmpty())
        return result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps two parts at a time: parts[i] is a description and parts[i+1] its patterns. A
    // description with no pattern after it gets "*".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString patterns = qt_patterns(i + 1 < parts.size() ? parts[i + 1] : QString());
        QString description = bare_description(parts[i]);
        // A description that was only brackets shows its patterns as its text: "(*.gxd)|*.gxd"
        // gives "*.gxd (*.gxd)".
        if (description.isEmpty())
            description = patterns;
        result << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return result;
}

InitialLocation initial_location(const QString& initial_name) {
    InitialLocation location;
    const qsizetype slash = initial_name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        location.file_name = initial_name;
    } else {
        // A slash at the very start gives the root folder: "/a.gxd" is folder "/" and name
        // "a.gxd". A name without any slash leaves the folder empty.
        location.folder = slash == 0 ? QStringLiteral("/") : initial_name.left(slash);
        location.file_name = initial_name.mid(slash + 1);
    }
    // A name with a wildcard is not filled in; the filter lists the matching files instead.
    if (location.file_name.contains(QLatin1Char('*')) ||
        location.file_name.contains(QLatin1Char('?')))
        location.file_name.clear();
    return location;
}

QString with_default_extension(const QString& path, const QString& default_extension) {
    QString extension = default_extension.trimmed();
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Only the part after the last slash is checked, so a dot in a folder name does not count,
    // while any dot in the file name keeps it unchanged ("race.v2"). A path ending in "/" also
    // stays as it is.
    if (extension.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace gallopex
