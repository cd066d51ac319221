#include "shell/ui/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace panlink {

QString SingleInstance::lockPathFor(const QString& settingsFile) {
    const QString key = QFileInfo(settingsFile).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(QDir::tempPath()).filePath(QStringLiteral("panlink-%1.lock").arg(QString::fromLatin1(hash)));
}

SingleInstance::SingleInstance(const QString& settingsFile)
    : lock_(std::make_unique<QLockFile>(lockPathFor(settingsFile))) {
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
}

QString alreadyRunningText(const QString& programName, const QString& editionCode) {
    if (editionCode == QLatin1String("DEU"))
        return QStringLiteral("Programm \"%1\" läuft bereits").arg(programName);
    return QObject::tr("Program") + QStringLiteral(" \"%1\" ").arg(programName) +
           QObject::tr("jest już uruchomiony");
}

}  // namespace panlink
