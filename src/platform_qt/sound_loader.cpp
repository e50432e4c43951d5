/*
 * Loads the sound module the first time a clip plays and passes every clip to it. The candidate
 * paths are tried once, in order, and any path that is not a regular file is skipped. The first
 * library whose entry function resolves and returns a module is kept, and its player is made and
 * owned here.
 */
#include "platform_qt/sound_loader.h"

#include "platform_qt/qt_platform.h"
#include "platform_qt/sound_module.h"
#include "qt_text/latin1.h"
#include "storage/regular_file.h"

#include <QDir>
#include <QLibrary>

namespace gallopex {

SoundLoader::SoundLoader(QStringList candidates) : candidates_(std::move(candidates)) {}

// The player goes first; the module stays loaded until the program ends.
SoundLoader::~SoundLoader() = default;

QStringList SoundLoader::standard_candidates() {
    const QDir program(executable_folder());
    // The first path is the module file beside the program. The second is the module folder one
    // level up, cleaned so that the ".." is resolved.
    return {program.filePath(QString::fromLatin1(SOUND_MODULE_FILE)),
            QDir::cleanPath(program.filePath(QStringLiteral("../" GALLOPEX_SOUND_MODULE_DIR "/")) +
                            QLatin1Char('/') + QString::fromLatin1(SOUND_MODULE_FILE))};
}

void SoundLoader::play(const QString& path) {
    // Only the first call searches. A search that failed is never repeated, so later clips stay
    // silent.
    if (!tried_) {
        tried_ = true;
        for (const QString& candidate : candidates_) {
            if (!is_regular_file(path_from_qt(candidate)))
                continue;
            QLibrary library(candidate);
            const auto entry =
                reinterpret_cast<GallopexSoundModuleEntry>(library.resolve(SOUND_MODULE_ENTRY));
            // An entry that returns null moves on to the next candidate, just as a symbol that
            // does not resolve does.
            if (entry && (module_ = entry())) {
                player_.reset(module_->create_player());
                break;
            }
        }
    }
    if (module_ && player_)
        module_->play(player_.get(), path);
}

} // namespace gallopex
