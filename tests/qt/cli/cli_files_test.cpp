// panlink-cli's data-file commands, run as a user runs them: the built executable against files in a
// temporary folder, with settings of its own.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <random>

#include "tests/core/data_file_fixtures.h"
#include "tests/qt/cli/cli_process.h"
#include "tests/support/test_workspace.h"
#include "users/user_table.h"
#include "core/data_file_open.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

class CliFiles : public ::testing::Test {
protected:
    CliFiles() { fs::create_directories(data()); }

    fs::path data() const { return folder.path() / "Dane"; }

    // Every run passes hasło1 unless a test supplies another password, or an empty one.
    CliRun cli(QStringList args, const QString& password = QStringLiteral("hasło1")) {
        return testing::runCli(folder.path(), data(), std::move(args), password);
    }

    static QString path(const fs::path& p) { return QString::fromStdString(p.string()); }

    testing::TempDir folder;
};

// A raw image that still carries the kind's tag, so that the file keeps opening.
std::vector<uint8_t> rawImage(const std::string& tag, unsigned seed) {
    // A fixed seed per case makes each image reproducible, while consecutive seeds make the images
    // differ from one kind to the next.
    std::mt19937 random(seed);
    std::vector<uint8_t> raw(1024);
    for (auto& byte : raw)
        byte = static_cast<uint8_t>(random());
    // The tag overwrites the first bytes; an empty tag, as for gatra, leaves every byte random.
    std::copy(tag.begin(), tag.end(), raw.begin());
    return raw;
}

TEST_F(CliFiles, newLoadImageAndImageRoundTripForEveryKind) {
    struct Case {
        const char* kind;
        const char* extension;
        std::string tag;
    };
    const Case cases[] = {
        {"tarn2", "CT2", "VER.02"},
        {"tarn3", "CT3", "VER.03"},
        {"tarn4", "CT4", "VER.04"},
        {"tarn5", "CT5", "VER.05"},
        {"tarn6", "CT6", "VER.06"},
        {"mira2", "CM2", "VER.62"},
        {"mira4", "CM4", "VER.64"},
        {"mira6", "CM6", "VER.66"},
        {"vela101", "CV0",
         "Velv\x01"
         "0"},
        {"vela108", "CV0",
         "Velv\x01"
         "0"},
        {"gatra", "CF4", ""},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        const fs::path file = data() / (std::string(c.kind) + "." + c.extension);
        const CliRun created = cli({"new", c.kind, path(data() / c.kind)});
        ASSERT_EQ(created.status, 0) << c.kind << created.err.toStdString();
        // new prints the full path with the kind's extension added to the given name.
        EXPECT_EQ(created.out.trimmed().toStdString(), file.string()) << c.kind;
        const auto templateImage = cli({"image", path(file)}).out;
        // The template is read before load-image, so it can later be compared with the backup.
        ASSERT_EQ(templateImage.size(), 1024) << c.kind;

        const auto raw = rawImage(c.tag, seed++);
        testing::writeBytes(folder.path() / "obraz.raw", raw);
        const CliRun loaded = cli({"load-image", path(file), path(folder.path() / "obraz.raw")});
        ASSERT_EQ(loaded.status, 0) << c.kind << loaded.err.toStdString();

        const CliRun work = cli({"image", path(file), "--out", path(folder.path() / "wynik.raw")});
        ASSERT_EQ(work.status, 0) << c.kind << work.err.toStdString();
        // --out writes the image to a file; without it, as in the template and panel reads, the
        // bytes go to standard output.
        EXPECT_EQ(testing::readBytes(folder.path() / "wynik.raw"), raw) << c.kind;
        const CliRun panel = cli({"image", path(file), "--panel"});
        EXPECT_EQ(std::vector<uint8_t>(panel.out.begin(), panel.out.end()), raw) << c.kind;

        // The previous version became the backup.
        const CliRun backup = cli({"image", path(fs::path(file) += ".BAK")});
        EXPECT_EQ(backup.out, templateImage) << c.kind;
    }
}

TEST_F(CliFiles, infoNamesKindModelAndLayout) {
    ASSERT_EQ(cli({"new", "vela108", path(data() / "Dom")}).status, 0);
    const CliRun info = cli({"info", path(data() / "Dom.CV0")});
    EXPECT_EQ(info.status, 0);
    // The whole output is compared, so any added, removed or reordered line fails the test.
    EXPECT_EQ(info.out.toStdString(),
              "kind: 50\nmodel: VelaV1.08\ndial number: \nVela version: 1.08\nmodule tag: \nlayout: 11754\n");
}

TEST_F(CliFiles, convertListAndRecode) {
    ASSERT_EQ(cli({"new", "tarn4", path(data() / "A")}).status, 0);
    ASSERT_EQ(cli({"new", "mira4", path(data() / "B")}).status, 0);

    // convert keeps the file name and its .CT4 extension, changes the kind to 05 and leaves a .BAK
    // copy; the mira4 file refuses the same conversion with status 1.
    EXPECT_EQ(cli({"convert", path(data() / "A.CT4"), "5"}).status, 0);
    EXPECT_TRUE(cli({"info", path(data() / "A.CT4")}).out.startsWith("kind: 05\n"));
    EXPECT_TRUE(fs::exists(data() / "A.CT4.BAK"));
    const CliRun refused = cli({"convert", path(data() / "B.CM4"), "5"});
    EXPECT_EQ(refused.status, 1);

    const CliRun list = cli({"list"});
    EXPECT_EQ(list.status, 0);
    // One line per data file; the converted file is listed first, since its line starts with "05".
    EXPECT_EQ(list.out.count('\n'), 2) << list.out.toStdString();
    EXPECT_TRUE(list.out.startsWith("05")) << list.out.toStdString();
    // The computer passwords are masked, as `dump` masks them.
    for (const QByteArray& entry : list.out.split('\n')) {
        if (!entry.isEmpty()) {
            // Bytes 18 to 33 of each entry hold the computer password, and they are printed as 16
            // asterisks.
            EXPECT_EQ(entry.mid(18, 16), QByteArray(16, '*')) << entry.toStdString();
        }
    }

    const CliRun recode = cli({"recode", "--old", "hasło1", "--new", "hasło2"});
    EXPECT_EQ(recode.status, 0);
    // 2/2 means both files were re-coded; afterwards the old password opens neither file and the
    // new one opens both.
    EXPECT_EQ(recode.out.toStdString(), "Re-code: 2/2\n");
    EXPECT_EQ(cli({"list"}).out.count('\n'), 0) << "the files no longer open with the old password";
    EXPECT_EQ(cli({"list"}, "hasło2").out.count('\n'), 2);
}

// Status 1 means the command ran and failed (missing file, short file, wrong password, refused
// image, missing folder); status 2 means a usage error (unknown kind, missing argument).
TEST_F(CliFiles, failuresAndUsageErrorsHaveTheirStatus) {
    const fs::path missing = data() / "brak.CT4";
    const CliRun notFound = cli({"info", path(missing)});
    EXPECT_EQ(notFound.status, 1);
    EXPECT_TRUE(notFound.err.contains("Nie znaleziono pliku \"" + path(missing) + "\"."))
        << notFound.err.toStdString();

    // A file of 3000 identical bytes and a file opened with the wrong password give the same
    // "cannot read data" message.
    testing::writeBytes(data() / "krotki.CT4", std::vector<uint8_t>(3000, 1));
    const CliRun truncated = cli({"info", path(data() / "krotki.CT4")});
    EXPECT_EQ(truncated.status, 1);
    EXPECT_TRUE(truncated.err.contains(QStringLiteral("Nie można odczytać danych.")))
        << truncated.err.toStdString();

    ASSERT_EQ(cli({"new", "tarn6", path(data() / "T")}).status, 0);
    const CliRun wrongPassword = cli({"info", path(data() / "T.CT6")}, "inne");
    EXPECT_EQ(wrongPassword.status, 1);
    EXPECT_TRUE(wrongPassword.err.contains(QStringLiteral("Nie można odczytać danych.")));

    testing::writeBytes(folder.path() / "krotki.raw", std::vector<uint8_t>(1000, 1));
    const auto before = testing::readBytes(data() / "T.CT6");
    EXPECT_EQ(cli({"load-image", path(data() / "T.CT6"), path(folder.path() / "krotki.raw")}).status, 1);
    // The file is compared byte for byte, so load-image must not write anything when it refuses an
    // image.
    EXPECT_EQ(testing::readBytes(data() / "T.CT6"), before) << "a refused image changes nothing";

    EXPECT_EQ(cli({"new", "tarn9", path(data() / "X")}).status, 2);
    EXPECT_EQ(cli({"new", "tarn4"}).status, 2);
    EXPECT_EQ(cli({"recode", "--old", "a"}).status, 2);
    EXPECT_EQ(cli({"image"}).status, 2);

    fs::remove_all(data());
    const CliRun noFolder = cli({"list"});
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_TRUE(noFolder.err.contains(QStringLiteral("does not exist"))) << noFolder.err.toStdString();
}

TEST_F(CliFiles, withoutAPasswordTheStoredPasswordOfUserOneIsUsed) {
    // Nothing stored: user 1's initial password packs the file, and the default-file passwords do not matter.
    ASSERT_EQ(cli({"new", "tarn4", path(data() / "D")}, QString()).status, 0);
    EXPECT_EQ(cli({"info", path(data() / "D.CT4")}, QString()).status, 0);
    EXPECT_EQ(cli({"info", path(data() / "D.CT4")}, "inne").status, 0)
        << "the initial password is the first default file password, so the file opens anyway";
}

// A password with Polish letters packs files with its stored code-page bytes, as the window program does, so
// a file written by one opens in the other.
TEST_F(CliFiles, aPolishPasswordPacksWithTheBytesTheProgramUses) {
    ASSERT_EQ(cli({"new", "tarn4", path(data() / "P")}, QStringLiteral("zażółć1")).status, 0);
    testing::TestWorkspace t;
    users::UserTable table;
    // users[0] holds user 1, whose password is turned into the byte form the workspace uses to
    // open files.
    table.users[0].password = "zażółć1";
    t.ws.programPassword = users::programPasswordBytes(table);
    EXPECT_TRUE(openDataFile(t.ws, data() / "P.CT4"));
    EXPECT_EQ(cli({"info", path(data() / "P.CT4")}, QStringLiteral("zażółć2")).status, 1);
    EXPECT_EQ(cli({"info", path(data() / "P.CT4")}, QStringLiteral("hasło\u4e2d")).status, 2)
        << "a character the stored code page lacks is refused, not turned into another password";
}

}  // namespace
}  // namespace panlink
