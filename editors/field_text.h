#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editors/field_map.h"
#include "editors/monitoring_codec.h"
#include "editors/phone_codec.h"

namespace panlink {

class Workspace;

// The display side of the maps: a resolved field's bytes as the text the editor shows, and a typed text
// stored back through the same codec with the editor's clamping rules. Only widgets touch Qt; they call
// these.

// What the text of some fields depends on besides their own bytes. The family map fills the flags that
// depend on other fields (see tarnFieldContext).
struct FieldContext {
    DeviceKind kind = 0;
    std::string_view editionCode = "PL";
    int velaMinor = 8;
    PhoneReader phoneReader = PhoneReader::Plain;
    // The characters a telephone number may be typed with (`DialCharSet`): the Tarn editor always takes the
    // larger set, Mira 6 and the newest Vela firmware too, the others only digits and B-F.
    DialSet dialSet = DialSet::Extended;
    CodeDisplay codeDisplay = CodeDisplay::Plain;
    std::array<IdDigits, 2> idDigits{IdDigits::WithoutZeros, IdDigits::WithoutZeros};  // stations 1 and 2
    bool userNumberInCodes = false;  // "Dodaj nr użytk. do kodu strefy": one-digit user event codes show "+"
    bool revealSecrets = false;

    bool operator==(const FieldContext&) const = default;
};

// The text that stands for a password that is not revealed.
inline constexpr std::string_view kMaskedSecret = "******";

// The field's value as shown. Secrets are masked unless the context reveals them.
std::string fieldText(const ResolvedField& field, std::span<const uint8_t> memory,
                      const FieldContext& context);

// The field's bytes in hex ("12 34"), masked for a secret that is not revealed.
std::string fieldBytesText(const ResolvedField& field, std::span<const uint8_t> memory,
                           const FieldContext& context);

// Whether the field differs between two memories, comparing only its own bits (the change highlight when
// the memories are `WorkImage` and `PanelImage`).
bool fieldDiffers(const ResolvedField& field, std::span<const uint8_t> a, std::span<const uint8_t> b);

struct StoreResult {
    bool stored = false;
    // Why the value could not be stored: a built-in text for the translation hook, in which %1, %2, ...
    // stand for the arguments (a number, a range, the offending character).
    std::string error;
    std::vector<std::string> arguments;
    explicit operator bool() const { return stored; }
};

// A refusal as the user reads it: the text through the translation hook, then the arguments put in.
std::string refusalText(const StoreResult& result, const Workspace& ws);

// Stores a typed text through the field's codec, with the editor's rules: numbers clamped (or zeroed) to
// the field's range, texts checked against what the editor lets one type. A refusal changes nothing.
StoreResult storeFieldText(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                           const FieldContext& context);

}  // namespace panlink
