// The radio base's memory as the program keeps it: records over the images and the name region, the device
// table's texts, the level percent, and its data files.

#include "modules/radiobase/hubra_memory.h"

#include <gtest/gtest.h>

#include <string>

#include "core/code_pages.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/user_rights.h"
#include "core/workspace.h"
#include "tests/support/test_workspace.h"

namespace panlink::radiobase {
namespace {

TEST(HubraMemory, recordsLieInTheImagesAndTheNameRegion) {
    panlink::testing::TestWorkspace t;
    selectRadioBase(t.ws);
    const std::array<uint8_t, 8> data{1, 2, 3, 4, 5, 6, 7, 8};
    storeRecord(t.ws, 80, data);
    storeRecord(t.ws, 81, data);
    storeRecord(t.ws, 176, data);
    EXPECT_EQ(t.ws.workImage.at(640), 1);
    EXPECT_EQ(t.ws.panelImage.at(647), 8);
    EXPECT_EQ(names(t.ws)[0], 1);
    EXPECT_EQ(namesAsRead(t.ws)[767], 8);
    EXPECT_EQ(t.ws.workImage.at(648), 1);  // records 81-125 in the images as well
    EXPECT_EQ(workingRecord(t.ws, 176), data);
    EXPECT_FALSE(recordChanged(t.ws, 176));
    names(t.ws)[767] = 9;
    EXPECT_TRUE(recordChanged(t.ws, 176));
}

TEST(HubraMemory, theDeviceTableReadsTypesStatesAndContinuationSlots) {
    panlink::testing::TestWorkspace t;
    selectRadioBase(t.ws);
    auto& image = t.ws.workImage;
    // Slot 1: a WM-32 over slots 1 and 2, serial 1048575; slot 3: an unknown type 9 with every status bit.
    for (std::size_t slot : {0u, 1u}) {
        image.at(kSlots + 8 * slot) = 0xFF;
        image.at(kSlots + 8 * slot + 1) = 0xFF;
        image.at(kSlots + 8 * slot + 2) = 0xFF;
    }
    image.at(kDeviceTypes + 0) = 3;
    image.at(kDeviceTypes + 1) = 0;
    image.at(kSlots + 8 * 2) = 1;
    image.at(kDeviceTypes + 2) = 9;
    image.at(kSlots + 8 * 2 + 4) = 254;
    image.at(kSlots + 8 * 2 + kSlotStatus) = 0xFE;
    image.at(kSlots + 8 * 3 + kSlotStatus) = 0x0E;
    const std::string name = "Drzwi tylne";
    std::copy(name.begin(), name.end(), names(t.ws).begin());
    const auto rows = deviceTable(t.ws);
    ASSERT_EQ(rows.size(), 48u);
    EXPECT_EQ(rows[0].typeName, "WM-32 (kontaktron)");
    EXPECT_EQ(rows[0].serial, 0xFFFFFu);
    EXPECT_EQ(rows[0].name, "Drzwi tylne");
    EXPECT_EQ(rows[1].typeName, "WM-32(wejście NC)");
    EXPECT_EQ(rows[2].typeName, "???");
    EXPECT_EQ(rows[2].controllingInput, 255);
    EXPECT_EQ(rows[2].mode, "Aktywny");
    EXPECT_EQ(rows[2].tamper, "Sabotaż");
    EXPECT_EQ(rows[2].battery, "Słaba bateria");
    EXPECT_EQ(rows[2].presence, "Brak obecności");
    EXPECT_EQ(levelText(rows[2], 60), "brak komunikacji");
    EXPECT_EQ(rows[3].tamper, "Był sabotaż");
    EXPECT_EQ(rows[3].battery, "było niskie zaś.");
    EXPECT_EQ(rows[3].presence, "Był brak obecności");
    EXPECT_EQ(rows[3].mode, "Pasywny");
    EXPECT_FALSE(rows[3].inUse);
    EXPECT_EQ(levelText(rows[3], std::nullopt), "");
}

TEST(HubraMemory, levelPercentFollowsTheConversion) {
    // (min(max(2v, 40), 120) - 40) * 10 / 8; below 20 nothing.
    const std::pair<int, int> cases[] = {{0, 0},   {19, 0},  {20, 0},   {21, 2},
                                         {35, 37}, {59, 97}, {60, 100}, {255, 100}};
    for (const auto& [raw, percent] : cases)
        EXPECT_EQ(levelPercent(static_cast<uint8_t>(raw)), percent) << raw;
}

// A radio base file keeps the images and the names, opens as the radio base and joins the data file list with
// its access identifier.
TEST(HubraMemory, dataFilesOfTheRadioBaseSaveOpenAndList) {
    panlink::testing::TestWorkspace t;
    selectRadioBase(t.ws);
    t.ws.userRights |= users::right::kSave;
    const std::array<uint8_t, 8> identifier{0xA1, 0xB2, 0xC3, 0xD4, 0, 1, 2, 3};
    t.ws.workImage.write(kAccessIdentifier, identifier);
    t.ws.panelImage = t.ws.workImage;
    // The base keeps its names in Windows-1250, as the program writes them.
    const std::string name = utf8ToWindows1250("Garaż");
    std::copy(name.begin(), name.end(), names(t.ws).begin() + 32);
    std::copy(name.begin(), name.end(), namesAsRead(t.ws).begin() + 32);
    const SaveAsResult saved = saveDataFileAs(t.ws, t.ws.dataFolder / "dom");
    ASSERT_EQ(saved.status, WriteStatus::Ok);
    EXPECT_EQ(saved.written.filename(), "dom.CE1");

    selectRadioBase(t.ws);
    t.ws.deviceKind = kind::TarnV4;
    ASSERT_TRUE(openDataFile(t.ws, saved.written));
    EXPECT_EQ(t.ws.deviceKind, kind::RadioBase);
    EXPECT_EQ(deviceTable(t.ws)[2].name, "Garaż");
    EXPECT_FALSE(recordChanged(t.ws, 81 + 4));
    EXPECT_EQ(accessIdentifierText(t.ws.workImage.all()), "A1B2C3D400010203");

    rebuildDataFileList(t.ws);
    bool listed = false;
    for (const DataFileListEntry& entry : t.ws.dataFileList)
        listed = listed || (entry.fileName == "dom.CE1" && entry.kind == kind::RadioBase &&
                            entry.panelPasswordText() == "A1B2C3D400010203");
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace panlink::radiobase
