#include "shell/ui/sound_player.h"

#include <QUrl>

#ifdef PANLINK_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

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
    return {};
}

int SoundPlayer::playedCount(Sound sound) const {
    const auto found = played_.find(sound);
    return found == played_.end() ? 0 : found->second;
}

void SoundPlayer::play(Sound sound) {
    ++played_[sound];
    if (muted_)
        return;
#ifdef PANLINK_HAVE_MULTIMEDIA
    QSoundEffect*& effect = effects_[sound];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc") + resourceOf(sound)));
    }
    // A sound still loading or without a device simply stays silent.
    effect->play();
#endif
}

}  // namespace panlink
