/*
 * Turns the stored settings into the engine's folders and password lists. openSettings picks the
 * settings store. loadEngineSettings fills programFolder, dataFolder and secrets, choosing the
 * data folder through startingDataFolder, which combines dataFolderFromSetting with a write probe.
 */
#include "core/qt/settings_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "core/qt/path_qt.h"

namespace panlink {

namespace {

// A missing key, or a list holding only empty strings, yields def; otherwise the non-empty entries
// are returned in order.
std::vector<std::string> stringList(QSettings& settings, const QString& key,
                                    const std::vector<std::string>& def) {
    if (!settings.contains(key))
        return def;
    std::vector<std::string> values;
    for (const QString& value : settings.value(key).toStringList()) {
        if (!value.isEmpty())
            values.push_back(value.toStdString());
    }
    return values.empty() ? def : values;
}

}  // namespace

std::unique_ptr<QSettings> openSettings(const std::optional<QString>& settingsFile) {
    // An explicitly empty file name falls through to the environment variable, and an empty
    // variable to the platform store.
    QString file = settingsFile.value_or(QString());
    if (file.isEmpty())
        file = qEnvironmentVariable("PANLINK_SETTINGS");
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("Orvex"), QStringLiteral("Panlink"));
}

std::filesystem::path dataFolderFromSetting(const QString& dataPath,
                                            const std::filesystem::path& programFolder) {
    // A whitespace-only value counts as empty; a non-empty value is used untrimmed.
    if (dataPath.trimmed().isEmpty())
        return programFolder / "Dane";
    return filesystemPath(dataPath);
}

namespace {

// Whether files can be made in the folder (made first when missing).
bool writableFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error))
        return false;
    // The folder may exist yet refuse new files, so creating a probe file is the real test; the
    // probe is removed right away.
    QFile probe(qtPath(folder / ".panlink-write-test"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

}  // namespace

std::filesystem::path userProgramFolder() {
    return filesystemPath(QDir::home().filePath(QStringLiteral("Orvex/Panlink")));
}

std::filesystem::path startingDataFolder(const QString& dataPath, const std::filesystem::path& programFolder,
                                         const std::filesystem::path& userFolder) {
    const std::filesystem::path chosen = dataFolderFromSetting(dataPath, programFolder);
    // An explicit DataPath is returned even when the probe fails; only the default folder falls
    // back to the user's folder.
    if (writableFolder(chosen) || !dataPath.trimmed().isEmpty())
        return chosen;
    const std::filesystem::path own = userFolder / "Dane";
    std::error_code error;
    // Creation errors are ignored here, and the user folder is returned in any case.
    std::filesystem::create_directories(own, error);
    return own;
}

void loadEngineSettings(QSettings& settings, Workspace& workspace,
                        const std::optional<std::filesystem::path>& dataFolder) {
    workspace.programFolder = filesystemPath(QCoreApplication::applicationDirPath());
    if (dataFolder) {
        workspace.dataFolder = *dataFolder;
    } else {
        workspace.dataFolder = startingDataFolder(settings.value(QStringLiteral("DataPath")).toString(),
                                                  workspace.programFolder, userProgramFolder());
    }

    BuiltInSecrets defaults;
    // The three keys are read inside the Passwords group, so their stored names carry that prefix.
    settings.beginGroup(QStringLiteral("Passwords"));
    workspace.secrets.defaultFilePasswords =
        stringList(settings, QStringLiteral("DefaultFilePasswords"), defaults.defaultFilePasswords);
    workspace.secrets.factoryPanelPasswords =
        stringList(settings, QStringLiteral("FactoryPanelPasswords"), defaults.factoryPanelPasswords);
    workspace.secrets.factoryComputerPasswords =
        stringList(settings, QStringLiteral("FactoryComputerPasswords"), defaults.factoryComputerPasswords);
    settings.endGroup();
}

}  // namespace panlink
