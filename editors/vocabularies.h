#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/device_kind.h"

namespace panlink {

// The value-name tables shared by the editors and the printouts.
enum class Vocabulary {
    LineType,            // detector wiring, 0..5
    TarnReaction,        // Tarn and Mira input reaction types, 0..20
    VelaReaction,        // 0..10
    TarnOutputFunction,  // Tarn and Mira output functions, 0..41
    VelaOutputFunction,  // 0..16
    TarnTimerFunction,   // 0..11
    MiraTimerFunction,   // 0..9
    TransmissionFormat,  // monitoring station formats, 0..15 and 141
    TelimMessage,        // the 24 Telim messages, by their hex code
};

// Numbered: the code, ": " and the text, for grid cells and pick lists. Plain: the text, for printouts.
enum class VocabularyForm { Numbered, Plain };

// What some texts depend on: the device kind, and the Vela minor version (Part of the device catalogue).
struct VocabularyContext {
    DeviceKind kind = 0;
    int velaMinor = 8;
};

// The text of a stored code; codes without an entry give the table's text for a wrong value.
std::string vocabularyText(Vocabulary vocabulary, int code, const VocabularyContext& context,
                           VocabularyForm form = VocabularyForm::Plain);

// The codes of a pick list, in list order (they differ by kind for reaction types and formats).
std::vector<int> vocabularyCodes(Vocabulary vocabulary, const VocabularyContext& context);

// The code whose plain or numbered text is exactly the given text, among the pick-list codes.
std::optional<int> vocabularyCode(Vocabulary vocabulary, std::string_view text,
                                  const VocabularyContext& context);

// The 24 Telim messages as the editor lists them; the last two characters are the hex code.
const std::vector<std::string_view>& telimMessages();

}  // namespace panlink
