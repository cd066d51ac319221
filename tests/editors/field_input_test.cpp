// What typed field input may store: the rules the editor applies at the keystroke, applied by the command
// line too.

#include <gtest/gtest.h>

#include <algorithm>

#include "editors/field_commands.h"
#include "editors/tarn_map.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

struct TarnFile {
    explicit TarnFile(DeviceKind kind = kind::TarnV6) {
        t.ws.deviceKind = kind;
        t.ws.definitions.buildTarn();
        writeVersionTag(t.ws.workImage.all(), kind);
        t.ws.panelImage = t.ws.workImage;
    }
    AssignmentOutcome set(std::vector<Assignment> assignments) { return applyAssignments(t.ws, assignments); }
    std::string shown(std::string_view name) {
        const auto dump = dumpFields(t.ws);
        const auto it =
            std::find_if(dump.begin(), dump.end(), [&](const FieldDump& line) { return line.name == name; });
        return it == dump.end() ? "(no field)" : it->value;
    }
    const FieldDump* line(std::string_view name) {
        dump = dumpFields(t.ws);
        const auto it =
            std::find_if(dump.begin(), dump.end(), [&](const FieldDump& line) { return line.name == name; });
        return it == dump.end() ? nullptr : &*it;
    }
    testing::TestWorkspace t;
    std::vector<FieldDump> dump;
};

// Each refusal names the field and says why, and leaves the image and keypads as they were.
TEST(FieldInput, refusedInputChangesNothing) {
    struct Case {
        DeviceKind kind;
        const char* name;
        const char* typed;
        const char* why;  // a part of the message
    };
    const Case cases[] = {
        // Timer functions are 0..11, also through the one-hex-digit form.
        {kind::TarnV6, "tim_fun[1]", "C", "expected one of"},
        {kind::TarnV6, "tim_fun[2]", "F", "expected one of"},
        {kind::TarnV6, "tim_fun[2]", "12", "B: Dozór str. D"},
        // Reaction type 20 exists from kind 6; numbers off the list are not clamped onto it.
        {kind::TarnV4, "typ_wejscia[1]", "20", "19: Obwodowa"},
        {kind::TarnV5, "typ_wejscia[1]", "Wejścia/Wyjścia finalna", "expected one of"},
        {kind::TarnV6, "typ_wejscia[1]", "21", "expected one of"},
        {kind::TarnV6, "typ_czujnik[3]", "9", "5: 2EOL/NO"},
        {kind::TarnV6, "typ_wy1", "42", "41: Wskaźnik nienał. akum."},
        // Periods take the text dump shows; a group out of range or another shape is refused.
        {kind::TarnV6, "okres_tlm", "1 dni 25 godz. 3 min.", "25 godz. is out of range 0..23"},
        {kind::TarnV6, "okres_tlm", "0 dni 1 godz. 99 min.", "99 min. is out of range 0..59"},
        {kind::TarnV6, "okres_tlm", "1234", "expected a period"},
        {kind::TarnV6, "okres_tlm", "1 dni 2 godz.", "expected a period"},
        {kind::TarnV6, "okres_tlm", "1 godz. 2 dni 3 min.", "expected a period"},
        {kind::TarnV6, "okres_tlm", "123 dni 2 godz. 3 min.", "expected a period"},
        {kind::TarnV6, "test_radio", "24 godz. 0 min.", "out of range"},
        // Identifiers: hexadecimal digits, counted in characters.
        {kind::TarnV6, "id_s1_lin", "12G4", "hexadecimal digits"},
        {kind::TarnV6, "id_s1_lin", "ąę", "hexadecimal digits"},
        {kind::TarnV6, "id_s2_syst", "12345", "3 or 4"},
        // Formats are typed in hex as the list shows them; the refusal lists them.
        {kind::TarnV6, "format_s1", "13", "0D: Telim"},
        {kind::TarnV5, "format_s1", "8D", "0F: Contact ID (wszystkie kody)"},
        // A choice stores a listed item; a number only an alias has is not one.
        {kind::TarnV6, "ee_swtch1.1-0", "1", "Brak, Odd, Even"},
        {kind::TarnV6, "lcd1.podsw_klawiszy", "3", "brak, auto, stałe"},
        {kind::TarnV6, "transmisja_out56", "Format LV&&BY", "Format LV&BY"},
        // Names hold what the panel's code page has: a character outside Windows-1250 has no byte.
        {kind::TarnV6, "lcd1.nazwa_wejscia[2]", "Ølstue", "\"Ø\""},
        {kind::TarnV6, "lcd2.komunikat[1]", "Señal", "\"ñ\""},
        {kind::TarnV6, "lcd3.nazwa_strefy[A]", "Дом", "\"Д\""},
        // Read-only views.
        {kind::TarnV6, "wyzwalanie1", "Wszystko", "not edited"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.typed);
        TarnFile file(c.kind);
        const Image before = file.t.ws.workImage;
        const KeypadMemories keypadsBefore = file.t.ws.keypadMemories;
        const AssignmentOutcome outcome = file.set({{c.name, c.typed}});
        EXPECT_FALSE(outcome.stored);
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_NE(outcome.errors[0].find(c.why), std::string::npos) << outcome.errors[0];
        EXPECT_EQ(file.t.ws.workImage, before);
        EXPECT_EQ(file.t.ws.keypadMemories, keypadsBefore);
    }
}

TEST(FieldInput, acceptedInputStoresWhatItShows) {
    struct Case {
        DeviceKind kind;
        const char* name;
        const char* typed;
        const char* shown;
        std::size_t offset;  // the first byte to check
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {kind::TarnV6, "tim_fun[1]", "B", "B: Dozór str. D", 240, {0xB0}},
        {kind::TarnV6, "tim_fun[2]", "11", "B: Dozór str. D", 240, {0x0B}},
        {kind::TarnV6, "typ_wejscia[2]", "20", "20: Wejścia/Wyjścia finalna", 129, {0x20}},
        {kind::TarnV5, "typ_wejscia[2]", "19", "19: Obwodowa", 129, {0x19}},
        {kind::TarnV6,
         "okres_tlm",
         "1 dni 2 godz. 3 min.",
         "01 dni 02 godz. 03 min.",
         817,
         {0x01, 0x02, 0x03}},
        {kind::TarnV6,
         "okres_tlm",
         "12 dni 23 godz. 59 min.",
         "12 dni 23 godz. 59 min.",
         817,
         {0x12, 0x23, 0x59}},
        {kind::TarnV6, "okres_tlm", "010203", "01 dni 02 godz. 03 min.", 817, {0x01, 0x02, 0x03}},
        {kind::TarnV5, "okres_tlm", "3 dni 0 godz. 30 min.", "03 dni 00 godz. 30 min.", 453, {0x03}},
        {kind::TarnV6, "test_radio", "1 godz. 5 min.", "01 godz. 05 min.", 821, {0x01, 0x05}},
        {kind::TarnV6, "id_s1_lin", "a1f", "A1F", 272, {0xA0, 0xF1}},
        {kind::TarnV6, "format_s1", "0D", "0D: Telim", 225, {0x0D}},
        {kind::TarnV6, "format_s2", "8d", "8D: Telim (bez tonu)", 226, {0x8D}},
        {kind::TarnV6,
         "format_s2",
         "Contact ID (wybrane kody)",
         "0E: Contact ID (wybrane kody)",
         226,
         {0x0E}},
        {kind::TarnV6, "ee_swtch1.1-0", "Brak", "Brak", 11, {0x00}},
        {kind::TarnV6, "ee_swtch1.1-0", "2", "Odd", 11, {0x02}},
        {kind::TarnV6, "lcd1.podsw_lcd", "stałe 1", "stałe 1", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.typed);
        TarnFile file(c.kind);
        const AssignmentOutcome outcome = file.set({{c.name, c.typed}});
        ASSERT_TRUE(outcome.stored) << outcome.errors.front();
        EXPECT_EQ(file.shown(c.name), c.shown);
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(file.t.ws.workImage.at(c.offset + i), c.bytes[i]) << i;
    }
}

TEST(FieldInput, anInputTriggerIsRefusedWhateverTheOrderOfTheFunction) {
    for (const auto& order : {std::vector<Assignment>{{"lista_lwy2", "1-3"}, {"typ_wy2", "12"}},
                              std::vector<Assignment>{{"typ_wy2", "12"}, {"lista_lwy2", "1-3"}}}) {
        TarnFile file;
        ASSERT_TRUE(file.set({{"typ_wy2", "1"}}).stored);
        const Image before = file.t.ws.workImage;
        const AssignmentOutcome outcome = file.set(order);
        EXPECT_FALSE(outcome.stored);
        ASSERT_EQ(outcome.errors.size(), 1u);
        EXPECT_EQ(outcome.errors[0], "lista_lwy2: the output's function does not use it");
        EXPECT_EQ(file.t.ws.workImage, before);
    }
    // An input set with a function that takes inputs is kept in either order.
    TarnFile file;
    ASSERT_TRUE(file.set({{"lista_lwy2", "1-3"}, {"typ_wy2", "2"}}).stored == false);
    ASSERT_TRUE(file.set({{"typ_wy2", "2"}, {"lista_lwy2", "1-3"}}).stored);
    EXPECT_EQ(file.shown("wyzwalanie2"), "Wejścia: 1-3 ");
}

TEST(FieldInput, dumpShowsWhatTheEditorShows) {
    TarnFile file;
    // Format bits without the transmission bit: the transmission is off.
    file.t.ws.workImage.at(13) = 0x02;
    EXPECT_EQ(file.shown("transmisja_out56"), "Nie");
    EXPECT_EQ(file.line("transmisja_out56")->label, "Transmisja na OUT5/6");
    EXPECT_EQ(file.line("czas_wy3")->label, "Wyjście 3: Czas");
    EXPECT_EQ(file.line("czulosc_we[4]")->label, "Czułość (ms.) 4");

    ASSERT_TRUE(file.set({{"typ_wy3", "12"},
                          {"czas_wy3", "20"},
                          {"opcje_wy3.5", "Tak"},
                          {"opcje_wy3.3-0", "1,4"},
                          {"tim_fun[2]", "7"}})
                    .stored);
    EXPECT_EQ(file.shown("czas_wy3"), "20 min.");
    EXPECT_EQ(file.shown("wyzwalanie3"), "Strefy: 1,4 ");
    EXPECT_EQ(file.shown("tim_fun[2]"), "7: Obchód str. B");
    // Function 12 has no latching: the column is drawn empty, its bytes are still there.
    file.t.ws.workImage.at(64 + 10) |= 0x40;
    EXPECT_EQ(file.line("opcje_wy3.6")->availability, FieldAvailability::Hidden);
    EXPECT_EQ(file.line("opcje_wy3.6")->value, "");
    EXPECT_EQ(file.line("opcje_wy3.6")->bytes, "69");
}

TEST(FieldInput, oneHighlightRuleForWideStridedAndTwoPartFields) {
    struct Case {
        DeviceKind kind;
        const char* name;
        std::size_t byte;
        uint8_t flip;
        bool changed;
    };
    const Case cases[] = {
        {kind::TarnV6, "nr_tel0", 519, 0x01, true},          // the last of eight bytes
        {kind::TarnV6, "nr_tel0", 520, 0x01, false},         // the next field
        {kind::TarnV5, "okres_tlm", 469, 0x10, true},        // the second byte, 16 further on
        {kind::TarnV5, "okres_tlm", 454, 0x10, false},       // between its bytes
        {kind::TarnV6, "tim_fun[2]", 240, 0x10, false},      // the other timer's nibble
        {kind::TarnV6, "transmisja_out56", 13, 0x01, true},  // the format bits beside bit 2.1
        {kind::TarnV6, "transmisja_out56", 13, 0x04, false},
        {kind::TarnV6, "wyzwalanie1", 64, 0x08, true},  // the partition nibble beside the input set
        {kind::TarnV6, "wyzwalanie1", 64, 0x10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" byte ") + std::to_string(c.byte));
        TarnFile file(c.kind);
        file.t.ws.workImage.at(c.byte) ^= c.flip;
        ASSERT_NE(file.line(c.name), nullptr);
        EXPECT_EQ(file.line(c.name)->changed, c.changed);
    }
}

}  // namespace
}  // namespace panlink
