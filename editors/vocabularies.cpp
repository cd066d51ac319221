/*
 * Turns stored codes of the panel families into display text and back. plainText holds every table
 * and the exceptions that depend on kind or revision, and vocabularyText can put a number prefix
 * before it. vocabularyCodes gives the codes a pick list offers for a context, and vocabularyCode
 * searches only those codes, comparing both text forms, so all three calls should get the same
 * context. Telim messages carry their code in their last two characters rather than by position.
 */
#include "editors/vocabularies.h"

#include <array>

#include "core/code_pages.h"
#include "editors/hex_codecs.h"

namespace panlink {

namespace {

// Indexed directly by code; the LineType branch accepts 0..5, one slot per entry.
constexpr std::array<std::string_view, 6> kLineTypes = {"Brak czujki", "NC",      "NO",
                                                        "EOL",         "2EOL/NC", "2EOL/NO"};

constexpr std::array<std::string_view, 21> kTarnReactions = {
    "Wejścia/Wyjścia",
    "Opóźniona",
    "Opóźniona wewn.",
    "Natychmiastowa",
    "Cicha/Głośna",
    "Licznikowa L1",
    "Licznikowa L2",
    "Licznikowa L3",
    "24h Głośna",
    "24h pomocnicza",
    "24h Cicha",
    "24h pożarowa",
    "Zał. czuwanie",
    "Zał. czuwanie ciche",
    "Wyłącz. czuwanie",
    "Bez akcji alarmowej",
    "Zał/wył czuwanie",
    "Opóźniona z syg.",
    "Zał. czuw. z blokadą",
    "Obwodowa",
    "Wejścia/Wyjścia finalna",
};

// The index is the code; entry 0 also stands in for code 38 on Mira kinds.
constexpr std::array<std::string_view, 42> kTarnOutputFunctions = {
    "Niewykorzystane",
    "Alarm włamaniowy",
    "Alarm poż/włam.",
    "Alarm POŻAROWY",
    "Alarm z klawiatury",
    "Alarm poż. klaw.",
    "Alarm napad. klaw.",
    "Alarm med. klaw.",
    "Alarm sab. klaw./exp.",
    "Alarm linii cicha/gł.",
    "Alarm \"PRZYMUS\"",
    "Gong",
    "Przełącznik MONO",
    "Przełącznik BI",
    "Wskaźnik czuwania",
    "Wskaźnik czuwania cichego",
    "Wskaźnik czasu na wyj.",
    "Wskaźnik czasu na wej.",
    "Wskaźnik telefonowania",
    "Ground Start",
    "Potwierdz. monitoringu",
    "Wskaźnik BLOKOWAŃ",
    "Wskaźnik GOTOWY",
    "Naruszenie wejścia",
    "Wskaźnik awarii linii tel.",
    "Awaria zas. AC",
    "Awaria akumulatora",
    "Zasilanie",
    "Zasilanie czujek poż.",
    "Zasilanie z resetem",
    "Timer",
    "Wskaźnik czuwania głośnego",
    "Wsk. czuw. wszystkiego",
    "Potwierdzenie zał/wył.",
    "Alarm w manipulatorze",
    "Zasilanie w czuwaniu",
    "Sygnalizacja: LED",
    "Sygnalizacja: przekaźnik",
    "Awaria wejścia",
    "Brak obchodu wartownika",
    "Wsk. trybu serwisowego",
    "Wskaźnik nienał. akum.",
};

// The index is the code; how much of the table a pick list offers depends on the Vela revision.
constexpr std::array<std::string_view, 17> kVelaOutputFunctions = {
    "Niewykorzystane",        "Alarm włamaniowy",          "Alarm w manipulatorze",
    "Wskaźnik GOTOWY",        "Wskaźnik czuwania",         "Awaria (AC+aku.+tel.)",
    "Awaria zas. AC",         "Awaria akumulatora",        "Wskaźnik awarii linii tel.",
    "Ground Start",           "Przełącznik linii tel.",    "Przełącznik MONO",
    "Przełącznik BI",         "Zasilanie z resetem",       "Alarm \"PRZYMUS\"",
    "Potwierdz. monitoringu", "Wsk. czuwania z blok. we.",
};

// The index is the code; entry 13 is Telim, which plainText replaces with a do-not-program text
// outside kinds 6..15.
constexpr std::array<std::string_view, 16> kFormats = {
    "Ademco slow (10 BPS)",
    "Sescoa, Franklin, DCI, Vertex (20 BPS)",
    "Silent Knight fast",
    "Radionics 1400",
    "Radionics 2300",
    "Radionics 1400 with parity",
    "Radionics 2300 with parity",
    "Ademco Express",
    "Ademco slow, extended",
    "Sescoa, Franklin, DCI, Vertex, extended",
    "Silent Knight fast, extended",
    "Radionics 1400, extended",
    "Radionics 2300, extended",
    "Telim",
    "Contact ID (wybrane kody)",
    "Contact ID (wszystkie kody)",
};
constexpr int kTelimFormat = 13;
// 0x8D is 141, outside 0..15, so it is named and listed only through its own checks.
constexpr int kTelimSilentFormat = 0x8D;

// Each entry is padded so that its last two characters are its code; no two entries share a code,
// so a code finds at most one message.
const std::vector<std::string_view> kTelimMessages = {
    "Feuer          S1 31", "Wasser         S2 32", "Gas            S3 33", "Störung        S4 34",
    "Pumpe          S5 35", "Überfall       S6 36", "Einbruch       S7 37", "Grenzwert      S8 38",
    "Rückruf           3C", "Alarm             41", "Fehler            46", "Klar              4B",
    "Techn. Alarm      4C", "Notruf            4E", "FS ein            51", "Routine           52",
    "FS aus            53", "Scharf            54", "Unscharf          55", "Netzfeler         60",
    "Netz ein          70", "Bat.Unterspannung 69", "Battere gut       79", "Amsline zuruck    50",
};

int telimCode(std::string_view message) {
    // Reads the last two characters through HexValue; every entry of kTelimMessages ends in two
    // code characters, as this needs.
    return static_cast<int>(HexValue(message.substr(message.size() - 2)));
}

constexpr std::string_view kUnknown = "???";

// Kinds 6 to 15 inclusive.
bool isTarnFrom6(DeviceKind kind) {
    return kind >= 6 && kind <= 15;
}

std::string plainText(Vocabulary vocabulary, int code, const VocabularyContext& context) {
    switch (vocabulary) {
        case Vocabulary::LineType:
            if (code >= 0 && code < 6)
                return std::string(kLineTypes[code]);
            // An out-of-range line type gets its own wrong-value text rather than kUnknown.
            return "Błędna wartość";
        case Vocabulary::TarnReaction:
            // Code 20, the last entry, reads as unknown for kinds below 6.
            if (code == 20 && !(context.kind >= 6))
                return std::string(kUnknown);
            if (code >= 0 && code <= 20)
                return std::string(kTarnReactions[code]);
            return std::string(kUnknown);
        case Vocabulary::VelaReaction:
            switch (code) {
                case 0:
                    return "Wejścia/Wyjścia";
                case 1:
                    return "Opóźniona wewn.";
                case 2:
                    return "Natychmiastowa";
                case 3:
                    return "Licząca";
                case 4:
                    return "24H NAPAD";
                case 5:
                    return "24H POŻ.";
                case 6:
                    return "24H " + upperCasePolish("Sabotaż ");
                case 7:
                    return "Zał/wył czuwanie";
                case 8:
                    return "Obwodowa";
                case 9:
                    return "Wejścia/Wyjścia finalna";
                case 10:
                    return "Opóźniona";
                default:
                    return std::string(kUnknown);
            }
        case Vocabulary::TarnOutputFunction:
            // On a Mira kind code 38 shows the same text as code 0.
            if (code == 38 && isMira(context.kind))
                return std::string(kTarnOutputFunctions[0]);
            if (code >= 0 && code < 42)
                return std::string(kTarnOutputFunctions[code]);
            return std::string(kUnknown);
        case Vocabulary::VelaOutputFunction:
            // Before revision 8 code 1 has its own text instead of the table's.
            if (code == 1 && context.velaMinor < 8)
                return "Alarm do skasowania";
            if (code >= 0 && code < 17)
                return std::string(kVelaOutputFunctions[code]);
            return std::string(kUnknown);
        case Vocabulary::TarnTimerFunction:
            if (code == 0)
                return "Niewykorz.";
            // A space follows the word here but not in the Mira branch; vocabularyCode compares
            // exactly, so the two spellings do not match each other.
            if (code >= 1 && code <= 6)
                return "Wyjście " + std::to_string(code);
            if (code == 7)
                return "Obchód str.";
            // Codes 8..11 give the letters A..D: code 10 is 'A' + 2, so C.
            if (code >= 8 && code <= 11)
                return std::string("Dozór str. ") + static_cast<char>('A' + code - 8);
            return std::string(kUnknown);
        case Vocabulary::MiraTimerFunction:
            // Code 6 shares the text of code 0, so in plain form vocabularyCode returns 0 for it.
            if (code == 0 || code == 6)
                return "Niewykorz.";
            if (code >= 1 && code <= 5)
                return "Wyjście" + std::to_string(code);
            if (code == 7)
                return "Obchód str.";
            if (code == 8 || code == 9)
                return std::string("Dozór str.") + static_cast<char>('A' + code - 8);
            return std::string(kUnknown);
        case Vocabulary::TransmissionFormat:
            if (code == kTelimFormat && !isTarnFrom6(context.kind))
                return "Nie programować";
            if (code >= 0 && code < 16)
                return std::string(kFormats[code]);
            if (code == kTelimSilentFormat)
                return "Telim (bez tonu)";
            return std::string(kUnknown);
        case Vocabulary::TelimMessage:
            for (std::string_view message : kTelimMessages) {
                if (telimCode(message) == code)
                    return std::string(message);
            }
            // An unknown Telim code gives an empty text, not kUnknown.
            return {};
    }
    // Reached only for a value outside the listed enumerators.
    return std::string(kUnknown);
}

// Tarn timer codes get one hex digit, so code 11 has a one-character prefix; formats use HexText,
// which is how 141 gets its prefix; Telim texts already end in their code and get none.
std::string numberPrefix(Vocabulary vocabulary, int code) {
    switch (vocabulary) {
        case Vocabulary::TarnTimerFunction:
            return std::string(1, hexDigit(static_cast<unsigned>(code))) + ": ";
        case Vocabulary::TransmissionFormat:
            return HexText(static_cast<uint32_t>(code)) + ": ";
        case Vocabulary::TelimMessage:
            return {};
        default:
            return std::to_string(code) + ": ";
    }
}

// Both ends are included; a first greater than last gives an empty list.
std::vector<int> range(int first, int last) {
    std::vector<int> codes;
    for (int code = first; code <= last; ++code)
        codes.push_back(code);
    return codes;
}

}  // namespace

// For Telim messages the numbered and plain forms are equal, because their prefix is empty.
std::string vocabularyText(Vocabulary vocabulary, int code, const VocabularyContext& context,
                           VocabularyForm form) {
    std::string text = plainText(vocabulary, code, context);
    if (form == VocabularyForm::Numbered)
        text = numberPrefix(vocabulary, code) + text;
    return text;
}

std::vector<int> vocabularyCodes(Vocabulary vocabulary, const VocabularyContext& context) {
    switch (vocabulary) {
        case Vocabulary::LineType:
            return range(0, 5);
        case Vocabulary::TarnReaction:
            // The Mira lists 0..19 whatever its kind.
            return range(0, isTarnFrom6(context.kind) ? 20 : 19);
        case Vocabulary::VelaReaction:
            return range(0, 10);
        case Vocabulary::TarnOutputFunction:
            return range(0, 41);
        case Vocabulary::VelaOutputFunction:
            // 15 functions in the first firmware, 16 up to revision 7, 17 from revision 8.
            return range(0, context.velaMinor == 0 ? 14 : context.velaMinor < 8 ? 15 : 16);
        case Vocabulary::TarnTimerFunction:
            return range(0, 11);
        case Vocabulary::MiraTimerFunction:
            return range(0, 9);
        case Vocabulary::TransmissionFormat: {
            // Of the Mira kinds only the Mira+ knows the formats 13..15.
            if (isMira(context.kind) && context.kind != kind::MiraPlus)
                return range(0, 12);
            // Kinds 6..15 get 141 appended after 15, so it ends their list.
            auto codes = range(0, 15);
            if (isTarnFrom6(context.kind))
                codes.push_back(kTelimSilentFormat);
            return codes;
        }
        // Codes follow table order, not numeric order: 0x60 comes before 0x70 and then 0x69.
        case Vocabulary::TelimMessage: {
            std::vector<int> codes;
            for (std::string_view message : kTelimMessages)
                codes.push_back(telimCode(message));
            return codes;
        }
    }
    return {};
}

std::optional<int> vocabularyCode(Vocabulary vocabulary, std::string_view text,
                                  const VocabularyContext& context) {
    // Only codes the pick list offers for this context are tried, so Vela output 16 before
    // revision 8 gives nullopt; the first match wins, so Mira timer text "Niewykorz." yields 0 and
    // never 6.
    for (int code : vocabularyCodes(vocabulary, context)) {
        // Building both forms for each code lets a numbered grid cell and a plain printout text
        // both resolve.
        if (vocabularyText(vocabulary, code, context, VocabularyForm::Plain) == text ||
            vocabularyText(vocabulary, code, context, VocabularyForm::Numbered) == text) {
            return code;
        }
    }
    return std::nullopt;
}

// Returns the file's own table, which lives for the whole program.
const std::vector<std::string_view>& telimMessages() {
    return kTelimMessages;
}

}  // namespace panlink
