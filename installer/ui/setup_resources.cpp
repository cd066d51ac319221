/*
 * Serves the payload from a resource folder, reads Setup's own text resources and copies an INI
 * file's settings into the program's settings. ResourcePayload maps case-folded file names to
 * resource paths once, at construction, so each read is only a lookup and an open.
 */
#include "installer/ui/setup_resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace panlink::installer {

ResourcePayload::ResourcePayload(const QString& root) {
    const QDir folder(root);
    // Names are folded both here and on lookup, so "Panlink.EXE" and "panlink.exe" find the same
    // file. When two names fold alike, the later entry replaces the earlier one in the hash.
    for (const QString& name : folder.entryList(QDir::Files))
        files_.insert(QString::fromStdString(foldCase(name.toStdString())), folder.filePath(name));
}

std::optional<std::vector<uint8_t>> ResourcePayload::read(std::string_view name) const {
    const auto found = files_.constFind(QString::fromStdString(foldCase(name)));
    // An unknown name and a file that cannot be opened both give nullopt.
    if (found == files_.constEnd())
        return std::nullopt;
    QFile file(*found);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

QString setupResourceText(const QString& name) {
    QFile file(QStringLiteral(":/setup/") + name);
    // A missing resource gives an empty string.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool importProgramSettings(const QString& settingsFile) {
    if (!QFileInfo(settingsFile).isReadable())
        return false;
    const QSettings source(settingsFile, QSettings::IniFormat);
    if (source.status() != QSettings::NoError)
        return false;
    // When PANLINK_SETTINGS is set, it names an INI file to write. Otherwise the platform's native
    // settings for "Orvex"/"Panlink" are used.
    const QString own = qEnvironmentVariable("PANLINK_SETTINGS");
    std::unique_ptr<QSettings> target =
        own.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("Orvex"), QStringLiteral("Panlink"))
                      : std::make_unique<QSettings>(own, QSettings::IniFormat);
    for (const QString& key : source.allKeys())
        target->setValue(key, source.value(key));
    target->sync();
    // The result is true only when writing the target succeeded.
    return target->status() == QSettings::NoError;
}

}  // namespace panlink::installer
