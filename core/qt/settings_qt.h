#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

#include "core/workspace.h"

namespace panlink {

// The program's settings: the file given with --settings (or the variable PANLINK_SETTINGS) in INI form, and
// otherwise the platform's settings of organisation "Orvex" and the program name.
std::unique_ptr<QSettings> openSettings(const std::optional<QString>& settingsFile);

// Loads what the engine works with from the settings: the data folder and the built-in passwords (their
// defaults are the values in core/secrets.h). The program folder is the executable's folder. The data folder
// is `dataFolder` when one is given (panlink-cli --data-dir), left as it is; otherwise the setting's
// ("DataPath"; when empty the program folder followed by "Dane", or the user's folder when the program's
// cannot be written), created when missing.
void loadEngineSettings(QSettings& settings, Workspace& workspace,
                        const std::optional<std::filesystem::path>& dataFolder = std::nullopt);

// The data folder a "DataPath" value names: the value itself, or the program folder + "Dane" when empty.
std::filesystem::path dataFolderFromSetting(const QString& dataPath,
                                            const std::filesystem::path& programFolder);

// The data folder the program starts with: the one `dataPath` names, created when missing. Without a
// setting, a program installed where its user cannot write (a system-wide package) keeps its data in
// `userFolder` + "Dane" instead of a folder nothing could be saved in.
std::filesystem::path startingDataFolder(const QString& dataPath, const std::filesystem::path& programFolder,
                                         const std::filesystem::path& userFolder);
// The user's own folder of the program ("Orvex/Panlink" in the home folder, where Setup installs it too).
std::filesystem::path userProgramFolder();

}  // namespace panlink
