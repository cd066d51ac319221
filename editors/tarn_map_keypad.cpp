// The memory of one Tarn LCD keypad (2048 bytes; the program keeps four).

#include "editors/name_codec.h"
#include "editors/tarn_map.h"

namespace panlink {

namespace {

// A text message stored at a fixed keypad offset, with its editor caption; each one becomes a Name
// field.
struct StateMessage {
    uint16_t offset;
    std::string_view label;
};

// In the order the editor lists them.
constexpr StateMessage kStateMessages[] = {
    {4, "System w stanie normalnym"},
    {246, "Wyłączono czuwanie"},
    {230, "Załączono czuwanie"},
    {36, "Strefa w czuwaniu"},
    {68, "Jest czuwanie ciche"},
    {196, "Załączono czuwanie ciche"},
    {20, "Płynie czas na wyjście"},
    {180, "Napis w czasie na wyjście"},
    {52, "Płynie czas na wejście"},
    {1158, "Skasowano alarm"},
    {84, "Stan alarmu"},
    {116, "Pamięć alarmu"},
    {100, "Stan alarmu pożarowego"},
    {132, "Pamięć alarmu pożarowego"},
    {1532, "Są zablokowane wejścia"},
    {148, "Stan awari"},
    {164, "Czekanie na dane"},
};

// Captions for the six input state symbols. Each symbol is stored in one byte at 1526..1531, right
// after the output names and before the message at 1532.
constexpr std::string_view kInputStateSymbols[] = {"OK",      "Zablokowane",   "naruszone",
                                                   "Sabotaż", "Pamięć alarmu", "pamięć sabotażu"};

// Keypad layout of the name tables, with names 16 bytes apart: users at 262..1093, partition names
// at 1094..1157, input names at 1174..1429 and output names at 1430..1525.
constexpr uint16_t kPartitionNames = 1094;
constexpr uint16_t kInputNames = 1174;
constexpr uint16_t kOutputNames = 1430;
constexpr uint16_t kUserNames = 262;
// The master user plus users 1..12 for each partition.
constexpr uint16_t kUserNamesPerPartition = 13;

// Marks the descriptor as keypad memory rather than the panel image. It also gives Name fields
// kNameLength bytes, so callers pass only the offset.
FieldDescriptor keypadField(std::string_view name, Codec codec, std::string_view label, uint16_t offset) {
    FieldDescriptor descriptor = field(name, codec, label).fixed(offset);
    descriptor.area = MemoryArea::Keypad;
    if (codec == Codec::Name)
        descriptor.bytes(kNameLength);
    return descriptor;
}

// Turns the bit index into a one-bit mask: bit 3 gives 0x08.
FieldDescriptor keypadFlag(std::string_view name, uint16_t offset, int bit, std::string_view label) {
    return keypadField(name, Codec::Flag, label, offset).bits(static_cast<uint8_t>(1u << bit));
}

std::vector<FieldDescriptor> buildKeypadFields() {
    // Covers the option bytes 212..217, the input counts of the four partitions at 218..221, and
    // their two-byte input sets at 222..229. Masked Choice values are given in the field's own
    // units, so each LCD backlight item is the raw byte shifted right by 2; for example, 0x28 >> 2
    // = 0x0A.
    std::vector<FieldDescriptor> rows = {
        keypadField("wersja", Codec::Text, "Wersja manipulatora", 1).readOnly(),
        keypadFlag("opcje.0", 212, 0, "Strefa 1 (GOTO 1)"),
        keypadFlag("opcje.1", 212, 1, "Strefa 2 (GOTO 2)"),
        keypadFlag("opcje.2", 212, 2, "Strefa 3 (GOTO 3)"),
        keypadFlag("opcje.3", 212, 3, "Strefa 4 (GOTO 4)"),
        keypadField("symbol_stan1", Codec::Number, "Symbol wejścia w stanie 1", 213),
        keypadField("symbol_stan0", Codec::Number, "Symbol wejścia w stanie 0", 214),
        keypadField("zegar", Codec::Choice, "Wyświetlanie zegara", 215)
            .bits(0x07)
            .choose({{0, "bez daty i czasu"},
                     {1, "format: 12:00"},
                     {2, "format: 12:00:00"},
                     {3, "format: 1 Sty, 00 12:00"},
                     {4, "format: 1 Sty 12:00:00"},
                     {5, "format: 1.01.00 12:00"},
                     {6, "format: 1.01.2000 12:00"}}),
        keypadField("menu", Codec::Choice, "Menu", 215).bits(0x08).choose({{0, "typu A"}, {1, "typu B"}}),
        keypadField("stan_strefy", Codec::Choice, "Komunikat stanu strefy", 216)
            .bits(0x03)
            .choose({{0, "bez komunikatu"},
                     {1, "komunikat tekstowy"},
                     {2, "stan wejść - w/g Tarn"},
                     {3, "stan wejść - w/g LCD"}}),
        keypadFlag("opcje2.2", 216, 2, "wyświetlaj czas na wyjście"),
        keypadFlag("opcje2.3", 216, 3, "Sygnalizuj czas na wyjście"),
        keypadFlag("opcje2.4", 216, 4, "wyśw. kom. w/g priorytetów"),
        keypadFlag("opcje2.5", 216, 5, "dźwięki: załączone"),
        // The key backlight shows its value modulo 3; choosing "brak" stores 0.
        keypadField("podsw_klawiszy", Codec::Choice, "Podświetlenie klawiszy", 217)
            .bits(0x03)
            .choose({{0, "brak"}, {1, "auto"}, {2, "stałe"}, alias(3, "brak")}),
        // Bits 2..3 give the mode (none, automatic, constant), bits 4..5 the level; the items are the six
        // combinations the keypad knows, the aliases the other bit patterns as the keypad reads them.
        keypadField("podsw_lcd", Codec::Choice, "Podświetlenie  LCD:", 217)
            .bits(0x3C)
            .choose({{0x00, "brak"},
                     {0x08 >> 2, "stałe 1/2"},
                     {0x28 >> 2, "stałe 1"},
                     {0x04 >> 2, "auto 0-1/2"},
                     {0x24 >> 2, "auto 0-1"},
                     {0x34 >> 2, "auto 1/2-1"},
                     alias(0x10 >> 2, "brak"),
                     alias(0x20 >> 2, "brak"),
                     alias(0x30 >> 2, "brak"),
                     alias(0x14 >> 2, "stałe 1/2"),
                     alias(0x18 >> 2, "stałe 1/2"),
                     alias(0x38 >> 2, "stałe 1")}),
        keypadFlag("opcje3.7", 217, 7, "dźwięki: głośniej"),
        keypadFlag("opcje3.6", 217, 6, "dźwięki: wyższy ton"),
        keypadField("il_wejsc", Codec::Number, "Liczba wyświetlanych wejść strefy", 218)
            .range(0, 12)
            .array(4, 1),
        keypadField("wejscia_wysw", Codec::BitSet, "Wejścia wyświetlane w strefie", 222).bytes(2).array(4, 2),
    };
    // State messages keep the listing order of kStateMessages, not address order. The entry number
    // is the position plus one.
    for (std::size_t i = 0; i < std::size(kStateMessages); ++i) {
        rows.push_back(keypadField("komunikat[" + std::to_string(i + 1) + "]", Codec::Name,
                                   kStateMessages[i].label, kStateMessages[i].offset));
    }
    // Item names for the thirteen user slots: M, then 1 to 12.
    std::vector<std::string> users = {"M"};
    for (int user = 1; user <= 12; ++user)
        users.push_back(std::to_string(user));
    for (int partition = 1; partition <= 4; ++partition) {
        // Each partition's block holds 13 names of 16 bytes, 208 bytes in all. Partition 1 starts
        // at 262, 2 at 470, 3 at 678 and 4 at 886, and block 4 ends at 1094, where the partition
        // names begin.
        const auto base = static_cast<uint16_t>(kUserNames + (partition - 1) * kUserNamesPerPartition * 16);
        rows.push_back(keypadField("uzytkownik_s" + std::to_string(partition), Codec::Name,
                                   "Strefa " + std::to_string(partition) + ": użytkownik", base)
                           .array(kUserNamesPerPartition, 16)
                           .named(users));
    }
    rows.push_back(keypadField("nazwa_strefy", Codec::Name, "Nazwa strefy", kPartitionNames)
                       .array(4, 16)
                       .named({"A", "B", "C", "D"}));
    rows.push_back(keypadField("nazwa_wejscia", Codec::Name, "Nazwa wejścia", kInputNames).array(16, 16));
    rows.push_back(keypadField("nazwa_wyjscia", Codec::Name, "Nazwa wyjścia", kOutputNames).array(6, 16));
    for (std::size_t i = 0; i < std::size(kInputStateSymbols); ++i) {
        rows.push_back(keypadField("symbol_wejscia[" + std::to_string(i + 1) + "]", Codec::Number,
                                   "Wejście " + std::string(kInputStateSymbols[i]),
                                   static_cast<uint16_t>(1526 + i)));
    }
    return rows;
}

}  // namespace

const std::vector<FieldDescriptor>& tarnKeypadFields() {
    static const std::vector<FieldDescriptor> rows = buildKeypadFields();
    return rows;
}

}  // namespace panlink
