// Plays one wave file at a time without waiting for it; a new clip cuts off the old one.
// Anything that goes wrong (no file, no sound device) is silent.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QSoundEffect;

namespace gallopex {

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void play(const QString& path);
    void stop();

private:
    QPointer<QSoundEffect> current_;
};

} // namespace gallopex
