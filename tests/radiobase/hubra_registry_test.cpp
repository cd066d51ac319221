// The device table as the installer edits it: the configuration byte of each device type shown and entered,
// registering new devices into free slots, deleting them, judging a heard device, and the texts of the
// base's live state.

#include "modules/radiobase/hubra_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/workspace.h"
#include "modules/radiobase/hubra_memory.h"
#include "modules/radiobase/hubra_status.h"
#include "tests/support/test_workspace.h"

namespace panlink::radiobase {
namespace {

// Selects the radio base and lets a test fill slots directly: occupy writes the low two bytes of
// serial 1000 + slot and the type byte into each slot from first to last, without going through
// registerDevice. Slot 0 thus gets serial 1000.
struct Fixture {
    Fixture() { selectRadioBase(t.ws); }
    void occupy(int first, int last, uint8_t type = 1) {
        for (int slot = first; slot <= last; ++slot) {
            NewDevice device{.serial = 1000u + static_cast<uint32_t>(slot), .type = type, .name = "x"};
            const auto at = kSlots + kSlotSize * static_cast<std::size_t>(slot);
            t.ws.workImage.at(at) = static_cast<uint8_t>(device.serial);
            t.ws.workImage.at(at + 1) = static_cast<uint8_t>(device.serial >> 8);
            t.ws.workImage.at(kDeviceTypes + static_cast<std::size_t>(slot)) = type;
        }
    }
    panlink::testing::TestWorkspace t;
};

// Both functions depend on the device type and, for a continuation slot of type 0, on previous,
// the type of the slot before it: after type 16 the continuation shows "3-4", after a WM-32 (type
// 3) it shows nothing. Types without a configuration byte, such as 2, give empty strings.
TEST(HubraRegistry, configurationBytesAreShownAndEnteredByType) {
    struct Case {
        uint8_t type;
        uint8_t previous;
        uint8_t value;
        const char* text;
        const char* entry;
    };
    const Case cases[] = {
        {1, 0, 0x01, "2 (czułość średnia)", "2"},
        {12, 0, 0x85, "1 (czułość niska)", "1"},  // above 2 counts as 0; bit 7 is not the sensitivity
        {7, 0, 0x02, "Tryb 2", "2"},
        {6, 0, 0x06, "Dźwięk 2, Czas 6 min.", "2-2"},
        {6, 0, 0x00, "Dźwięk 1, Czas 1 min.", "1-0"},
        {10, 0, 0x16, "Czas 2, Dźwięk 1, opt. 1", "2-1-1"},
        {11, 0, 0x2D, "PIR 1, MW 3, PIR", "1-3-1"},
        {14, 0, 0x01, "kontaktron górny", "1"},
        {16, 0, 0x00, "kontaktron dolny", "0"},
        {5, 0, 0x47, "2, 300 ms", "2-300"},
        {0, 16, 0x1A, "3-4", "3-4"},
        {0, 3, 0x00, "", ""},
        {2, 0, 0x01, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(configurationText(c.type, c.previous, c.value), c.text) << int(c.type);
        EXPECT_EQ(configurationEntry(c.type, c.previous, c.value), c.entry) << int(c.type);
    }
}

// parseConfiguration turns an entry back into the byte, or nullopt when the entry is out of range
// or malformed. old supplies bits the entry does not set, kept for some types (type 1: "3" over
// 0x80 gives 0x82) and dropped for others. Worked from the cases: type 6 keeps the time in bits
// 0-1 and the sound minus 1 in bits 2-3, so "2-3" gives 0x04 | 0x03 = 0x07; type 5 puts the first
// number in bits 5-7 and a time index below, so "3-250" gives 0x60 | 7 = 0x67.
TEST(HubraRegistry, configurationEntriesFollowTheMasks) {
    struct Case {
        uint8_t type;
        uint8_t previous;
        const char* entry;
        uint8_t old;
        std::optional<uint8_t> stored;
    };
    const Case cases[] = {
        {1, 0, "3", 0x80, 0x82},            // stored minus 1, bit 7 kept
        {1, 0, "4", 0x00, std::nullopt},    // 1-3 only
        {7, 0, "7", 0x00, 0x02},            // above 2 stored as 2
        {6, 0, "2-3", 0x80, 0x07},          // sound minus 1, time; only bits 0-3 remain
        {6, 0, "9-1", 0x00, 0x0D},          // the sound at most 3 (stored)
        {10, 0, "3-2-1", 0x00, 0x1B},
        {10, 0, "3-2-2", 0x00, std::nullopt},
        {11, 0, "2-7-2", 0x80, 0xDE},
        {11, 0, "2-7-3", 0x00, std::nullopt},
        {15, 0, "0", 0x81, 0x80},
        {5, 0, "3-250", 0x00, 0x67},        // the first time not below 250 is 300 (index 7)
        {5, 0, "1-5000", 0x00, 0x2F},       // beyond the table: the longest
        {5, 0, "6-20", 0x00, std::nullopt},
        {0, 16, "8-1", 0x00, 0x07},
        {0, 16, "0-1", 0x00, std::nullopt},
        {0, 3, "1-1", 0x00, std::nullopt},  // a WM-32's continuation takes none
        {1, 0, "x", 0x00, std::nullopt},
        {6, 0, "2", 0x00, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseConfiguration(c.type, c.previous, c.entry, c.old), c.stored) << int(c.type) << " " << c.entry;
}

// Slots 0, 1 and 3 taken leave slot 2 as the only gap before slot 4; a type 10 siren needs two
// adjacent slots, so it lands at 4-5 and slot 2 stays the first free one. Its continuation row
// gets type 0 and the name followed by its one-based slot number.
TEST(HubraRegistry, newDevicesTakeTheFirstFreeRunTheirTypeNeeds) {
    Fixture f;
    f.occupy(0, 1);
    f.occupy(3, 3);
    // A two-slot siren does not fit into the single free slot 3 (index 2): it goes to 5-6.
    NewDevice siren{.serial = 0x12345, .type = 10, .name = "Syrena ogród", .output = 7, .controllingInput = 3};
    ASSERT_EQ(registerDevice(f.t.ws, siren), 4);
    const auto rows = deviceTable(f.t.ws);
    EXPECT_EQ(rows[4].serial, 0x12345u);
    EXPECT_EQ(rows[5].serial, 0x12345u);
    EXPECT_EQ(rows[4].type, 10);
    EXPECT_EQ(rows[5].type, 0);
    EXPECT_EQ(rows[4].configuration, 4);
    EXPECT_EQ(rows[5].configuration, 24);
    EXPECT_EQ(rows[4].filter, 20);
    EXPECT_EQ(rows[4].output, 7);
    EXPECT_EQ(rows[4].controllingInput, 3);
    EXPECT_EQ(rows[4].name, "Syrena ogród");
    EXPECT_EQ(rows[5].name, "Syrena ogród  6");
    EXPECT_EQ(firstFreeSlot(f.t.ws), 2);
    EXPECT_EQ(proposedDeviceName(3), "Urządzenie    3");

    // An Exib needs four: with 46-48 the only free ones there is no room.
    Fixture full;
    full.occupy(0, 44);
    EXPECT_EQ(registerDevice(full.t.ws, NewDevice{.serial = 77, .type = 5}), std::nullopt);
    EXPECT_EQ(registerDevice(full.t.ws, NewDevice{.serial = 77, .type = 6}), 45);
}

// A WM-32 registered after slot 0 takes slots 1-2 and the Exib after it 3-6; slotsOfDevice returns
// the same run whichever of its rows it is given, and deleting through the continuation row 2
// frees both WM-32 slots and clears the name while the neighbours stay in use.
TEST(HubraRegistry, deletingAContinuationRowClearsTheWholeDevice) {
    Fixture f;
    f.occupy(0, 0);
    ASSERT_EQ(registerDevice(f.t.ws, NewDevice{.serial = 4242, .type = 3, .name = "Drzwi"}), 1);
    ASSERT_EQ(registerDevice(f.t.ws, NewDevice{.serial = 4343, .type = 5, .name = "Exib"}), 3);
    EXPECT_EQ(slotsOfDevice(f.t.ws, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(slotsOfDevice(f.t.ws, 3), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(slotsOfDevice(f.t.ws, 5), (std::vector<int>{3, 4, 5, 6}));
    deleteDevice(f.t.ws, 2);
    const auto rows = deviceTable(f.t.ws);
    EXPECT_FALSE(rows[1].inUse);
    EXPECT_FALSE(rows[2].inUse);
    EXPECT_EQ(rows[1].name, "");
    EXPECT_TRUE(rows[0].inUse);
    EXPECT_TRUE(rows[3].inUse);
}

// Slot 0 holds serial 1000 from occupy. Each case breaks one rule only: no typed serial, a typed
// serial other than the heard one, a serial already in a slot, or a type the base version does not
// take (1.05 refuses 9 and 11 but takes 10; 1.06 takes 16).
TEST(HubraRegistry, aHeardDeviceIsJudgedAgainstTheTypedSerial) {
    Fixture f;
    f.occupy(0, 0);  // serial 1000
    struct Case {
        std::string version;
        std::optional<uint32_t> typed;
        HeardDevice heard;
        HeardVerdict verdict;
    };
    const Case cases[] = {
        {"1.06", std::nullopt, {1234, 1}, HeardVerdict::NoSerialTyped},
        {"1.06", 1235, {1234, 1}, HeardVerdict::SerialMismatch},
        {"1.06", 1000, {1000, 1}, HeardVerdict::AlreadyRegistered},
        {"1.05", 1234, {1234, 11}, HeardVerdict::UnsupportedType},
        {"1.05", 1234, {1234, 9}, HeardVerdict::UnsupportedType},
        {"1.05", 1234, {1234, 10}, HeardVerdict::Accepted},
        {"1.06", 1234, {1234, 16}, HeardVerdict::Accepted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judgeHeardDevice(f.t.ws, c.version, c.typed, c.heard), c.verdict) << c.version;
}

// Raw answers become a text and a tint: a supply reading of 200 shows 12.2V in green while 150 is
// red, and the bus address with 7 and 0x4A shows "A hex" while 3 gives none.
TEST(HubraStatus, theLiveTextsFollowTheBasesAnswers) {
    EXPECT_EQ(supplyText(200).text, "12.2V");
    EXPECT_EQ(supplyText(200).tint, Tint::Green);
    EXPECT_EQ(supplyText(150).tint, Tint::Red);
    EXPECT_EQ(busAddressText(3, 1), std::nullopt);
    EXPECT_EQ(busAddressText(7, 0x4A), "A hex");
    EXPECT_EQ(synchronisationText(0x08).text, " W trakcie...");
    EXPECT_EQ(synchronisationText(0x20).text, " Zsynchronizowany, był problem z synchr.");
    EXPECT_EQ(synchronisationText(0x30).tint, Tint::Red);
    EXPECT_EQ(jammingText(0x40, 60, 2).state.text, "Jest sygnał zagłuszający!!!");
    EXPECT_EQ(jammingText(0x40, 60, 2).amplitude, "100%");
    EXPECT_EQ(jammingText(0, 0, 2).state.text, "Był sygnał zagłuszający");
    EXPECT_EQ(jammingText(0, 0, 0).amplitude, "--");
    // Twelve seconds, f = 0 and d = 0: a·256 + b stands in; 12 s always counts 150.
    const std::array<uint8_t, 8> statistics{0, 20, 0, 0, 0, 0, 10, 0};
    EXPECT_EQ(statisticsText(statistics, 0), " Wszystkie czujki w zasięgu: 30 / Czujki zalogowane: 10 / Zajętośc: 20% ");
    EXPECT_EQ(statisticsText(statistics, 2), " Wszystkie czujki w zasięgu: 30 / Czujki zalogowane: 10 / Zajętośc: 6% ");
}

// An all-zero image holds no start, so the text falls back to question marks; once stored, the
// start shows as month.day and time. dayCount counts days with fractions: noon of the day it
// numbers 1 gives 1.5.
TEST(HubraStatus, theLinkTestStartAndTheLinkQuality) {
    std::array<uint8_t, 1024> image{};
    EXPECT_EQ(linkTestStart(image), std::nullopt);
    EXPECT_EQ(linkTestStartText(std::nullopt), "Testuje od: ??.??:??");
    const double start = dayCount(2026, 12, 17, 9, 5, 0);
    storeLinkTestStart(image, start);
    ASSERT_TRUE(linkTestStart(image));
    EXPECT_EQ(linkTestStartText(linkTestStart(image)), "Testuje od: 12.17 09:05");
    EXPECT_DOUBLE_EQ(dayCount(1899, 12, 31, 12, 0, 0), 1.5);

    // 12 s polling, one hour: n = 3600 / 12 / 4 = 75, less one = 74.
    const double hourLater = start + 1.0 / 24;
    EXPECT_EQ(linkQuality(0, 12, start, hourLater), 100);
    EXPECT_EQ(linkQuality(37, 12, start, hourLater), 50);
    EXPECT_EQ(linkQuality(75, 12, start, hourLater), std::nullopt);
    EXPECT_EQ(linkQuality(0, 12, start, start + 60.0 / 86400), std::nullopt) << "too early to tell";
    EXPECT_EQ(linkQuality(0, 12, hourLater, start), std::nullopt) << "a start in the future";
}

}  // namespace
}  // namespace panlink::radiobase
