// panlink-cli's map commands run as a user runs them, over a new Tarn 6 file made from its template.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/qt/cli/cli_process.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;

using CliResult = testing::CliRun;

// Each test gets a new temporary folder with a "Dane" data folder and a Tarn 6 file, obiekt.CT6,
// made by the CLI's own "new" command. Every test therefore starts from the template's bytes and
// has no backup file yet.
class CliMap : public ::testing::Test {
protected:
    // The data folder must exist before "new" runs, because every run names it with --data-dir. A
    // failed EXPECT here is recorded but does not stop the test, so later checks then fail on the
    // missing file.
    CliMap() {
        fs::create_directories(data());
        EXPECT_EQ(cli({"new", "tarn6", path(file())}).status, 0);
    }

    fs::path data() const { return folder.path() / "Dane"; }
    fs::path file() const { return data() / "obiekt.CT6"; }
    static QString path(const fs::path& p) { return QString::fromStdString(p.string()); }

    // Every run uses this test's settings file in `folder`, the data folder and the program
    // password, so nothing depends on the user's own settings.
    CliResult cli(QStringList args) {
        return testing::runCli(folder.path(), data(), std::move(args), QStringLiteral("hasło1"));
    }

    // Reads the whole file as raw bytes, so comparing two reads catches a change to any byte. A
    // file that cannot be opened reads as an empty string.
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testing::TempDir folder;
};

// A dump line is tab-separated: field name, offset, bytes in hex, quoted value, description. The
// service password is masked in both the bytes and the value. A keypad field carries its keypad's
// prefix in the name and in the offset column ("lcd4:1510"), not a bare number.
TEST_F(CliMap, dumpListsEveryFieldWithOffsetBytesAndValue) {
    const CliResult dump = cli({"dump", path(file())});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so the count is of real field
    // lines.
    const QStringList lines = dump.text().split('\n', Qt::SkipEmptyParts);
    EXPECT_GT(lines.size(), 1000);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("wersja_ROM\t0\t56 45 52 2E 30 36\t\"VER.06\"\tWersja oprogramowania centrali")));
    EXPECT_TRUE(lines.contains(QStringLiteral("haslo_serw\t8\t** ** **\t\"******\"\tHasło serwisowe")));
    // The leading "\n" anchors the match at the start of a line, so no longer name that ends the
    // same way can match.
    EXPECT_TRUE(dump.text().contains(QStringLiteral("\nlcd4.nazwa_wyjscia[6]\tlcd4:1510\t")));
}

// All three assignments go in one run, and the first write leaves the previous file as
// obiekt.CT6.BAK. A changed field's dump line ends in an extra "*" column, which the unchanged
// lines checked in the test above lack.
TEST_F(CliMap, setStoresThroughTheCodecsAndKeepsABackup) {
    const CliResult set =
        cli({"set", path(file()), "ee_gt_we=45", "lcd1.nazwa_wejscia[1]=Kuchnia", "nr_tel0=12*3#"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    EXPECT_TRUE(fs::exists(data() / "obiekt.CT6.BAK"));
    const CliResult dump = cli({"dump", path(file())});
    EXPECT_TRUE(
        dump.text().contains(QStringLiteral("\nee_gt_we\t18\t45\t\"45\"\tCzas na wejście (sek.)\t*\n")));
    EXPECT_TRUE(dump.text().contains(
        QStringLiteral("\nnr_tel0\t512\t21 0A A3 A1 AA AA AA AA\t\"12*3#\"\tNumery telefonów 1\t*\n")));
    // A keypad name is stored padded with spaces to 16 characters, so "Kuchnia" reads back with
    // nine trailing blanks.
    EXPECT_TRUE(dump.text().contains(QStringLiteral("\"Kuchnia         \"")));

    // Diffing the backup against the new file gives exactly one line per assigned field: name, old
    // value, new value, description. The template holds "30" for ee_gt_we.
    const CliResult diff = cli({"diff", path(data() / "obiekt.CT6.BAK"), path(file())});
    ASSERT_EQ(diff.status, 0) << diff.err.toStdString();
    EXPECT_EQ(diff.text().split('\n', Qt::SkipEmptyParts).size(), 3);
    EXPECT_TRUE(diff.text().contains(QStringLiteral("ee_gt_we\t\"30\"\t\"45\"\tCzas na wejście (sek.)\n")));
}

// A batch is all or nothing: the valid ee_gt_we=45 in the first case is not written either,
// because no_such fails. Refused values exit with 1 and say so on stderr.
TEST_F(CliMap, refusedAssignmentsWriteNothing) {
    const std::string before = bytesOf(file());
    for (const QStringList& args : {QStringList{"set", path(file()), "ee_gt_we=45", "no_such=1"},
                                    QStringList{"set", path(file()), "kor_RTC=fast"},
                                    QStringList{"set", path(file()), "wersja_ROM=VER.07"}}) {
        const CliResult set = cli(args);
        EXPECT_EQ(set.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(set.err.contains(QStringLiteral("nothing was written"))) << set.err.toStdString();
    }
    // An argument without "=" is a usage error (status 2), not a refused value (status 1).
    EXPECT_EQ(cli({"set", path(file()), "ee_gt_we"}).status, 2);
    EXPECT_EQ(bytesOf(file()), before);
    // No backup is made when nothing is written.
    EXPECT_FALSE(fs::exists(data() / "obiekt.CT6.BAK"));
}

// The input rules of the editor hold on the command line: each refusal says why, and the file keeps every
// byte.
TEST_F(CliMap, inputTheEditorRefusesIsRefusedAndTheFileKeepsItsBytes) {
    const std::string before = bytesOf(file());
    // Each case pairs the assignments of one run with the part of stderr that must explain the
    // refusal. In the third case the list is refused even though it was set while typ_wy1 was 2,
    // because the later typ_wy1=12 leaves an output function that does not use it.
    const std::pair<QStringList, QString> refused[] = {
        {{"tim_fun[1]=C"}, "tim_fun[1]: expected one of"},
        {{"typ_wejscia[1]=21"}, "typ_wejscia[1]: expected one of"},
        {{"typ_wy1=2", "lista_lwy1=1", "typ_wy1=12"}, "lista_lwy1: the output's function does not use it"},
        {{"okres_tlm=1 dni 25 godz. 0 min."}, "okres_tlm: 25 godz. is out of range 0..23"},
        {{"id_s1_lin=ŁĄ12"}, "id_s1_lin: an identifier holds hexadecimal digits"},
        {{"format_s1=13"}, "format_s1: expected one of: 00: Ademco slow (10 BPS)"},
        {{"ee_swtch1.1-0=1"}, "ee_swtch1.1-0: expected one of: Brak, Odd, Even"},
        {{"lcd1.nazwa_wejscia[1]=Øresund"}, "lcd1.nazwa_wejscia[1]: the panel cannot show \"Ø\""},
    };
    for (const auto& [assignments, message] : refused) {
        // The file path goes first and then the case's assignments, in order, in a single run.
        const CliResult set = cli(QStringList{"set", path(file())} + assignments);
        EXPECT_EQ(set.status, 1) << assignments.join(' ').toStdString();
        EXPECT_TRUE(set.err.contains(message)) << set.err.toStdString();
        EXPECT_TRUE(set.err.contains(QStringLiteral("nothing was written"))) << set.err.toStdString();
    }
    EXPECT_EQ(bytesOf(file()), before);
    EXPECT_FALSE(fs::exists(data() / "obiekt.CT6.BAK"));
}

// Other families share the commands but not the offsets: ee_gt_we sits at 29 in a Mira 6 and at 18
// in a Tarn 6, so offsets come from each family's own map.
TEST_F(CliMap, miraAndVelaFilesDumpSetAndDiffLikeTarnFiles) {
    const fs::path mira = data() / "biuro.CM6";
    ASSERT_EQ(cli({"new", "mira6", path(mira)}).status, 0);
    const CliResult set =
        cli({"set", path(mira), "ee_gt_we=45", "tel_dwnl=0*12", "lcd1.nazwa_strefy[B]=Biuro"});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    const CliResult dump = cli({"dump", path(mira)});
    EXPECT_TRUE(
        dump.text().contains(QStringLiteral("\nee_gt_we\t29\t45\t\"45\"\tCzas na wejście (sek.)\t*\n")))
        << dump.text().toStdString();
    EXPECT_TRUE(dump.text().contains(QStringLiteral("\nlcd1.nazwa_strefy[B]\tlcd1:1110\t")));
    EXPECT_TRUE(dump.text().contains(QStringLiteral("\n_TrTestPoArmed\t151\t")));
    // The Mira file also gets its backup under the same naming rule, and the diff again has one
    // line per assignment.
    const CliResult diff = cli({"diff", path(data() / "biuro.CM6.BAK"), path(mira)});
    ASSERT_EQ(diff.status, 0) << diff.err.toStdString();
    EXPECT_EQ(diff.text().split('\n', Qt::SkipEmptyParts).size(), 3) << diff.text().toStdString();
    // The Mira+ knows no "*" in a telephone number.
    const fs::path plus = data() / "sklep.CM4";
    ASSERT_EQ(cli({"new", "mira4", path(plus)}).status, 0);
    // The same number the Mira 6 accepted is refused here with status 1.
    const CliResult star = cli({"set", path(plus), "tel_dwnl=0*12"});
    EXPECT_EQ(star.status, 1);
    EXPECT_TRUE(star.err.contains(QStringLiteral("tel_dwnl: a telephone number cannot hold \"*\"")))
        << star.err.toStdString();

    const fs::path vela = data() / "mala.CV0";
    ASSERT_EQ(cli({"new", "vela108", path(vela)}).status, 0);
    // A note on stderr does not make the run fail: status stays 0 and the values are written. Only
    // OpisWe1 gets the note.
    const CliResult names = cli({"set", path(vela), "OpisWe0=Drzwi", "OpisWe1=Okno", "polaryzacja_out1=Tak"});
    ASSERT_EQ(names.status, 0) << names.err.toStdString();
    EXPECT_TRUE(names.err.contains(QStringLiteral("note: OpisWe1: kept in the data file only")))
        << names.err.toStdString();
    EXPECT_FALSE(names.err.contains(QStringLiteral("OpisWe0")));
    const CliResult velaDump = cli({"dump", path(vela)});
    // The Vela's "Tak" for this field is stored as the byte 08 at offset 127.
    EXPECT_TRUE(velaDump.text().contains(QStringLiteral("\npolaryzacja_out1\t127\t08\t\"Tak\"\t")))
        << velaDump.text().toStdString();
}

// A Gatra file dumps with its own map. A diff across families fails with status 1; the Tarn–Vela
// case also checks that the message names the families as different.
TEST_F(CliMap, aGatraFileHasTheMapOfItsModuleVersionAndTwoFamiliesAreRefused) {
    ASSERT_EQ(cli({"new", "gatra", path(data() / "modul.CF4")}).status, 0);
    const CliResult dump = cli({"dump", path(data() / "modul.CF4")});
    EXPECT_EQ(dump.status, 0) << dump.err.toStdString();
    EXPECT_TRUE(dump.text().contains(QStringLiteral("\nczas_dzwonienia\t858\t1E\t\"30\"\t")))
        << dump.text().toStdString();
    const CliResult gatraDiff = cli({"diff", path(file()), path(data() / "modul.CF4")});
    EXPECT_EQ(gatraDiff.status, 1);
    ASSERT_EQ(cli({"new", "vela108", path(data() / "mala.CV0")}).status, 0);
    const CliResult diff = cli({"diff", path(file()), path(data() / "mala.CV0")});
    EXPECT_EQ(diff.status, 1);
    EXPECT_TRUE(diff.err.contains(QStringLiteral("are different families"))) << diff.err.toStdString();
}

}  // namespace
}  // namespace panlink
