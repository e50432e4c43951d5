// The entry of the sound module (see sound_module.h).
#include "platform_qt/sound_module.h"

#include "platform_qt/sound_player.h"

namespace {

QObject* create_player() {
    return new gallopex::SoundPlayer;
}

void play(QObject* player, const QString& path) {
    static_cast<gallopex::SoundPlayer*>(player)->play(path);
}

const gallopex::SoundModule module{create_player, play};

} // namespace

// C linkage and default visibility keep this name unmangled and exported, so the loader's resolve
// by SOUND_MODULE_ENTRY finds it.
extern "C" __attribute__((visibility("default"))) const gallopex::SoundModule*
gallopex_sound_module() {
    return &module;
}
