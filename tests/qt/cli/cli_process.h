#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>

#include "tests/support/test_workspace.h"

namespace panlink::testing {

// One run of the built panlink-cli.
struct CliRun {
    int status = -1;
    QByteArray out;  // raw, for commands that print bytes
    QString err;
    QString text() const { return QString::fromUtf8(out); }
};

inline QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Runs panlink-cli with settings of the test's own in `folder`, the data folder `data` and, unless empty,
// the program password.
inline CliRun runCli(const std::filesystem::path& folder, const std::filesystem::path& data, QStringList args,
                     const QString& password) {
    QStringList all{QStringLiteral("--settings"), pathText(folder / "panlink.ini"),
                    QStringLiteral("--data-dir"), pathText(data)};
    if (!password.isEmpty())
        all << QStringLiteral("--password") << password;
    all << args;
    QProcess process;
    process.start(pathText(installedDataFolder() / "panlink-cli"), all);
    const bool finished = process.waitForFinished(60000);
    return CliRun{finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                  process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace panlink::testing
