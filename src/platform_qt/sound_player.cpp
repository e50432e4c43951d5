#include "platform_qt/sound_player.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace gallopex {

void SoundPlayer::stop() {
    if (current_) {
        current_->stop();
        current_->deleteLater();
    }
    current_ = nullptr;
}

void SoundPlayer::play(const QString& path) {
    stop();
    if (!QFileInfo(path).isFile())
        return;
    // A fresh effect per clip: the old one stops at once, whatever state its loading is in.
    auto* effect = new QSoundEffect(this);
    connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
    current_ = effect;
}

} // namespace gallopex

#include "moc_sound_player.cpp"
