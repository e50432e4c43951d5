// Plays commentary clips through the sound module (sound_module.h), loading it when the
// first clip plays: from beside the program (a build tree, a portable copy) or from the
// installed library folder. Without the module every clip is silent, as a clip that cannot
// be played is.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace gallopex {

struct SoundModule;

class SoundLoader {
public:
    // `candidates`: the module's possible paths, tried in order.
    explicit SoundLoader(QStringList candidates);
    ~SoundLoader();

    void play(const QString& path);
    // The module was found and its player made (after the first play).
    bool loaded() const { return player_ != nullptr; }

    // Beside the program, then in the library folder of an installed program.
    static QStringList standard_candidates();

private:
    QStringList candidates_;
    bool tried_ = false;
    const SoundModule* module_ = nullptr;
    std::unique_ptr<QObject> player_;
};

} // namespace gallopex
