// The program's help file, glpx.hlp: plain text made of topics, each starting with a line
// "@topic N Title" followed by its body in HTML. Lines before the first topic are a
// comment. Links between topics are written <a href="topic:N">.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <cstddef>

namespace gallopex {

struct HelpTopic {
    int number = 0;
    QString title;
    QString body; // HTML
};

class HelpFile {
public:
    static HelpFile parse(const QString& text);
    // An empty help file when the file cannot be read, is not a regular file or is larger
    // than MAX_HELP_FILE_BYTES.
    static HelpFile load(const QString& path);
    static constexpr std::size_t MAX_HELP_FILE_BYTES = 16 << 20;

    // Topics in the order of the file; a number given twice keeps its first topic.
    const QList<HelpTopic>& topics() const { return topics_; }
    const HelpTopic* topic(int number) const;
    bool empty() const { return topics_.isEmpty(); }

private:
    QList<HelpTopic> topics_;
};

// The address of a topic, "topic:N", and back: 0 for an address that names no topic.
QUrl topic_url(int number);
int topic_number(const QUrl& url);

// The file a picture of a help page refers to: ":/..." and "qrc:/..." are compiled-in
// resources; a relative name ("help/graph.png") lies in the program's data folder. Empty
// for any other kind of address.
QString help_picture_file(const QUrl& url, const QString& data_folder);

} // namespace gallopex
