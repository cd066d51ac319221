/*
 * Counts each requested sound, then, unless muted, plays it through an effect object made by an
 * optional library that is looked up on the first unmuted play. Effects are created per sound on
 * first use and cached in effects_, parented to the player. When a sound cannot be heard, only
 * Ding falls back to a beep.
 */
#include "shell/ui/sound_player.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace panlink {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() = default;

QString SoundPlayer::resourceOf(Sound sound) {
    switch (sound) {
        case Sound::Ding:
            return QStringLiteral(":/sounds/ding.wav");
        case Sound::Ring:
            return QStringLiteral(":/sounds/ring.wav");
        case Sound::Tududu:
            return QStringLiteral(":/sounds/tududu.wav");
        case Sound::Wop:
            return QStringLiteral(":/sounds/wop.wav");
        case Sound::TrTr:
            return QStringLiteral(":/sounds/trtr.wav");
    }
    // Reached only for a Sound value not listed above, giving an empty path.
    return {};
}

int SoundPlayer::playedCount(Sound sound) const {
    const auto found = played_.find(sound);
    return found == played_.end() ? 0 : found->second;
}

void SoundPlayer::play(Sound sound) {
    // Counted before the mute check, so muted tests still see every request.
    ++played_[sound];
    if (muted_)
        return;
    if (!backEndLooked_) {
        // Looked for once; a program without it stays silent.
        backEndLooked_ = true;
        const QString folder =
            backEndFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : backEndFolder_;
        QLibrary library(QDir(folder).filePath(QStringLiteral("panlink-sounds")));
        // resolve() gives null for a missing library or symbol, which leaves that pointer null and
        // the player silent from then on.
        createEffect_ = reinterpret_cast<decltype(createEffect_)>(library.resolve("panlinkCreateSoundEffect"));
        canPlay_ = reinterpret_cast<decltype(canPlay_)>(library.resolve("panlinkSoundEffectCanPlay"));
    }
    // A reference into the map: a failed creation stores null and is tried again at the next play
    // of that sound.
    QObject*& effect = effects_[sound];
    if (!effect && createEffect_)
        effect = createEffect_(QStringLiteral("qrc") + resourceOf(sound), this);
    const bool audible = effect && canPlay_ && canPlay_(effect);
    if (!audible) {
        // The other sounds only accompany what the windows show; the error's sound is not lost.
        if (sound == Sound::Ding) {
            if (beeper_)
                beeper_();
            else
                QApplication::beep();
        }
        return;
    }
    // Calls the effect's "play" by name, so the player needs no declaration of the effect's type.
    QMetaObject::invokeMethod(effect, "play");
}

}  // namespace panlink
