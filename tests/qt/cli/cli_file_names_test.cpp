// panlink-cli with a data folder and file names that carry Polish letters: the arguments reach the engine
// whole, and the files on the disk carry exactly the names given.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include "core/qt/path_qt.h"
#include "tests/qt/cli/cli_process.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

TEST(CliFileNames, polishFolderAndFileNamesCreateInfoAndList) {
    testing::TempDir folder;
    const QString data = qtPath(folder.path()) + QStringLiteral("/Dane ąęśż");
    QDir().mkpath(data);
    const auto cli = [&](QStringList args) {
        return testing::runCli(folder.path(), filesystemPath(data), std::move(args),
                               QStringLiteral("hasło1"));
    };

    const QString shop = data + QStringLiteral("/Sklep Łódź");
    const auto created = cli({QStringLiteral("new"), QStringLiteral("tarn4"), shop});
    ASSERT_EQ(created.status, 0) << created.err.toStdString();
    EXPECT_EQ(created.text().trimmed(), shop + QStringLiteral(".CT4"));
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{QStringLiteral("Sklep Łódź.CT4")});

    EXPECT_TRUE(cli({QStringLiteral("info"), shop + QStringLiteral(".CT4")}).text().startsWith("kind: 04\n"));
    const auto list = cli({QStringLiteral("list")});
    EXPECT_TRUE(list.text().trimmed().endsWith(QStringLiteral("Sklep Łódź.CT4")))
        << list.text().toStdString();
}

}  // namespace
}  // namespace panlink
