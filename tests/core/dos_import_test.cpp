/*
 * Tests the import of a folder of DOS data files into the workspace data folder. A built file
 * carries ten info lines and a version tag. The import gives each matching file a name derived
 * from its first line, recoded from the DOS code page and with reserved characters replaced, and
 * numbers names that repeat. The info lines go into the info text and the dial number of the
 * record written.
 */
#include "core/dos_import.h"

#include <gtest/gtest.h>

#include "core/data_file.h"
#include "core/workspace.h"
#include "tests/core/data_file_fixtures.h"
#include "tests/support/test_workspace.h"
#include "users/user_table.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;
namespace rl = record_layout;

// A DOS file: ten info lines at 2, the image at 512; the first line in the DOS code page.
std::vector<uint8_t> dosFile(const std::string& firstLine, const std::string& versionTag) {
    // Layout: ten fields of 51 bytes from offset 2, so line i starts at 2 + i * 51, and the
    // version tag at 512.
    std::vector<uint8_t> content(1536);
    testing::putShortString(content, 2, 51, firstLine);
    for (std::size_t i = 1; i < 10; ++i)
        testing::putShortString(content, 2 + i * 51, 51, "linia " + std::to_string(i + 1));
    std::copy(versionTag.begin(), versionTag.end(), content.begin() + 512);
    return content;
}

TEST(DosImport, equalFirstLinesGiveNumberedNamesAndTheLinesBecomeTheInfoText) {
    testing::TestWorkspace t;
    Workspace& ws = t.ws;
    ws.userRights = users::right::kAll;
    testing::TempDir dos;
    // "Dom: Kowalski/ą" with the Mazovia "ą".
    const std::string firstLine = std::string("Dom: Kowalski/") + static_cast<char>(0x86);
    // The extension is matched regardless of case, so both ".SAD" files count. The 1000 zero bytes
    // of zly.sad count as found but are not written, and the ".dat" file is not counted at all.
    testing::writeBytes(dos.path() / "A.SAD", dosFile(firstLine, "VER.03"));
    testing::writeBytes(dos.path() / "b.sad", dosFile(firstLine, "VER.03"));
    testing::writeBytes(dos.path() / "zly.sad", std::vector<uint8_t>(1000, 0));
    testing::writeBytes(dos.path() / "inny.dat", dosFile("inny", "VER.03"));

    const DosImportResult result = importDosFolder(ws, dos.path());
    EXPECT_EQ(result.found, 3u);
    EXPECT_EQ(result.written, 2u);
    EXPECT_EQ(ws.pendingInfo(), "Przepisano 2 plików");

    const fs::path first = ws.dataFolder / pathFromText("Dom_ Kowalski_ą.CT3");
    // Both files share a first line: ':' and '/' become '_', the Mazovia byte becomes "ą", and the
    // second name gets "~1".
    const fs::path second = ws.dataFolder / pathFromText("Dom_ Kowalski_ą~1.CT3");
    ASSERT_TRUE(fs::exists(first));
    ASSERT_TRUE(fs::exists(second));

    auto record = std::make_unique<DataFileRecord>();
    ASSERT_TRUE(readDataFile(ws, second, ws.programPassword, ReadMode::Quiet, *record));
    const auto info = record->span(rl::kInfoText, rl::kInfoTextSize);
    // The info text starts with a zero byte, then the lines joined by CR LF. The first line keeps
    // its DOS bytes here, unlike the file name.
    EXPECT_EQ(info[0], 0);
    const std::string expectedStart = firstLine + "\r\nlinia 2\r\nlinia 3";
    EXPECT_EQ(std::string(info.begin() + 1, info.begin() + 1 + expectedStart.size()), expectedStart);
    EXPECT_EQ(readShortString(*record, rl::kDialNumber, rl::kDialNumberSize), "linia 10");
}

TEST(DosImport, namesReplaceTheReservedCharactersAndNothingElse) {
    EXPECT_EQ(dosImportBaseName("a*b,c.d/e:f<g>h?i\\j|k\"l m"), "a_b_c_d_e_f_g_h_i_j_k\"l m");
    EXPECT_EQ(dosImportBaseName(std::string("x\0y", 3)), "x_y") << "a zero byte cannot stand in a file name";
    // A single DOS code page byte becomes the UTF-8 "ś" in the name.
    EXPECT_EQ(dosImportBaseName(std::string(1, static_cast<char>(0x9E))), "ś");
}

}  // namespace
}  // namespace panlink
