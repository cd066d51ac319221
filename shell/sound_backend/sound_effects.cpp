// The audio side of the program's sounds, in a module of its own: Qt Multimedia and the sound system's
// libraries come in only when the first sound plays, not with every start of the program.

#include <QSoundEffect>
#include <QString>
#include <QUrl>

extern "C" Q_DECL_EXPORT QObject* panlinkCreateSoundEffect(const QString& source, QObject* parent) {
    auto* effect = new QSoundEffect(parent);
    effect->setSource(QUrl(source));
    return effect;
}
