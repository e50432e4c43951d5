#include "platform_qt/help_file.h"

#include "qt_text/latin1.h"
#include "storage/regular_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace gallopex {

HelpFile HelpFile::parse(const QString& text) {
    static const QRegularExpression heading(QStringLiteral("^@topic\\s+(\\d+)\\s*(.*)$"));
    HelpFile file;
    QList<HelpTopic> topics;
    HelpTopic* current = nullptr;
    QStringList body;
    auto finish = [&] {
        if (current)
            current->body = body.join(QLatin1Char('\n'));
        body.clear();
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QRegularExpressionMatch match = heading.match(line);
        if (match.hasMatch()) {
            finish();
            topics.append(HelpTopic{match.captured(1).toInt(), match.captured(2).trimmed(), {}});
            current = &topics.last();
        } else if (current) {
            body << line;
        }
    }
    finish();
    for (const HelpTopic& topic : topics) {
        if (!file.topic(topic.number))
            file.topics_.append(topic);
    }
    return file;
}

HelpFile HelpFile::load(const QString& path) {
    // A regular file of a sane size only: a pipe or a device in its place must not hold
    // up the first call for help.
    std::string bytes;
    if (read_regular_file(path_from_qt(path), MAX_HELP_FILE_BYTES, bytes))
        return {};
    // The help is ASCII with HTML entities; Latin-1 keeps any stray byte readable.
    return parse(to_qt(bytes));
}

const HelpTopic* HelpFile::topic(int number) const {
    for (const HelpTopic& topic : topics_) {
        if (topic.number == number)
            return &topic;
    }
    return nullptr;
}

QUrl topic_url(int number) {
    return QUrl(QStringLiteral("topic:%1").arg(number));
}

int topic_number(const QUrl& url) {
    if (url.scheme() != QLatin1String("topic"))
        return 0;
    bool ok = false;
    const int number = url.path().toInt(&ok);
    return ok && number > 0 ? number : 0;
}

QString help_picture_file(const QUrl& url, const QString& data_folder) {
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    // Relative names arrive resolved against the page's "topic:N" address.
    if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("topic"))
        return {};
    const QString path = url.path();
    if (path.startsWith(QLatin1String(":/")))
        return path;
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return {};
    return QDir(data_folder).filePath(path);
}

} // namespace gallopex
