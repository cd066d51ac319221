/*
 * Tests readDataFile on the older layouts it converts and on the current packed layout: 9730-byte
 * and 3124-byte packed files, 1536-byte unpacked DOS files with an .etk names companion, and bad
 * files. Each older layout is built by hand from ten 51-byte info lines and one image. The shared
 * check expects lines one to nine to be copied, line ten to become the dial number, and the image
 * to be placed as both the work image and the panel image. The program password is tried first,
 * then the first default; the current layout also tries the second default.
 */
#include <gtest/gtest.h>

#include "core/data_file.h"
#include "core/workspace.h"
#include "tests/core/data_file_fixtures.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

namespace rl = record_layout;
using testing::packed;
using testing::putShortString;
using testing::writeBytes;

std::string shortString(const DataFileRecord& record, std::size_t offset, std::size_t size) {
    return readShortString(record, offset, size);
}

// Ten info lines of 51 bytes; line 10 holds the number dialled and more.
std::vector<uint8_t> infoLines() {
    // The ten lines sit at 51-byte steps, so the tenth starts at 9 × 51 = 459.
    std::vector<uint8_t> lines(510);
    for (std::size_t i = 0; i < 9; ++i)
        putShortString(lines, i * 51, 51, "Linia " + std::to_string(i + 1));
    // This line is longer than the dial number kept after conversion, which is only
    // 0601234567890123.
    putShortString(lines, 459, 51, "0601234567890123 i dalej");
    return lines;
}

std::vector<uint8_t> sampleImage() {
    std::vector<uint8_t> image(kImageSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i ^ 0x5A);
    writeVersionTag(image, kind::TarnV4);
    return image;
}

void expectConvertedInfoAndImages(const DataFileRecord& record) {
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(shortString(record, rl::kInfoText + i * 51, 51), "Linia " + std::to_string(i + 1));
    }
    EXPECT_EQ(record.at(rl::kInfoText + 459), 0) << "the tenth entry stays empty";
    EXPECT_EQ(shortString(record, rl::kDialNumber, rl::kDialNumberSize), "0601234567890123");
    const auto image = sampleImage();
    // The single image must come out twice, once as the work image and once as the panel image.
    EXPECT_TRUE(std::ranges::equal(record.span(rl::kWorkImage, kImageSize), image));
    EXPECT_TRUE(std::ranges::equal(record.span(rl::kPanelImage, kImageSize), image));
}

class DataFileRead : public ::testing::Test {
protected:
    testing::TestWorkspace t;
    Workspace& ws = t.ws;
    std::filesystem::path file(std::string_view name) { return ws.dataFolder / name; }
};

TEST_F(DataFileRead, layout9730KeepsKeypadsAndTurnsLineTenIntoTheDialNumber) {
    // In this layout the keypads take 4..8195, the info lines start at 8196 and the image at 8706.
    // The i % 251 pattern varies enough that a shifted copy would not match.
    std::vector<uint8_t> content(9730);
    for (std::size_t i = 4; i < 8196; ++i)
        content[i] = static_cast<uint8_t>(i % 251);
    std::ranges::copy(infoLines(), content.begin() + 8196);
    std::ranges::copy(sampleImage(), content.begin() + 8706);
    // Packed with the first default password: the program password fails, the first default opens it.
    writeBytes(file("old.ct4"), packed(content, ws.secrets.defaultFilePasswords[0]));

    auto record = std::make_unique<DataFileRecord>();
    DataFileLayout layout{};
    // The layout pointer is optional; here it reports which layout was detected.
    ASSERT_TRUE(readDataFile(ws, file("old.ct4"), ws.programPassword, ReadMode::Report, *record, &layout));
    EXPECT_EQ(layout, DataFileLayout::Keypads9730);
    expectConvertedInfoAndImages(*record);
    // Keypad bytes keep their offsets, so record bytes 4..8195 equal the file's bytes.
    EXPECT_TRUE(std::ranges::equal(record->span(4, 8192), std::span(content).subspan(4, 8192)));
    EXPECT_TRUE(ws.pendingError().empty());
}

TEST_F(DataFileRead, layout3124PutsTheNamesIntoKeypadOne) {
    // In this layout 26 names of 61 bytes run from offset 4 to 1589, the info lines start at 1590
    // and the image at 2100.
    std::vector<uint8_t> content(3124);
    for (std::size_t n = 0; n < 26; ++n) {
        putShortString(content, 4 + n * 61, 61, "Nazwa " + std::to_string(n + 1) + " z długim ogonem");
    }
    std::ranges::copy(infoLines(), content.begin() + 1590);
    std::ranges::copy(sampleImage(), content.begin() + 2100);
    writeBytes(file("old.ct3"), packed(content, ws.programPassword));

    auto record = std::make_unique<DataFileRecord>();
    ASSERT_TRUE(readDataFile(ws, file("old.ct3"), ws.programPassword, ReadMode::Report, *record));
    expectConvertedInfoAndImages(*record);
    // Offsets here are relative to byte 4, where the keypad area starts in the record.
    const auto field = [&](std::size_t offset) {
        const auto bytes = record->span(4 + offset, 16);
        return std::string(bytes.begin(), bytes.end());
    };
    // Each field is 16 bytes. In UTF-8, ł takes two bytes, so "Nazwa 1 z długi" is exactly 16
    // bytes.
    EXPECT_EQ(field(1174), "Nazwa 1 z długi") << "input 1: the first 16 bytes";
    EXPECT_EQ(field(1174 + 15 * 16), "Nazwa 16 z dług");
    // Name 17 goes to partition 1 at 1094, and name 26 goes to output 6 at 1430 + 5 × 16 = 1510.
    EXPECT_EQ(field(1094), "Nazwa 17 z dług") << "partition 1";
    EXPECT_EQ(field(1430 + 5 * 16), "Nazwa 26 z dług") << "output 6";
    EXPECT_EQ(record->at(4 + 1), 0) << "the rest of the keypad memories is cleared";
}

TEST_F(DataFileRead, dosFileTakesItsNamesFromTheInvertedCompanionUnlessUnnamed) {
    // In the DOS layout the info lines start at 2 and the image at 512. The file is unpacked, so
    // the password passed is empty.
    std::vector<uint8_t> content(1536);
    std::ranges::copy(infoLines(), content.begin() + 2);
    std::ranges::copy(sampleImage(), content.begin() + 512);
    std::vector<uint8_t> names(1586);
    putShortString(names, 0, 61, "Drzwi");
    // Inverts bytes 1 to 5 of the name area; the name still reads back as Drzwi, so the reader
    // undoes the inversion.
    for (std::size_t i = 1; i <= 5; ++i)
        names[i] = static_cast<uint8_t>(~names[i]);
    writeBytes(file("DOM.sad"), content);
    writeBytes(file("DOM.etk"), names);
    writeBytes(file("BEZNAZWY.sad"), content);
    writeBytes(file("BEZNAZWY.etk"), names);

    auto record = std::make_unique<DataFileRecord>();
    DataFileLayout layout{};
    ASSERT_TRUE(readDataFile(ws, file("DOM.sad"), "", ReadMode::Quiet, *record, &layout));
    EXPECT_EQ(layout, DataFileLayout::Dos1536);
    expectConvertedInfoAndImages(*record);
    // The name is padded with spaces to the 16-byte field.
    EXPECT_EQ(std::string(record->span(4 + 1174, 16).begin(), record->span(4 + 1174, 16).end()),
              "Drzwi           ");

    // This reads into the record that already holds Drzwi, so the zero below also shows that the
    // read replaced the whole record.
    ASSERT_TRUE(readDataFile(ws, file("BEZNAZWY.sad"), "", ReadMode::Quiet, *record));
    EXPECT_EQ(record->at(4 + 1174), 0) << "the unnamed DOS file's companion is not read";
}

TEST_F(DataFileRead, currentLayoutTriesTheProgramPasswordThenBothDefaults) {
    // Each pass packs with a different password but always hands the program password to the
    // reader, which falls back to the defaults on its own.
    for (const std::string& password :
         {ws.programPassword, ws.secrets.defaultFilePasswords[0], ws.secrets.defaultFilePasswords[1]}) {
        const auto source = testing::sampleRecord(kind::TarnV4);
        testing::writeRecordFile(file("T.CT4"), *source, password);
        auto record = std::make_unique<DataFileRecord>();
        DataFileLayout layout{};
        ASSERT_TRUE(readDataFile(ws, file("T.CT4"), ws.programPassword, ReadMode::Report, *record, &layout))
            << "packed with " << password.size() << " characters";
        EXPECT_EQ(layout, DataFileLayout::Current);
        // Only bytes from 4 on are compared.
        EXPECT_TRUE(std::ranges::equal(record->all().subspan(4), source->all().subspan(4)));
    }
}

TEST_F(DataFileRead, olderLayoutsAreNotTriedWithTheSecondDefault) {
    // Older layouts are never tried with the second default, so this 9730-byte file must fail.
    writeBytes(file("old.ct4"), packed(std::vector<uint8_t>(9730, 7), ws.secrets.defaultFilePasswords[1]));
    auto record = std::make_unique<DataFileRecord>();
    EXPECT_FALSE(readDataFile(ws, file("old.ct4"), ws.programPassword, ReadMode::Report, *record));
    EXPECT_EQ(ws.pendingError(), "Nie można odczytać danych.");
}

// Whatever is wrong with the file, the record is left as it was and the message says what happened.
TEST_F(DataFileRead, badFilesAreReportedAndLeaveTheRecordAlone) {
    const std::string missing = pathText(file("brak.CT4"));
    std::filesystem::create_directory(file("katalog.CT4"));
    writeBytes(file("pusty.CT4"), {});
    // Files of 11753 and 11755 bytes of ones: neither length opens.
    writeBytes(file("krotki.CT4"), std::vector<uint8_t>(11753, 1));
    writeBytes(file("dlugi.CT4"), std::vector<uint8_t>(11755, 1));
    testing::writeRecordFile(file("obcy.CT4"), *testing::sampleRecord(kind::TarnV4), "inne hasło");

    struct Case {
        std::string name;
        std::string message;
        bool ding;
    };
    const Case cases[] = {
        {"brak.CT4", "Nie znaleziono pliku \"" + missing + "\".", false},
        {"katalog.CT4", "Nie otwarto pliku \"" + pathText(file("katalog.CT4")) + "\".", false},
        {"pusty.CT4", "Nie można odczytać danych.", true},
        {"krotki.CT4", "Nie można odczytać danych.", true},
        {"dlugi.CT4", "Nie można odczytać danych.", true},
        {"obcy.CT4", "Nie można odczytać danych.", true},
    };
    for (const Case& c : cases) {
        t.ui.sounds.clear();
        // A filled MiraPlus record whose bytes must survive every failure.
        auto record = testing::sampleRecord(kind::MiraPlus, 9);
        const auto before = testing::recordBytes(*record);
        EXPECT_FALSE(readDataFile(ws, file(c.name), ws.programPassword, ReadMode::Report, *record)) << c.name;
        EXPECT_EQ(testing::recordBytes(*record), before) << c.name;
        EXPECT_EQ(ws.pendingError(), c.message) << c.name;
        // Only the failures on file content ding; a missing file or one that cannot be opened does
        // not.
        EXPECT_EQ(!t.ui.sounds.empty() && t.ui.sounds.front() == Sound::Ding, c.ding) << c.name;
        // Clears the message so the quiet read below starts with none.
        ws.takePendingMessage();

        EXPECT_FALSE(readDataFile(ws, file(c.name), ws.programPassword, ReadMode::Quiet, *record)) << c.name;
        EXPECT_TRUE(ws.pendingError().empty()) << "quiet: " << c.name;
    }
}

}  // namespace
}  // namespace panlink
