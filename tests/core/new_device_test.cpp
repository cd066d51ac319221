/*
 * Tests that picking a new device loads that kind's installed template into the workspace as an
 * unsaved image. Each test gets a fresh TestWorkspace through the NewDevice fixture, then calls
 * selectNewDevice or selectGsmModule. It then checks the workspace: device kind, version tag at
 * the start of the image, whether the work and panel images match, file names and the pending
 * error. One test swaps in an empty program folder to reach the missing-template path. Another
 * scripts a Cancel answer to the unsaved-changes question.
 */
#include "core/new_device.h"

#include <gtest/gtest.h>

#include "core/data_file_open.h"
#include "core/workspace.h"
#include "tests/core/data_file_fixtures.h"
#include "tests/support/test_workspace.h"
#include "users/user_table.h"

namespace panlink {
namespace {

namespace rl = record_layout;

// Copies length bytes from offset into a string, so a tag such as "VER.04" at the start of the
// image can be compared as text.
std::string imageText(const Image& image, std::size_t offset, std::size_t length) {
    const auto bytes = image.span(offset, length);
    return std::string(bytes.begin(), bytes.end());
}

// The installed templates, opened with a program password that none of them is packed with.
class NewDevice : public ::testing::Test {
protected:
    // Runs before every test, so each selection reads the installed templates with every user
    // right granted.
    NewDevice() {
        ws.programFolder = testing::installedDataFolder();
        ws.userRights = users::right::kAll;
    }
    testing::TestWorkspace t;
    // Declared after t, so it binds to a workspace that is already constructed, because members
    // are initialised in declaration order.
    Workspace& ws = t.ws;
};

TEST_F(NewDevice, everyItemOpensItsTemplateAsAnUnsavedImageOfItsKind) {
    struct Case {
        int tag;
        DeviceKind kind;
        std::string tag6;
    };
    // Each case pairs a number passed to selectNewDevice with the kind it must produce and the
    // six-character tag the loaded image must start with.
    const Case cases[] = {{2, kind::TarnV2, "VER.02"},     {3, kind::TarnV3, "VER.03"},
                          {4, kind::TarnV4, "VER.04"},     {5, kind::TarnV5, "VER.05"},
                          {6, kind::TarnV6, "VER.06"},     {98, kind::MiraV2, "VER.62"},
                          {100, kind::MiraPlus, "VER.64"}, {102, kind::MiraV6, "VER.66"}};
    for (const Case& c : cases) {
        // A stale file name and read flag are set before every case, so each pass shows that the
        // selection resets them, not only that they started empty.
        ws.currentFileName = "poprzedni.CT4";
        ws.readFromPanel = true;
        ASSERT_TRUE(selectNewDevice(ws, c.tag)) << c.tag;
        EXPECT_EQ(ws.deviceKind, c.kind) << c.tag;
        EXPECT_EQ(imageText(ws.workImage, 0, 6), c.tag6) << c.tag;
        // The panel image equal to the work image is how the workspace sees no unsaved change.
        EXPECT_EQ(ws.workImage, ws.panelImage) << "nothing counts as changed: " << c.tag;
        EXPECT_TRUE(ws.currentFileName.empty()) << c.tag;
        EXPECT_EQ(ws.eventFileName, "tmp.ev") << c.tag;
        EXPECT_FALSE(ws.readFromPanel) << c.tag;
        // The factory panel password, so that the password test fires after the first read.
        const uint16_t panelPassword = ws.definitions.offset("has_cent");
        // kAbsentOffset would mean the kind's definitions lack the field; asserting here stops the
        // case before at() is called with it.
        ASSERT_NE(panelPassword, kAbsentOffset) << c.tag;
        EXPECT_EQ(ws.workImage.at(panelPassword), 0x4E) << c.tag;
        EXPECT_TRUE(ws.pendingError().empty()) << c.tag << ": " << ws.pendingError();
    }
}

TEST_F(NewDevice, velaItemsSetTheRevision) {
    // Item 88 gives revision index 8 shown as "1.08", and item 80 below gives index 1 shown as
    // "1.01"; the Vela tag is four characters, not six.
    ASSERT_TRUE(selectNewDevice(ws, 88));
    EXPECT_EQ(ws.deviceKind, kind::Vela);
    EXPECT_EQ(ws.velaVersionIndex, 8);
    EXPECT_EQ(ws.velaVersionText, "1.08");
    EXPECT_EQ(imageText(ws.workImage, 0, 4), "Velv");

    ASSERT_TRUE(selectNewDevice(ws, 80));
    EXPECT_EQ(ws.velaVersionIndex, 1);
    EXPECT_EQ(ws.velaVersionText, "1.01");
}

TEST_F(NewDevice, theGsmModuleStartsFromItsTemplate) {
    ASSERT_TRUE(selectGsmModule(ws));
    EXPECT_EQ(ws.deviceKind, kind::Gsm);
    // The GSM module tag is read from the data file record, not from the work image.
    EXPECT_EQ(readShortString(ws.dataFileRecord, rl::kModuleTag, rl::kModuleTagSize), "GSM4.09");
    EXPECT_EQ(ws.workImage, ws.panelImage);
    EXPECT_TRUE(ws.currentFileName.empty());
}

TEST_F(NewDevice, aMissingTemplateIsReportedAndTheSelectionCompletes) {
    ws.programFolder = t.root / "pusty";
    // Filling with 0x55 first lets the zero at offset 100 prove that the image was cleared, not
    // left as it was.
    ws.workImage.fill(0x55);
    ASSERT_TRUE(selectNewDevice(ws, 4));
    // The message carries the full path of the template the kind expects, here tarnv4.wzr in the
    // empty folder.
    EXPECT_EQ(ws.pendingError(),
              "Nie znaleziono pliku \"" + pathText(ws.programFolder / "tarnv4.wzr") + "\".");
    EXPECT_EQ(ws.deviceKind, kind::TarnV4);
    EXPECT_EQ(imageText(ws.workImage, 0, 6), "VER.04");
    EXPECT_EQ(ws.workImage.at(100), 0) << "the image is cleared";
    // The definitions still load without a template: haslo_serw sits at offset 8 for this kind.
    EXPECT_EQ(ws.definitions.offset("haslo_serw"), 8) << "the kind's definitions are loaded";
}

TEST_F(NewDevice, cancellingTheUnsavedChangesQuestionChangesNothing) {
    ASSERT_TRUE(selectNewDevice(ws, 6));
    // Saving under a name gives the current file name DOM.CT6 and brings the images back into
    // agreement. Flipping byte 1000 next creates exactly one unsaved change.
    ASSERT_EQ(saveDataFileAs(ws, ws.dataFolder / "DOM").status, WriteStatus::Ok);
    ws.workImage.at(1000) ^= 0xFF;
    const Image changed = ws.workImage;

    // The single scripted answer is Cancel. The selection must return false and leave the kind,
    // the image and the file name as they were, after asking exactly one question.
    t.ui.answers = {Answer::Cancel};
    EXPECT_FALSE(selectNewDevice(ws, 4));
    EXPECT_EQ(ws.deviceKind, kind::TarnV6);
    EXPECT_EQ(ws.workImage, changed);
    EXPECT_EQ(ws.currentFileName, "DOM.CT6");
    ASSERT_EQ(t.ui.questions.size(), 1u);
    EXPECT_EQ(t.ui.questions[0].text, "Zapisać zmiany do pliku \"DOM.CT6\"?");
}

}  // namespace
}  // namespace panlink
