#include "shell/ui/sound_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace panlink {

namespace {

using CreateEffect = QObject* (*)(const QString& source, QObject* parent);

// The back end is looked for once; a program without it stays silent.
CreateEffect effectFactory() {
    static const CreateEffect create = [] {
        QLibrary backEnd(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("panlink-sounds")));
        return reinterpret_cast<CreateEffect>(backEnd.resolve("panlinkCreateSoundEffect"));
    }();
    return create;
}

}  // namespace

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
    QObject*& effect = effects_[sound];
    if (!effect) {
        const CreateEffect create = effectFactory();
        if (!create)
            return;
        effect = create(QStringLiteral("qrc") + resourceOf(sound), this);
    }
    // A sound still loading or without a device simply stays silent.
    QMetaObject::invokeMethod(effect, "play");
}

}  // namespace panlink
