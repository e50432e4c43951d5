#include "platform_qt/text_editor.h"

#include <QFileInfo>

namespace gallopex {

namespace {

// Graphical plain-text editors in the order they are tried; the desktop's own opener
// (xdg-open) is the last resort.
QStringList text_editor_candidates() {
    return {
        QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),  QStringLiteral("kate"),
        QStringLiteral("mousepad"),          QStringLiteral("pluma"),  QStringLiteral("xed"),
        QStringLiteral("featherpad"),        QStringLiteral("kwrite"), QStringLiteral("xdg-open")};
}

} // namespace

std::optional<QString>
start_text_editor_with(const QString& path, const std::function<QString(const QString&)>& find,
                       const std::function<bool(const QString&, const QStringList&)>& start) {
    // An absolute path never starts with "-", so no editor can take it for an option.
    const QString argument = QFileInfo(path).absoluteFilePath();
    std::optional<QString> failure;
    for (const QString& name : text_editor_candidates()) {
        const QString program = find(name);
        if (program.isEmpty())
            continue;
        if (start(program, {argument}))
            return std::nullopt;
        if (!failure)
            failure = QStringLiteral("The text editor \"%1\" could not be started.").arg(name);
    }
    if (!failure)
        failure = QStringLiteral("No text editor was found on this computer.");
    return failure;
}

} // namespace gallopex
