// Plays one wave file at a time without waiting for it; a new clip cuts off the old one.
// Anything that goes wrong (no file, no sound device) is silent.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSoundEffect>
#include <QString>

namespace gallopex {

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void play(const QString& path);
    void stop();
    // The clip playing or about to play, if any.
    QSoundEffect* current() const { return current_; }

private:
    QPointer<QSoundEffect> current_;
};

} // namespace gallopex
