/*
 * Tests how the device kind is found from the tag at the start of a memory image (with a module
 * tag for modules), the refusal text for versions without support, and switching kind from a panel
 * image. It also tests the protected bytes of a read: the passwords stay in the working image
 * until they are taken on purpose. Before writing, the keypad address is refreshed and a version 6
 * image is marked. Most tests load definitions first because these byte positions come from the
 * loaded set.
 */
#include "core/file_kind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/panel_kind.h"
#include "core/protected_bytes.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

Image imageWithTag(const std::string& tag) {
    Image image;
    // The tag goes into the first bytes of an otherwise default image, which is where
    // kindFromDataFileImage looks.
    for (std::size_t i = 0; i < tag.size(); ++i)
        image.at(i) = static_cast<uint8_t>(tag[i]);
    return image;
}

TEST(FileKind, acceptedTagsAndModuleTags) {
    struct Case {
        std::string tag;
        std::string module;
        std::optional<DeviceKind> kind;
    };
    const Case cases[] = {
        {"VER.04", "", kind::TarnV4},
        {"VER.02", "", kind::TarnV2},
        {"VER.06", "", kind::TarnV6},
        {"VER.62", "", kind::MiraV2},
        {"VER.66", "", kind::MiraV6},
        {"VER.01", "", std::nullopt},
        {"VER.07", "", std::nullopt},
        {"VER.63", "", std::nullopt},
        {"VER.zz", "", std::nullopt},
        {"Velv\x01"
         "0",
         "", kind::Vela},
        {"Velv\x01"
         "x",
         "", std::nullopt},
        {"", "GSM1.2", kind::Gsm},
        {"", "RBZ1.01", kind::RadioBase},
        {"", "RBZ1.02", std::nullopt},
        {"XXXXXX", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kindFromDataFileImage(imageWithTag(c.tag).all(), c.module), c.kind)
            << c.tag << " " << c.module;
    }
}

TEST(FileKind, refusalNamesTheVersionInFourLines) {
    EXPECT_EQ(
        unsupportedVersionText(imageWithTag("VER.01").all()),
        "Plik zawiera dane centrali alarmowej \rw wersji 0.1\rPROGRAM NIE OBSŁUGUJE TEJ WERSJI CENTRALI\r"
        "Otwarcie pliku nie jest możliwe.");
    // The fixed texts are looked up as they stand; the version joins the translation afterwards.
    const auto english = [](std::string_view text) {
        return text == "w wersji " ? std::string("version ") : "<" + std::string(text) + ">";
    };
    EXPECT_EQ(
        unsupportedVersionText(imageWithTag("VER.07").all(), english),
        "<Plik zawiera dane centrali alarmowej >\rversion 0.7\r<PROGRAM NIE OBSŁUGUJE TEJ WERSJI CENTRALI>\r"
        "<Otwarcie pliku nie jest możliwe.>");
}

TEST(PanelKind, aVersionOnePanelIsAcceptedAfterARead) {
    testing::TestWorkspace t;
    // tarn1.dfc is installed data: a minimal one in the program folder is enough here.
    { std::ofstream file(t.ws.programFolder / "tarn1.dfc"); }
    ASSERT_TRUE(LoadDefinitions(t.ws, kind::TarnV4));
    t.ws.currentFileName = "OBIEKT.CT4";
    const Image panel = imageWithTag("VER.01");
    t.ws.panelImage = panel;
    // The tag selects TarnV1, and since the kind changed the open file name is cleared.
    EXPECT_TRUE(applyKindFromPanelImage(t.ws));
    EXPECT_EQ(t.ws.deviceKind, kind::TarnV1);
    EXPECT_EQ(t.ws.currentFileName, "") << "the image no longer belongs to the open file";
}

TEST(PanelKind, sameKindKeepsTheFile) {
    testing::TestWorkspace t;
    ASSERT_TRUE(LoadDefinitions(t.ws, kind::TarnV6));
    t.ws.currentFileName = "OBIEKT.CT6";
    t.ws.panelImage = imageWithTag("VER.06");
    EXPECT_TRUE(applyKindFromPanelImage(t.ws));
    EXPECT_EQ(t.ws.currentFileName, "OBIEKT.CT6");
    EXPECT_EQ(t.ws.deviceKind, kind::TarnV6);
}

TEST(ProtectedBytes, aReadKeepsTheWorkingPasswordsUntilItCompletes) {
    testing::TestWorkspace t;
    ASSERT_TRUE(LoadDefinitions(t.ws, kind::TarnV4));
    // Bytes 216 to 221 are the password fields of the Tarn set (has_cent at 216, has_komp at 219)
    // and hold 0x11 before the read.
    for (std::size_t i = 216; i < 222; ++i)
        t.ws.workImage.at(i) = 0x11;
    std::array<uint8_t, 256> block{};
    block.fill(0x99);
    // Block 0 goes whole into the panel image, but into the working image except for the password
    // bytes.
    storeReadBlock(t.ws, 0, block);
    for (std::size_t i = 0; i < 256; ++i) {
        const bool password = i >= 216 && i < 222;
        EXPECT_EQ(t.ws.workImage.at(i), password ? 0x11 : 0x99) << i;
        EXPECT_EQ(t.ws.panelImage.at(i), 0x99) << i;
    }
    EXPECT_FALSE(passwordsMatchPanel(t.ws));
    // Taking the passwords copies them from the panel image, after which both images are equal.
    takePasswordsFromPanel(t.ws);
    EXPECT_TRUE(passwordsMatchPanel(t.ws));
    EXPECT_EQ(t.ws.workImage, t.ws.panelImage);
}

TEST(ProtectedBytes, writePreparation) {
    testing::TestWorkspace t;
    ASSERT_TRUE(LoadDefinitions(t.ws, kind::TarnV6));
    std::array<uint8_t, 256> block{};
    block[242] = 0x8F;
    block[243] = 0x40;
    // Bytes 242 and 243 (adr_man in the Tarn set) are copied from the block into both the working
    // and the panel image.
    refreshKeypadAddress(t.ws, block);
    EXPECT_EQ(t.ws.workImage.at(242), 0x8F);
    EXPECT_EQ(t.ws.panelImage.at(243), 0x40);

    // When the image was not read from the panel, bytes 826 and 827 of the working image are set
    // to 0x33.
    markVersion6Write(t.ws);
    EXPECT_EQ(t.ws.workImage.at(826), 0x33);
    EXPECT_EQ(t.ws.workImage.at(827), 0x33);

    testing::TestWorkspace read;
    ASSERT_TRUE(LoadDefinitions(read.ws, kind::TarnV6));
    read.ws.readFromPanel = true;
    markVersion6Write(read.ws);
    EXPECT_EQ(read.ws.workImage.at(826), 0) << "an image read from the panel keeps its own bytes";
}

}  // namespace
}  // namespace panlink
