// The audio side of the program's sounds, in a module of its own: Qt Multimedia and the sound system's
// libraries come in only when the first sound plays, not with every start of the program.

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

extern "C" Q_DECL_EXPORT QObject* panlinkCreateSoundEffect(const QString& source, QObject* parent) {
    auto* effect = new QSoundEffect(parent);
    effect->setSource(QUrl(source));
    return effect;
}

// Whether the effect can be heard: there is an audio output and the sound did not fail to load.
extern "C" Q_DECL_EXPORT bool panlinkSoundEffectCanPlay(QObject* effect) {
    auto* sound = qobject_cast<QSoundEffect*>(effect);
    return sound != nullptr && sound->status() != QSoundEffect::Error && !QMediaDevices::defaultAudioOutput().isNull();
}
