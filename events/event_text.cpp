/*
 * Turns a four-byte panel event record into one display line: an eleven-character date and time, a
 * space, then a class letter and description chosen per device family. References to inputs,
 * partitions or users follow, with names from an EventNames that eventNamesFor builds. Tarn and
 * Mira records are described through three shared classed tables; Vela records go through velaText
 * and padDescription. A record of four zero bytes becomes the discontinuity line instead.
 * utf8Length and padToWidth keep columns aligned by characters rather than bytes.
 */
#include "events/event_text.h"

#include <array>

#include "core/workspace.h"
#include "editors/name_codec.h"

namespace panlink {

namespace {

// A table entry: the class letter the filter reads from position 12 of a line, and the text
// written right after it.
struct ClassedText {
    char letter;
    std::string_view text;
};

// Thirty question marks: the text of a code no table holds.
const std::string kUnknownText(30, '?');

// Zone event texts, indexed by type. Tarn indexes with b3 >> 4 (0 to 13 after its range check) and
// Mira with b3 >> 3 (0 to 6). Trailing spaces give every text one width, so the input reference
// lines up.
constexpr std::array<ClassedText, 13> kZoneEventTexts{{
    {'A', "!!!   Alarm z czujki        !!!"},
    {'A', "!!! Alarm sabotażowy czujki !!!"},
    {'A', "Naruszenie po autoreset        "},
    {'A', "Koniec naruszenia czujki       "},
    {'A', "Koniec sabotaż czujki          "},
    {'A', "Naruszenie linii cicha/głośna  "},
    {'A', "Naruszenie czujki              "},
    {'T', "Awaria-zbyt długie naruszenie  "},
    {'T', "Koniec awarii-długie naruszenie"},
    {'T', "Awaria-brak naruszeń czujki    "},
    {'T', "Koniec awarii-brak naruszeń    "},
    {'C', "Zablokowanie linii             "},
    {'C', "Odblokowanie linii             "},
}};

// Partition event texts. Tarn indexes them by the high nibble of byte 3 and uses entry 18 for
// guard tours. Mira maps its type through textOfType and reuses entries 6 and 8 to 12 for some
// system codes.
constexpr std::array<ClassedText, 20> kPartitionEventTexts{{
    {'C', "Załączenie czuwania            "}, {'C', "Załączenie czuwania cichego    "},
    {'C', "Zał. czuwania z blokadą wejść  "}, {'C', "Skasowanie alarmu              "},
    {'C', "Wyłączenie czuwania            "}, {'C', "Wyłączenie czuwania/alarmu     "},
    {'F', "Programowanie czasu            "}, {'F', "Blokowanie wejść               "},
    {'A', "!!!Alarm pożarowy (z manip.)!!!"}, {'A', "!!! Alarm NAPAD (z manip.)  !!!"},
    {'A', "!!! Alarm MED  (z manip.)   !!!"}, {'A', "!!! Alarm - sabotaż manip   !!!"},
    {'A', "!!! Alarm - 3 błędne hasła  !!!"}, {'A', "!!!Alarm - wył.pod przymusem!!!"},
    {'C', "Zał. czuwania str. wewnętrznej "}, {'C', "Wył. czuwania str. wewnętrznej "},
    {'C', "Zał. czuwania jednej strefy    "}, {'C', "Szybkie załączenie czuwania    "},
    {'O', "Wejście/wyjście (obchód wart.) "}, {'O', "Brak obchodu wartownika        "},
}};

// System event texts for group 5, indexed by byte 3 itself: Tarn accepts 0 to 44, Mira only 0 to
// 32. A blank letter marks system information.
constexpr std::array<ClassedText, 45> kSystemEventTexts{{
    {'T', "Awaria linii telefonicznej     - (S)"}, {'T', "Powrót linii telefonicznej     - (S)"},
    {'T', "Utrata zegara                  - (S)"}, {'T', "Awaria zasilania sieciowego    - (S)"},
    {'T', "Powrót zasilania sieciowego    - (S)"}, {' ', "Test komunikacji tel           - (S)"},
    {'T', "Awaria akumulatora             - (S)"}, {'T', "Akumulator sprawny             - (S)"},
    {'T', "Przeciążenie wyjścia OUT1      - (S)"}, {'T', "Wyjście OUT1 sprawne           - (S)"},
    {'T', "Przeciążenie wyjścia OUT2      - (S)"}, {'T', "Wyjście OUT2 sprawne           - (S)"},
    {'T', "Przeciążenie wyjścia OUT3      - (S)"}, {'T', "Wyjście OUT3 sprawne           - (S)"},
    {'T', "Problem z transm. do stacji    - (S)"}, {'F', "Wejście w tryb serwisowy       - (S)"},
    {'F', "Wyjście z trybu serwisowego    - (S)"}, {' ', "Downloading  z zewnątrz-start  - (S)"},
    {' ', "Downloading - koniec           - (S)"}, {'T', "Błąd pamięci RAM systemu       - (S)"},
    {'T', "Restart systemu                - (S)"}, {'T', "Awaria zasilania manip.        - (S)"},
    {'T', "Powrót zasilania manip.        - (S)"}, {'T', "Brak obciążenia na OUT1        - (S)"},
    {'T', "Powrót obciążenia na OUT1      - (S)"}, {'T', "Brak obciążenia na OUT2        - (S)"},
    {'T', "Powrót obciążenia na OUT2      - (S)"}, {'T', "Brak obciążenia na OUT3        - (S)"},
    {'T', "Powrót obciążenia na OUT3      - (S)"}, {'T', "Przepełnienie buf stacji1      - (S)"},
    {'T', "Przepełnienie buf stacji2      - (S)"}, {' ', "Downloading - start            - (S)"},
    {'T', "Błąd pamięci EEPROM            - (S)"}, {'T', "Awaria drukarki                - (S)"},
    {'T', "Koniec awarii drukarki         - (S)"}, {'O', "Brak obchodu wartownika str.1  - (S)"},
    {'O', "Brak obchodu wartownika str.2  - (S)"}, {'O', "Brak obchodu wartownika str.3  - (S)"},
    {'O', "Brak obchodu wartownika str.4  - (S)"}, {'T', "Przeciążenie wyjścia OUT4      - (S)"},
    {'T', "Wyjście OUT4 sptawne           - (S)"}, {'T', "Brak obciążenia na OUT4        - (S)"},
    {'T', "Powrót obciążenia na OUT4      - (S)"}, {'T', "Brak obciążenia na zas.manip.  - (S)"},
    {'T', "Powrót obciążenia zas. manip.  - (S)"},
}};

// Appends a table entry with its class letter first; an index outside the table gives the unknown text,
// which carries no class letter.
template <std::size_t N>
void appendFromTable(std::string& out, const std::array<ClassedText, N>& table, std::size_t index) {
    // The unknown text has a '?' where the letter would be, and no class matches that.
    if (index >= N) {
        out += kUnknownText;
        return;
    }
    out += table[index].letter;
    out += table[index].text;
}

void appendNumber(std::string& out, unsigned value) {
    // Digits are collected least significant first and emitted in reverse: 305 is collected as 5,
    // 0, 3.
    char digits[12];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        out += digits[--n];
}

// "<prefix><number>: <name>", the form every named reference takes.
void appendReference(std::string& out, std::string_view prefix, unsigned number, const std::string& name) {
    // For prefix "- W", number 3 and name "Hall" this gives "- W3: Hall"; an empty name leaves "-
    // W3: ".
    out += prefix;
    appendNumber(out, number);
    out += ": ";
    out += name;
}

void appendTwoPlaces(std::string& out, unsigned value, char lead) {
    // Values under 10 take the lead character in the tens place, so 7 becomes " 7" or "07"; larger
    // values show only their last two digits.
    out += value < 10 ? lead : static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

void appendDatePart(std::string& out, std::span<const uint8_t, 4> r) {
    // The month is the high nibble of byte 0, the minute of the day the next twelve bits, and the
    // day the low five bits of byte 2. Bytes 0x35, 0x8C, 0x0E give month 3, minute 1420 and day
    // 14, written "14/03 23:40".
    const unsigned month = r[0] >> 4;
    const unsigned minuteOfDay = ((r[0] & 0x0Fu) << 8) | r[1];
    const unsigned day = r[2] & 0x1Fu;
    // An impossible field gives question marks in the same eleven-character shape, so the letter
    // stays at position 12.
    if (day == 0 || month == 0 || month > 12 || minuteOfDay >= 1440) {
        out += "?\?/?\? ?\?:?\?";
        return;
    }
    appendTwoPlaces(out, day, ' ');
    out += '/';
    appendTwoPlaces(out, month, '0');
    out += ' ';
    appendTwoPlaces(out, minuteOfDay / 60, ' ');
    out += ':';
    appendTwoPlaces(out, minuteOfDay % 60, '0');
}

// The group is the top three bits of byte 2: 0 is a zone event, 1 to 4 a partition event, 5 a
// system event, and anything else is unknown.
void describeTarn(std::string& out, uint8_t b3, unsigned group, const EventNames& names) {
    if (group == 0) {
        if (b3 >= 0xE0) {
            out += kUnknownText;
            return;
        }
        // The high nibble is the type and the low nibble the input, shown 1-based: 0x12 is a
        // tamper alarm of input 3.
        appendFromTable(out, kZoneEventTexts, b3 >> 4);
        const unsigned input = (b3 & 0x0Fu) + 1;
        appendReference(out, "- W", input, names.input(static_cast<int>(input)));
        return;
    }
    if (group <= 4) {
        unsigned type = b3 >> 4;
        unsigned source = b3 & 0x0Fu;
        // Codes 0xF1 to 0xFF are guard tours; 0xF0 stays an ordinary type 15 code.
        if (b3 >= 0xF1) {
            // The guard tour has no type of its own: it borrows the top codes and counts its source down.
            appendFromTable(out, kPartitionEventTexts, 18);
            type = 0;
            // Counting down, 0xF3 gives source 12. Setting type to 0 lets the source be described
            // below.
            source = 15 - (b3 & 0x0Fu);
        } else {
            appendFromTable(out, kPartitionEventTexts, type);
        }
        appendReference(out, "- S", group, names.partition(static_cast<int>(group)));
        // Types 8 and up carry no source.
        if (type >= 8)
            return;
        switch (source) {
            case 13:
                out += "- wejście";
                break;
            case 14:
                out += "- timer";
                break;
            case 15:
                out += (type == 0 || type == 2) ? "- szybkie" : "- downloading";
                break;
            default: {
                // User names run thirteen per partition: group 2, source 4 reads name entry 18,
                // while the reference shows 4.
                const int entry = static_cast<int>((group - 1) * 13 + source + 1);
                appendReference(out, "- U", source, names.user(entry));
            }
        }
        return;
    }
    if (group == 5 && b3 <= 44) {
        appendFromTable(out, kSystemEventTexts, b3);
        return;
    }
    out += kUnknownText;
}

void describeMira(std::string& out, uint8_t b3, unsigned group, DeviceKind kind, const EventNames& names) {
    if (group == 0) {
        // Mira zones have seven types of eight inputs: 0x0B is type 1, input 4.
        if (b3 > 55) {
            out += kUnknownText;
            return;
        }
        appendFromTable(out, kZoneEventTexts, b3 >> 3);
        const unsigned input = (b3 & 0x07u) + 1;
        appendReference(out, "- W", input, names.input(static_cast<int>(input)));
        return;
    }
    if (group == 1 || group == 2) {
        // Below 0xB0 the high nibble is 0 to 10, which stays inside textOfType.
        if (b3 >= 0xB0) {
            out += kUnknownText;
            return;
        }
        // textOfType maps Mira types to partition table entries. Type 1 is disarming, written with
        // entry 4 on MiraPlus and entry 5 on the other models.
        const unsigned disarmText = kind == kind::MiraPlus ? 4 : 5;
        const std::array<unsigned, 11> textOfType{0, disarmText, 7, 13, 1, 2, 16, 17, 18, 19, 3};
        const unsigned text = textOfType[b3 >> 4];
        appendFromTable(out, kPartitionEventTexts, text);
        appendReference(out, "- S", group, names.partition(static_cast<int>(group)));
        // Only these texts name their source: low nibble 14 is the input, 15 the timer, and any
        // other value a user whose name entry is one higher. So 0x23 shows "- U3" with name 4.
        switch (text) {
            case 0:
            case 3:
            case 4:
            case 5:
            case 7:
            case 13:
            case 18: {
                const unsigned r = b3 & 0x0Fu;
                if (r == 14)
                    out += "- wejście";
                else if (r == 15)
                    out += "- timer";
                else
                    appendReference(out, "- U", r, names.user(static_cast<int>(r + 1)));
                break;
            }
            default:
                break;
        }
        return;
    }
    // In the system group, codes 0 to 32 use the system table and 33 to 37 partition entries 8 to
    // 12. Codes 38 to 50 are time programming by user 0 to 12, and 51 is time programming by
    // downloading.
    if (group == 5) {
        if (b3 <= 32) {
            appendFromTable(out, kSystemEventTexts, b3);
        } else if (b3 <= 37) {
            appendFromTable(out, kPartitionEventTexts, b3 - 25u);
        } else if (b3 <= 50) {
            appendFromTable(out, kPartitionEventTexts, 6);
            appendReference(out, "- U", b3 - 38u, names.user(b3 - 37));
        } else if (b3 == 51) {
            appendFromTable(out, kPartitionEventTexts, 6);
            out += "- downloading";
        } else {
            out += kUnknownText;
        }
        return;
    }
    out += kUnknownText;
}

// Vela descriptions are unpadded: the parts that follow a description start at character 31.
void padDescription(std::string& out, std::size_t descriptionStart) {
    // The description is measured in characters from its start, letter included, and padded to 30;
    // a longer one stays whole.
    std::string description = out.substr(descriptionStart);
    padToWidth(description, 30);
    out.resize(descriptionStart);
    out += description;
}

// Writes a code that has no text: class bits 2 and code 0x1E give "O* KOD: 10/1E * ", and a
// restore ends in " * RESTORE *" instead.
void appendVelaCode(std::string& out, unsigned classBits, unsigned code, bool restore) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    out += "O* KOD: ";
    out += (classBits & 2u) ? '1' : '0';
    out += (classBits & 1u) ? '1' : '0';
    out += '/';
    out += kHex[(code >> 4) & 0x0Fu];
    out += kHex[code & 0x0Fu];
    out += restore ? " * RESTORE *" : " * ";
}

// Chooses the text for the class bits and code, and sets the class letter through the reference,
// starting from 'A'; an empty view means no text exists. Class bits 0 are alarms, 1 arming and
// keypad events, 2 troubles and service functions, 3 line blocking.
std::string_view velaText(unsigned classBits, unsigned code, bool restore, char& letter) {
    letter = 'A';
    if (classBits == 0) {
        if (restore) {
            if (code == 3 || code == 4)
                return "Koniec alarmu napadowego";
            if (code == 7)
                return "Koniec sabotażu czujki";
            return "Koniec naruszenia linii";
        }
        static constexpr std::array<std::string_view, 8> kTexts{
            "Alarm z linii włamaniowej", "Alarm z linii wewnętrznej", "Alarm z linii wejście/wyjście",
            "Alarm napadowy cichy",      "Alarm napadowy głośny",     "Alarm 24h - pożar",
            "Alarm 24h - sabotaż",       "Alarm - sabotaż czujki"};
        // Alarm codes use only three bits, so every code maps to a text.
        return kTexts[code & 7u];
    }
    if (classBits == 1) {
        if (restore) {
            letter = 'C';
            switch (code) {
                case 0:
                    return "Szybkie załączenie czuwania";
                case 1:
                    return "Załączenie czuwania";
                case 2:
                    return "Załączenie czuwania (wejście)";
                case 7:
                    letter = 'A';
                    return "Koniec sabotażu klawiatury";
                default:
                    return {};
            }
        }
        static constexpr std::array<ClassedText, 8> kTexts{{{'C', "Szybkie załączenie czuwania"},
                                                            {'C', "Wyłączenie czuwania"},
                                                            {'C', "Wyłączenie czuwania (wejście)"},
                                                            {'C', "Skasowanie alarmu"},
                                                            {'A', "Alarm - przymus"},
                                                            {'A', "Alarm - 3 błędne hasła"},
                                                            {'A', "Alarm MED  (z klaw.)"},
                                                            {'A', "Alarm - sabotaż klawiatury"}}};
        letter = kTexts[code & 7u].letter;
        return kTexts[code & 7u].text;
    }
    if (classBits == 2) {
        letter = 'T';
        if (restore) {
            switch (code) {
                case 0:
                    return "Koniec awarii zasilania AC";
                case 1:
                    return "Koniec awarii akumulatora";
                case 2:
                    return "Bezpiecznik sprawny";
                case 3:
                    return "Syrena OUT1 sprawna";
                case 4:
                    return "Szyna manip. sprawna";
                case 5:
                    return "Monitorowanie sprawne";
                case 6:
                    return "Problem z zegarem RTC";
                case 15:
                    return "Linia tel. sprawna";
                default:
                    return {};
            }
        }
        switch (code) {
            case 0:
                return "Awaria zasilania AC";
            case 1:
                return "Awaria akumulatora";
            case 2:
                return "Uszkodzenie bezpiecznika";
            case 3:
                return "Uszkodzenie syreny OUT1";
            case 4:
                return "Uszkodzenie szyny manipulatorów";
            case 5:
                return "Problemy z monitorowaniem ";
            case 6:
                letter = 'F';
                return "Program. zegara RTC";
            case 7:
                return "Restart centrali";
            case 8:
                letter = ' ';
                return "Wykonanie oddzwonienia";
            case 9:
                letter = ' ';
                return "Pomyślny downloading";
            case 10:
                letter = ' ';
                return "Nieudany downloading";
            case 11:
                letter = ' ';
                return "Transmisja testowa";
            case 12:
                letter = 'F';
                return "Start trybu serwisowego";
            case 13:
                letter = 'F';
                return "Koniec trybu serwisowego";
            case 15:
                return "Problem z linią tel.";
            case 31:
                letter = 'F';
                return "Start fabryczny";
            default:
                return {};
        }
    }
    // Class bits 3 have a text only for code 0.
    letter = 'C';
    if (code == 0)
        return restore ? "Odblokowanie linii" : "Zablokowanie linii";
    return {};
}

void describeVela(std::string& out, uint8_t b2, uint8_t b3, const EventNames& names) {
    // Byte 2 holds the restore flag in bit 7 and the class in bits 5 and 6. Byte 3 holds a number
    // in its top five bits and a code in its low three.
    const bool restore = (b2 & 0x80u) != 0;
    const unsigned classBits = (b2 >> 5) & 3u;
    const unsigned number = b3 >> 3;
    unsigned code = b3 & 7u;
    // Trouble codes take all five low bits unless the low three are 6: 0x0F gives code 15, while
    // 0x2E keeps code 6 and number 5 for the user who programmed the clock.
    if (classBits == 2 && code != 6)
        code = b3 & 0x1Fu;

    // start marks where the letter goes, so padDescription measures the letter and text together.
    const std::size_t start = out.size();
    char letter = ' ';
    const std::string_view text = velaText(classBits, code, restore, letter);
    // In class 1, code 1 or 3 can lack a text only as a restore of code 3.
    if (text.empty()) {
        appendVelaCode(out, classBits, code, restore);
        // A code without a text still names its user where the code always does.
        if (!(classBits == 1 && (code == 1 || code == 3)))
            return;
    } else {
        out += letter;
        out += text;
    }

    // Inputs follow alarms, entry arming (class 1 code 2) and line blocking that has a text. Users
    // follow class 1 codes 1 and 3, and clock programming that is not a restore.
    const bool inputPart =
        (classBits == 0) || (classBits == 1 && code == 2) || (classBits == 3 && !text.empty());
    const bool userPart =
        (classBits == 1 && (code == 1 || code == 3)) || (classBits == 2 && code == 6 && !restore);
    if (inputPart) {
        padDescription(out, start);
        // Number 6 outside class 3 is written as the keypad, "- z manipulatora", instead of an
        // input reference.
        if (number == 6 && classBits != 3)
            out += "- z manipulatora";
        else
            appendReference(out, "- W", number, names.input(static_cast<int>(number)));
    } else if (userPart) {
        padDescription(out, start);
        // Numbers 6 and 7 have fixed forms: user 6 is shown without its number and 7 as service.
        // Number 8 shows the entry only for class 1 code 3 and otherwise adds nothing.
        switch (number) {
            case 6:
                out += "- U : ";
                out += names.user(6);
                break;
            case 7:
                out += "- U : Serwis";
                break;
            case 8:
                if (classBits == 1 && code == 3)
                    out += "- wejście";
                break;
            default:
                appendReference(out, "- U", number, names.user(static_cast<int>(number)));
        }
    }
}

}  // namespace

// Numbers are 1-based. Out of range gives a static empty string, so the returned reference stays
// valid after the call.
const std::string& EventNames::pick(const std::vector<std::string>& names, int n) {
    static const std::string kNone;
    if (n < 1 || static_cast<std::size_t>(n) > names.size())
        return kNone;
    return names[static_cast<std::size_t>(n - 1)];
}

// Vela names come from the work image at offsets the definitions give, without conversion; a
// missing or absent definition leaves that list empty and its names read empty. Other models read
// keypad 0 memory at fixed offsets, converted for the edition. Vela leaves the partition list
// empty.
EventNames eventNamesFor(const Workspace& ws) {
    // Enough entries for every number a record can carry (five bits at most); numbers past the end of a
    // memory read as empty names.
    constexpr int kMostNames = 64;
    EventNames names;
    auto fill = [](std::vector<std::string>& list, std::span<const uint8_t> memory, std::size_t base,
                   NameConversion conversion) {
        list.reserve(kMostNames);
        for (int n = 1; n <= kMostNames; ++n)
            list.push_back(NameFromPanel(memory, base, n, conversion));
    };
    if (isVela(ws.deviceKind)) {
        const auto image = ws.workImage.span(0, kImageSize);
        if (const Dl_Dt* in = ws.definitions.find("OpisWe0"); in && in->a != kAbsentOffset)
            fill(names.inputs, image, in->a, NameConversion::raw());
        if (const Dl_Dt* us = ws.definitions.find("OpisUz1"); us && us->a != kAbsentOffset)
            fill(names.users, image, us->a, NameConversion::raw());
        return names;
    }
    const auto keypad = ws.keypadMemories.keypad(0);
    const NameConversion conversion = NameConversion::edition(ws.edition.code);
    fill(names.inputs, keypad, 1174, conversion);
    fill(names.partitions, keypad, 1094, conversion);
    fill(names.users, keypad, 262, conversion);
    return names;
}

bool isDiscontinuityLine(std::string_view line) {
    // A substring search, so a numbered print line is recognised too.
    return line.find(kDiscontinuityText) != std::string_view::npos;
}

std::string eventDatePart(std::span<const uint8_t, 4> record) {
    std::string out;
    appendDatePart(out, record);
    return out;
}

void appendEventText(std::string& line, std::span<const uint8_t, 4> r, DeviceKind kind,
                     const EventNames& names) {
    line.clear();
    if (r[0] == 0 && r[1] == 0 && r[2] == 0 && r[3] == 0) {
        // Thirteen spaces put the mark text where a description would start: after the date, its
        // space and the letter position.
        line.append(13, ' ');
        line += kDiscontinuityText;
        return;
    }
    appendDatePart(line, r);
    line += ' ';
    // Tarn and Mira read the group from the top three bits of byte 2; Vela decodes byte 2 itself.
    // A kind that matches no branch leaves only the date and a space.
    const unsigned group = r[2] >> 5;
    if (kind == kind::Vela)
        describeVela(line, r[2], r[3], names);
    else if (isTarn(kind))
        describeTarn(line, r[3], group, names);
    else if (kind == 0x61 || kind == kind::MiraV2 || kind == kind::MiraPlus)
        describeMira(line, r[3], group, kind, names);
}

std::string EventText(std::span<const uint8_t, 4> record, DeviceKind kind, const EventNames& names) {
    std::string line;
    line.reserve(96);
    appendEventText(line, record, kind, names);
    return line;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted: "Załączenie" has 12 bytes and 10
    // characters.
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    return n;
}

void padToWidth(std::string& text, std::size_t width) {
    const std::size_t length = utf8Length(text);
    // Text already at or past the width is left unchanged and never cut.
    if (length < width)
        text.append(width - length, ' ');
}

}  // namespace panlink
