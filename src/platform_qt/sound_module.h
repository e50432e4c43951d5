// The commentary player is a module of its own, loaded when the first clip plays: the
// multimedia libraries it needs (the sound server's, codecs, networking) would otherwise
// be loaded, and take time and memory, at every start of the program, for commentary that
// is off unless the user turns it on.
#pragma once

class QObject;
class QString;

namespace gallopex {

struct SoundModule {
    // A new player (a SoundPlayer), owned by the caller.
    QObject* (*create_player)();
    // As SoundPlayer::play.
    void (*play)(QObject* player, const QString& path);
};

// The module's file name, and the name of its one exported function.
inline constexpr const char* SOUND_MODULE_FILE = "libgallopex_sound.so";
inline constexpr const char* SOUND_MODULE_ENTRY = "gallopex_sound_module";

} // namespace gallopex

extern "C" {
using GallopexSoundModuleEntry = const gallopex::SoundModule* (*)();
}
