// panlink-cli's event commands against an event file beside a data file.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>

#include "events/event_store.h"
#include "tests/qt/cli/cli_process.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;

// A Tarn system event (group 5) on the given day of March at 8:42.
StoredEvent systemEvent(int day, uint8_t code, uint16_t position) {
    // day is ORed into the low bits left clear by 0xA0, so it must lie between 0 and 31; position
    // becomes the event's stored position.
    return {{0x32, 0x0A, static_cast<uint8_t>(0xA0 | day), code}, position};
}

class CliEvents : public ::testing::Test {
protected:
    // Each test gets a tarn4 data file OBIEKT, created through the CLI itself, plus an event file
    // OBIEKT.ET4 beside it, written before any events command runs.
    CliEvents() {
        fs::create_directories(data());
        const CliRun created = cli({"new", "tarn4", path(data() / "OBIEKT")});
        EXPECT_EQ(created.status, 0) << created.err.toStdString();
        // Oldest first: a mark, a trouble, a test transmission (blank class), service mode (function).
        const auto bytes = encodeEventFile(
            std::vector<StoredEvent>{{}, systemEvent(3, 0, 0), systemEvent(4, 5, 4), systemEvent(12, 15, 8)});
        // The file is written in binary mode, so the encoded bytes reach the disk unchanged on
        // every platform.
        std::ofstream(data() / "OBIEKT.ET4", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path data() const { return folder.path() / "Dane"; }
    QString file() const { return path(data() / "OBIEKT.CT4"); }
    // Every run shares the temporary folder, its Dane subfolder and the same password, so the
    // files created in the constructor open in each test.
    CliRun cli(QStringList args) {
        return testing::runCli(folder.path(), data(), std::move(args), QStringLiteral("hasło1"));
    }
    static QString path(const fs::path& p) { return QString::fromStdString(p.string()); }

    testing::TempDir folder;
};

TEST_F(CliEvents, listsTheHistoryNewestFirstInEachFormat) {
    const CliRun text = cli({"events", file()});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    const QStringList lines = text.text().split('\n', Qt::SkipEmptyParts);
    // Four lines for four stored events, with number 1 being the newest; the mark comes last, with
    // a blank date and time.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("   1 12/03  8:42 FWejście w tryb serwisowy       - (S)"));
    EXPECT_EQ(lines[3], QStringLiteral("   4              NIECIĄGŁOŚĆ PAMIĘCI ZDARZEŃ"));

    const CliRun csv = cli({"events", file(), "--format", "csv"});
    ASSERT_EQ(csv.status, 0);
    // CSV has a header row and CRLF line ends; raw is the event's four bytes in hex.
    EXPECT_EQ(csv.text(), QStringLiteral("number,date,time,class,text,raw\r\n"
                                         "1,12/03,8:42,F,Wejście w tryb serwisowy       - (S),320AAC0F\r\n"
                                         "2,4/03,8:42, ,Test komunikacji tel           - (S),320AA405\r\n"
                                         "3,3/03,8:42,T,Awaria linii telefonicznej     - (S),320AA300\r\n"
                                         "4,,,,NIECIĄGŁOŚĆ PAMIĘCI ZDARZEŃ,00000000\r\n"));

    const CliRun json = cli({"events", file(), "--format", "json"});
    ASSERT_EQ(json.status, 0);
    const QList<QByteArray> records = json.out.split('\n');
    ASSERT_EQ(records.size(), 5);  // four lines and the empty rest after the last newline
    // records[1] is the second newest event, day 4, whose class prints as a single space.
    const QJsonObject first = QJsonDocument::fromJson(records[1]).object();
    EXPECT_EQ(first.value("number").toInt(), 2);
    EXPECT_EQ(first.value("date").toString(), QStringLiteral("4/03"));
    EXPECT_EQ(first.value("class").toString(), QStringLiteral(" "));
    EXPECT_EQ(first.value("raw").toString(), QStringLiteral("320AA405"));
}

TEST_F(CliEvents, filtersAndPrintsAsTheListWindowDoes) {
    // "_" is the blank class; the mark always stays.
    CliRun run =
        cli({"events", file(), "--classes", "_F", "--from", "4-03", "--to", "10-03", "--format", "csv"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The header plus two rows: the day-12 F event falls outside the date range and the trouble is
    // not in the class set. Numbering restarts at 1 after filtering.
    EXPECT_EQ(run.text().count("\r\n"), 3);
    EXPECT_TRUE(run.text().contains(QStringLiteral("1,4/03,8:42, ,Test")));
    EXPECT_TRUE(run.text().contains(QStringLiteral("2,,,,NIECIĄGŁOŚĆ")));

    run = cli({"events", file(), "--text", "AWARIA", "--mode", "oprocz", "--format", "csv"});
    // oprocz excludes the events that match, and "AWARIA" still removes "Awaria", so the match
    // ignores case; the result is the header plus three events.
    EXPECT_FALSE(run.text().contains(QStringLiteral("Awaria")));
    EXPECT_EQ(run.text().count("\r\n"), 4);

    run = cli({"events", file(), "--from", "31-02", "--to", "10-03"});
    // An impossible date is a failure (status 1) with a message; an unknown class letter is a
    // usage error (status 2).
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Wprowadzono niepoprawną datę")));
    EXPECT_EQ(cli({"events", file(), "--classes", "AX"}).status, 2);

    const fs::path printout = folder.path() / "wydruk.txt";
    run = cli({"events", file(), "--text", "test", "--out", path(printout)});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    std::ifstream in(printout, std::ios::binary);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 can only match at the start, so this checks that the printout begins
    // with the title line and the filter line.
    EXPECT_EQ(printed.rfind("Wydruk zdarzeń obiektu: OBIEKT  (TarnV4)\r\n"
                            "Zdarzenia wybrane: tylko zawierające tekst: \"test\"\r\n",
                            0),
              0u)
        << printed;
    EXPECT_NE(printed.find("\r\n   1  4/03  8:42  Test komunikacji tel"), std::string::npos);
    EXPECT_NE(printed.find("\r\n   2              NIECIĄGŁOŚĆ"), std::string::npos);
    EXPECT_NE(printed.find("- KONIEC WYDRUKU -\r\n"), std::string::npos);
}

}  // namespace
}  // namespace panlink
