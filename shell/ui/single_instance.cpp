#include "shell/ui/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace panlink {

QString SingleInstance::lockPathFor(const QString& settingsFile) {
    const QString key = QFileInfo(settingsFile).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir(QDir::tempPath()).filePath(QStringLiteral("panlink-%1.lock").arg(QString::fromLatin1(hash)));
}

SingleInstance::SingleInstance(const QString& settingsFile) {
#ifdef Q_OS_UNIX
    // The system drops the lock with the process, so a crash leaves nothing to clean up, and nothing is
    // written or synced to the disk on the way to the first window. The file itself stays for the next start:
    // removing it on exit would let a start that opened it just before lock a file nobody else sees.
    const QByteArray path = QFile::encodeName(lockPathFor(settingsFile));
    descriptor_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    acquired_ = descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
#else
    lock_ = std::make_unique<QLockFile>(lockPathFor(settingsFile));
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
#endif
}

SingleInstance::~SingleInstance() {
#ifdef Q_OS_UNIX
    if (descriptor_ >= 0)
        ::close(descriptor_);
#endif
}

QString alreadyRunningText(const QString& programName, const QString& editionCode) {
    if (editionCode == QLatin1String("DEU"))
        return QStringLiteral("Programm \"%1\" läuft bereits").arg(programName);
    return QObject::tr("Program") + QStringLiteral(" \"%1\" ").arg(programName) +
           QObject::tr("jest już uruchomiony");
}

}  // namespace panlink
