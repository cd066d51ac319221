/*
 * Tests the core types without a device: the names and state groups of transfer states, the kind
 * ranges that make up device families, version tags and file extensions per kind, the model texts
 * and paths each edition gives, how a fresh workspace starts and which pending message wins, and
 * the bounds checks on fixed-size byte blocks. Each test builds its own objects, so none depends
 * on another's state or order.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/data_file_record.h"
#include "core/device_kind.h"
#include "core/edition.h"
#include "core/transfer_state.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

TEST(TransferState, traceNamesAndStateSets) {
    EXPECT_EQ(traceName(TransferState::Idle), "stop_");
    EXPECT_EQ(traceName(TransferState::ModemReadEvents), "modem_zda_odczyt_");
    EXPECT_EQ(traceName(TransferState::Unused), "???");
    EXPECT_EQ(traceName(TransferState::AwaitPanelSession), "Start RS dla Mira");
    EXPECT_EQ(traceName(static_cast<TransferState>(200)), "???");

    for (int value = 0; value < 16; ++value) {
        const auto state = static_cast<TransferState>(value);
        EXPECT_EQ(isSessionState(state), value >= 9 && value <= 13) << value;
        EXPECT_EQ(isModemState(state), value >= 8 && value <= 13) << value;
        EXPECT_EQ(isFramedReceiveState(state), (value >= 9 && value <= 13) || value == 15) << value;
        // Cancelling is off for exactly 0, 6, 7, 8 and 14. For example, 8 is a modem state but not
        // a session state, and it cannot be cancelled.
        const bool cancelDisabled = value == 0 || value == 6 || value == 7 || value == 8 || value == 14;
        EXPECT_EQ(isCancelEnabled(state), !cancelDisabled) << value;
    }
}

// Each family is checked at both ends of its kind range, for example 0x01 and 0x0F. A neighbour
// just outside, such as 0x10 or 0xF5, must fall back to Unknown.
TEST(DeviceKind, familiesAreRanges) {
    struct Case {
        DeviceKind kind;
        Family family;
    };
    for (const auto& c : {Case{0x00, Family::Unknown}, Case{0x01, Family::Tarn}, Case{0x0F, Family::Tarn},
                          Case{0x10, Family::Unknown}, Case{0x50, Family::Vela}, Case{0x5F, Family::Vela},
                          Case{0x60, Family::Mira}, Case{0x66, Family::Mira}, Case{0x6F, Family::Mira},
                          Case{0xE1, Family::RadioBase}, Case{0xEF, Family::RadioBase},
                          Case{0xF4, Family::Gsm}, Case{0xF5, Family::Unknown}}) {
        // The kind is streamed as an int so a failure shows its number rather than a raw
        // character.
        EXPECT_EQ(familyOf(c.kind), c.family) << int(c.kind);
    }
}

// The version tag takes six bytes, and kindFromVersionDigits reads the kind back from them.
// Overwriting byte 5 with a non-digit makes the tag unreadable, so the optional comes back empty.
TEST(DeviceKind, versionTagAndExtensions) {
    Image image;
    writeVersionTag(image.all(), kind::MiraPlus);
    EXPECT_EQ(std::string(image.data(), image.data() + 6), "VER.64");
    EXPECT_EQ(kindFromVersionDigits(image.all()), kind::MiraPlus);
    image.at(5) = 'x';
    EXPECT_FALSE(kindFromVersionDigits(image.all()).has_value());

    EXPECT_EQ(dataExtension(kind::TarnV4), "CT4");
    EXPECT_EQ(dataExtension(kind::Vela), "CV0");
    EXPECT_EQ(dataExtension(kind::MiraV6), "CM6");
    EXPECT_EQ(dataExtension(kind::Gsm), "CF4");
    EXPECT_EQ(dataExtension(kind::RadioBase), "CE1");
    EXPECT_EQ(eventExtension(kind::TarnV6), "ET6");
    EXPECT_EQ(eventExtension(kind::Vela), "EV0");
    EXPECT_EQ(eventExtension(kind::MiraV2), "EM2");

    // Tags 80 and 88 give the same kind, so a span of tag values maps to one kind.
    EXPECT_EQ(kindFromNewDeviceTag(80), kind::Vela);
    EXPECT_EQ(kindFromNewDeviceTag(88), kind::Vela);
    EXPECT_EQ(kindFromNewDeviceTag(100), kind::MiraPlus);
    EXPECT_EQ(kindFromNewDeviceTag(4), kind::TarnV4);
}

TEST(Edition, modelTextsPerEdition) {
    const Edition pl;
    EXPECT_EQ(modelText(pl, kind::TarnV4, ""), "TarnV4");
    EXPECT_EQ(modelText(pl, kind::MiraV6, ""), "MiraV6");
    EXPECT_EQ(modelText(pl, kind::Vela, "1.08"), "VelaV1.08");
    EXPECT_EQ(modelText(pl, kind::Vela, "1.8"), "Vela");
    EXPECT_EQ(modelText(pl, kind::RadioBase, ""), "Hubra");
    EXPECT_EQ(modelText(pl, kind::Gsm, ""), "Moduł GSM");
    EXPECT_EQ(modelText(pl, 0x30, ""), "???");

    const Edition brandel{"KVB"};
    EXPECT_EQ(modelText(brandel, kind::TarnV4, ""), "BR-10V4");
    EXPECT_EQ(modelText(brandel, kind::MiraPlus, ""), "BR-6V4");
    EXPECT_EQ(modelText(brandel, kind::Vela, "1.08"), "BR-5V1.08");
    EXPECT_EQ(brandel.registryRoot("Panlink"), "Software\\Brandel\\Panlink");
    EXPECT_EQ(brandel.helpFile(), "Brandel10.hlp");
    EXPECT_EQ(Edition{"KVC"}.newDeviceCaption(5, "x"), "Mervin-10v5 (v4.3...)");
    EXPECT_EQ(Edition{"KVA"}.registryRoot("Panlink"), "Software\\Panlink");
    EXPECT_EQ(Edition{"XX"}.helpFile(), "Panlinke.hlp");
    EXPECT_EQ(pl.registryRoot("Panlink"), "Software\\Orvex\\Panlink");
}

TEST(Workspace, startsAsTheMainWindowIsCreated) {
    testing::TestWorkspace t;
    EXPECT_EQ(t.ws.deviceKind, kind::Vela);
    EXPECT_EQ(t.ws.transferState(), TransferState::Idle);
    EXPECT_EQ(t.ws.velaVersionIndex, 8);
    EXPECT_EQ(t.ws.eventFileName, "tmp.ev");
}

// Each setPending call raises a notification, so there are two here. Setting the information drops
// the earlier error, so the second take finds nothing. An error set on its own is then returned as
// an Error.
TEST(Workspace, pendingInformationWinsAndDropsTheError) {
    testing::TestWorkspace t;
    t.ws.setPendingError("błąd");
    t.ws.setPendingInfo("informacja");
    EXPECT_EQ(t.ui.pendingNotifications, 2);
    auto message = t.ws.takePendingMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, MessageKind::Information);
    EXPECT_EQ(message->text, "informacja");
    EXPECT_FALSE(t.ws.takePendingMessage()) << "the pending error is dropped with the information";

    t.ws.setPendingError("Centrala alarmowa nie odpowiada.");
    message = t.ws.takePendingMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, MessageKind::Error);
    EXPECT_EQ(message->text, "Centrala alarmowa nie odpowiada.");
}

// contains(offset, length) accepts a range only if it ends within 1024 bytes. 1020 + 4 = 1024
// fits, but 1021 + 4 = 1025 does not. An offset of 2000 fails even with length 0. at and span
// abort with a message instead of reading out of range.
TEST(ByteBlockDeathTest, accessOutsideTheImageIsAProgrammingError) {
    Image image;
    EXPECT_TRUE(Image::contains(1020, 4));
    EXPECT_FALSE(Image::contains(1021, 4));
    EXPECT_FALSE(Image::contains(2000, 0));
    EXPECT_DEATH(image.at(1024), "outside a container of 1024 bytes");
    EXPECT_DEATH(image.span(1000, 25), "outside");
}

// A short string's field is checked whole against the bytes it lies in, not only its length byte: a length
// byte near the end would otherwise let a read run past the record and a write clear past it.
TEST(ByteBlockDeathTest, shortStringFieldsMustLieWhollyInTheirBytes) {
    // The length byte sits at 7 and the characters at 8 and 9, so a field of 3 at offset 7 exactly
    // fills the 10 bytes. Writing "xyz" into that field keeps only "xy", because one of the 3
    // bytes is the length.
    std::array<uint8_t, 10> bytes{};
    bytes[7] = 2;
    bytes[8] = 'a';
    bytes[9] = 'b';
    EXPECT_EQ(readShortString(bytes, 7, 3), "ab");
    writeShortString(bytes, 7, 3, "xyz");
    EXPECT_EQ(readShortString(bytes, 7, 3), "xy");
    EXPECT_DEATH(readShortString(bytes, 7, 4), "at 7 \\(\\+4\\) outside a container of 10 bytes");
    EXPECT_DEATH(writeShortString(bytes, 8, 17, "x"), "outside");
    EXPECT_DEATH(readShortString(bytes, 11, 1), "outside");
}

}  // namespace
}  // namespace panlink
