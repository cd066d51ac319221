/*
 * Tests how `EventText` renders one four-byte panel event record as a line: a date and time part,
 * then a description that depends on the device kind (Tarn, the Mira models, Vela). The input,
 * partition and user names come from an `EventNames` table. `numberedNames` fills that table so
 * each name shows which slot was read, and `at5March` holds the date fixed while a case varies the
 * group or class bits and the code byte. The last test builds the names from a workspace: the
 * keypad memory for a Tarn, and the work image at a definition's offset for a Vela.
 */
#include "events/event_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/definitions.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

using Record = std::array<uint8_t, 4>;

// Converts the rendered `EventText` to a string, so each case can compare whole lines.
std::string line(const Record& r, DeviceKind kind, const EventNames& names) {
    return EventText(std::span<const uint8_t, 4>(r), kind, names);
}

// Names as a panel would hold them, one per slot, so that every reference shows which slot it read.
EventNames numberedNames() {
    // Sixty-four names of each sort, numbered from 1, so "Uz17" shows that user entry 17 was read.
    EventNames names;
    for (int n = 1; n <= 64; ++n) {
        names.inputs.push_back("Wej" + std::to_string(n));
        names.partitions.push_back("Str" + std::to_string(n));
        names.users.push_back("Uz" + std::to_string(n));
    }
    return names;
}

// A record with the date 5/03 5:00 and the given group (Tarn, Mira) or class bits (Vela) byte and code.
Record at5March(uint8_t b2High, uint8_t b3) {
    // Only the top three bits of byte 2 come from the caller; its low bits hold the day, 5 here.
    return {0x31, 0x2C, static_cast<uint8_t>(b2High | 0x05), b3};
}

std::string pad30(std::string s) {
    // Pads the Vela description texts to width 30 before a source suffix is added.
    padToWidth(s, 30);
    return s;
}

TEST(EventText, dateAndTimePart) {
    const std::string kNoDate = "?\?/?\? ?\?:?\?";
    const EventNames names;
    struct Case {
        Record record;
        std::string date;
    } cases[] = {
        {{0x31, 0x2C, 0x05, 0x00}, " 5/03  5:00"}, {{0xC5, 0x9F, 0x1F, 0x00}, "31/12 23:59"},  // minute 1439
        {{0x10, 0x00, 0x0A, 0x00}, "10/01  0:00"}, {{0x01, 0x2C, 0x05, 0x00}, kNoDate},        // month 0
        {{0xD1, 0x2C, 0x05, 0x00}, kNoDate},                                                   // month 13
        {{0x31, 0x2C, 0x00, 0x10}, kNoDate},                                                   // day 0
        {{0x35, 0xA0, 0x05, 0x00}, kNoDate},                                                   // minute 1440
    };
    // Each case also checks the date part at the start of a full Tarn line: eleven characters and
    // a separating space. The cases fit a layout where the month is the high nibble of byte 0, the
    // minute of the day is the low nibble of byte 0 followed by byte 1 (0x1,0x2C gives 300, 5:00),
    // and the day is the low bits of byte 2.
    for (const auto& c : cases) {
        EXPECT_EQ(eventDatePart(std::span<const uint8_t, 4>(c.record)), c.date);
        EXPECT_EQ(line(c.record, kind::TarnV4, names).substr(0, 12), c.date + " ");
    }
}

TEST(EventText, zeroRecordIsTheDiscontinuityMark) {
    // The all-zero record needs no names and no kind of its own: it renders as blank date columns
    // followed by the mark text, which `isDiscontinuityLine` recognises again.
    const std::string text = line({0, 0, 0, 0}, kind::Vela, {});
    EXPECT_EQ(text, std::string(13, ' ') + "NIECIĄGŁOŚĆ PAMIĘCI ZDARZEŃ ");
    EXPECT_TRUE(isDiscontinuityLine(text));
}

TEST(EventText, tarnLines) {
    // The cases use the group bits of byte 2 and the code byte. Group 0 holds input events, whose
    // type is the high nibble and input the low nibble plus one (0x23 is type 2, input 4). The
    // groups at 0x20, 0x40 and 0x80 name partitions 1, 2 and 4, 0xA0 holds system events numbered
    // by the whole byte, and 0xC0 and 0xE0 give the unknown text.
    const EventNames names = numberedNames();
    const std::string unknown(30, '?');
    struct Case {
        Record record;
        std::string description;
    } cases[] = {
        // Input event: type 2, input 4.
        {at5March(0x00, 0x23), "ANaruszenie po autoreset        - W4: Wej4"},
        {at5March(0x00, 0xC0), "COdblokowanie linii             - W1: Wej1"},
        // Type 13 has no text: the unknown text stands in and the input still follows.
        {at5March(0x00, 0xD2), unknown + "- W3: Wej3"},
        {at5March(0x00, 0xE0), unknown},
        // Partition 2, arming by user 3: user entry (2 - 1) * 13 + 3 + 1.
        {at5March(0x40, 0x03), "CZałączenie czuwania            - S2: Str2- U3: Uz17"},
        {at5March(0x20, 0x0D), "CZałączenie czuwania            - S1: Str1- wejście"},
        {at5March(0x20, 0x4E), "CWyłączenie czuwania            - S1: Str1- timer"},
        {at5March(0x20, 0x0F), "CZałączenie czuwania            - S1: Str1- szybkie"},
        {at5March(0x20, 0x2F), "CZał. czuwania z blokadą wejść  - S1: Str1- szybkie"},
        {at5March(0x20, 0x3F), "CSkasowanie alarmu              - S1: Str1- downloading"},
        // Types from 8 on name no source.
        {at5March(0x80, 0x95), "A!!! Alarm NAPAD (z manip.)  !!!- S4: Str4"},
        // 0xF0 is an ordinary type 15; from 0xF1 on the guard tour counts its source down.
        {at5March(0x20, 0xF0), "CWył. czuwania str. wewnętrznej - S1: Str1"},
        {at5March(0x20, 0xF2), "OWejście/wyjście (obchód wart.) - S1: Str1- wejście"},
        {at5March(0x20, 0xF1), "OWejście/wyjście (obchód wart.) - S1: Str1- timer"},
        {at5March(0x20, 0xFF), "OWejście/wyjście (obchód wart.) - S1: Str1- U0: Uz1"},
        // System events.
        {at5March(0xA0, 0), "TAwaria linii telefonicznej     - (S)"},
        {at5March(0xA0, 5), " Test komunikacji tel           - (S)"},
        {at5March(0xA0, 44), "TPowrót obciążenia zas. manip.  - (S)"},
        {at5March(0xA0, 45), unknown},
        {at5March(0xC0, 1), unknown},
        {at5March(0xE0, 1), unknown},
    };
    // The code byte is streamed as a number on failure, so a failing case can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(line(c.record, kind::TarnV4, names), " 5/03  5:00 " + c.description) << int(c.record[3]);
}

TEST(EventText, miraLines) {
    // The Mira cases use the same byte layout as Tarn, but the kind chooses the table, so the same
    // type can read differently on the Mira 2 and the Mira+.
    const EventNames names = numberedNames();
    const std::string unknown(30, '?');
    struct Case {
        DeviceKind kind;
        Record record;
        std::string description;
    } cases[] = {
        {kind::MiraV2, at5March(0x00, 0x12), "ANaruszenie po autoreset        - W3: Wej3"},
        {kind::MiraV2, at5March(0x00, 56), unknown},
        // Type 1 disarms: "Wyłączenie czuwania/alarmu" on the Mira 2, "Wyłączenie czuwania" on the Mira+.
        {kind::MiraV2, at5March(0x20, 0x12), "CWyłączenie czuwania/alarmu     - S1: Str1- U2: Uz3"},
        {kind::MiraPlus, at5March(0x40, 0x1E), "CWyłączenie czuwania            - S2: Str2- wejście"},
        {kind::MiraPlus, at5March(0x20, 0x2F), "FBlokowanie wejść               - S1: Str1- timer"},
        {kind::MiraPlus, at5March(0x20, 0x60), "CZał. czuwania jednej strefy    - S1: Str1"},
        {kind::MiraPlus, at5March(0x20, 0xA5), "CSkasowanie alarmu              - S1: Str1- U5: Uz6"},
        {kind::MiraPlus, at5March(0x20, 0xB0), unknown},
        {kind::MiraPlus, at5March(0x60, 0x00), unknown},
        {kind::MiraPlus, at5March(0xA0, 32), "TBłąd pamięci EEPROM            - (S)"},
        {kind::MiraPlus, at5March(0xA0, 33), "A!!!Alarm pożarowy (z manip.)!!!"},
        {kind::MiraPlus, at5March(0xA0, 40), "FProgramowanie czasu            - U2: Uz3"},
        {kind::MiraPlus, at5March(0xA0, 51), "FProgramowanie czasu            - downloading"},
        {kind::MiraPlus, at5March(0xA0, 52), unknown},
    };
    // The code byte is printed on failure to identify the case.
    for (const auto& c : cases)
        EXPECT_EQ(line(c.record, c.kind, names), " 5/03  5:00 " + c.description) << int(c.record[3]);
    // Mira 6 and kinds without events get the date part only.
    EXPECT_EQ(line(at5March(0xA0, 5), kind::MiraV6, names), " 5/03  5:00 ");
}

TEST(EventText, velaLines) {
    // In byte 2, bit 7 marks a restore and bits 6 and 5 pick the class; byte 3 holds a number in
    // bits 7 to 3 and a code in bits 2 to 0, which the b3 lambda packs. Combinations without a
    // text fall back to a generic line showing the raw bits, ending in "* RESTORE *" when bit 7 is
    // set.
    const EventNames names = numberedNames();
    constexpr uint8_t restore = 0x80;
    constexpr uint8_t c1 = 0x20, c2 = 0x40, c3 = 0x60;
    auto b3 = [](unsigned number, unsigned code) { return static_cast<uint8_t>(number << 3 | code); };
    struct Case {
        Record record;
        std::string description;
    } cases[] = {
        {at5March(0, b3(4, 0)), pad30("AAlarm z linii włamaniowej") + "- W4: Wej4"},
        {at5March(0, b3(6, 3)), pad30("AAlarm napadowy cichy") + "- z manipulatora"},
        {at5March(restore, b3(2, 5)), pad30("AKoniec naruszenia linii") + "- W2: Wej2"},
        {at5March(restore, b3(2, 4)), pad30("AKoniec alarmu napadowego") + "- W2: Wej2"},
        {at5March(c1, b3(3, 1)), pad30("CWyłączenie czuwania") + "- U3: Uz3"},
        {at5March(c1 | restore, b3(6, 1)), pad30("CZałączenie czuwania") + "- U : Uz6"},
        {at5March(c1, b3(7, 3)), pad30("CSkasowanie alarmu") + "- U : Serwis"},
        {at5March(c1, b3(8, 3)), pad30("CSkasowanie alarmu") + "- wejście"},
        {at5March(c1, b3(8, 1)), pad30("CWyłączenie czuwania")},
        {at5March(c1, b3(5, 2)), pad30("CWyłączenie czuwania (wejście)") + "- W5: Wej5"},
        {at5March(c1, b3(5, 6)), "AAlarm MED  (z klaw.)"},
        {at5March(c1 | restore, b3(5, 5)), "O* KOD: 01/05 * RESTORE *"},
        {at5March(c2, 0x00), "TAwaria zasilania AC"},
        {at5March(c2, 0x0F), "TProblem z linią tel."},
        {at5March(c2, 0x1F), "FStart fabryczny"},
        {at5March(c2, 0x11), "O* KOD: 10/11 * "},
        {at5March(c2 | restore, 0x1F), "O* KOD: 10/1F * RESTORE *"},
        // Bits 2..0 equal to 6 always mean the clock, whatever bits 4 and 3 say, and name the user.
        {at5March(c2, 0x0E), pad30("FProgram. zegara RTC") + "- U1: Uz1"},
        {at5March(c2, 0x16), pad30("FProgram. zegara RTC") + "- U2: Uz2"},
        {at5March(c2, 0x1E), pad30("FProgram. zegara RTC") + "- U3: Uz3"},
        {at5March(c2 | restore, 0x06), "TProblem z zegarem RTC"},
        {at5March(c3, b3(6, 0)), pad30("CZablokowanie linii") + "- W6: Wej6"},
        {at5March(c3 | restore, b3(2, 0)), pad30("COdblokowanie linii") + "- W2: Wej2"},
        {at5March(c3, b3(2, 1)), "O* KOD: 11/01 * "},
    };
    // Both bytes that select the text are printed on failure.
    for (const auto& c : cases)
        EXPECT_EQ(line(c.record, kind::Vela, names), " 5/03  5:00 " + c.description)
            << int(c.record[2]) << "/" << int(c.record[3]);
}

TEST(EventText, namesComeFromTheKeypadOrTheVelaImage) {
    // The Tarn names are read from the first keypad's memory in 16-byte slots: inputs at offset
    // 1174, partitions at 1094 and user entries at 262, slot n starting (n - 1) * 16 bytes in.
    testing::TestWorkspace t;
    t.ws.deviceKind = kind::TarnV4;
    auto keypad = t.ws.keypadMemories.keypad(0);
    std::memcpy(&keypad[1174 + 3 * 16], "Garaz\x01   okno  ", 16);  // input 4; control bytes are dropped
    std::memcpy(&keypad[1094 + 16], "Biuro           ", 16);        // partition 2
    std::memcpy(&keypad[262 + 16 * 16], "Kowalski        ", 16);    // user entry 17
    // The names are taken from the workspace as it is at this call, so it must come after the
    // keypad bytes are written.
    const EventNames tarn = eventNamesFor(t.ws);
    EXPECT_EQ(line(at5March(0x00, 0x23), kind::TarnV4, tarn),
              " 5/03  5:00 ANaruszenie po autoreset        - W4: Garaz   okno  ");
    EXPECT_EQ(line(at5March(0x40, 0x03), kind::TarnV4, tarn),
              " 5/03  5:00 CZałączenie czuwania            - S2: Biuro           - U3: Kowalski        ");

    // The Vela names come from the work image at the offset of the "OpisWe0" definition, so the
    // definitions must be loaded for that kind first.
    t.ws.programFolder = testing::installedDataFolder();
    ASSERT_TRUE(LoadDefinitions(t.ws, kind::Vela));
    const Dl_Dt* inputs = t.ws.definitions.find("OpisWe0");
    ASSERT_NE(inputs, nullptr);
    const uint8_t name[16] = {'K', 'u', 'c', 'h', 'n', 'i', 'a', 0xB9,
                              ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // Input 2 begins one 16-byte slot past the definition's offset; byte 0xB9 must come back
    // converted to "ą".
    t.ws.workImage.write(inputs->a + 16, name);  // input 2, Windows-1250 "ą"
    const EventNames vela = eventNamesFor(t.ws);
    EXPECT_EQ(vela.input(2), "Kuchniaą        ");
}

}  // namespace
}  // namespace panlink
