#pragma once

#include <string>
#include <string_view>

#include "core/device_kind.h"

namespace panlink {

// The edition the build carries ("PL"). Partner editions change the registry root, the model texts, the
// help file and some menu items.
inline constexpr std::string_view kThisEdition = "PL";

struct Edition {
    std::string code{kThisEdition};

    // "Software\Orvex\" + program name, and the partner variants.
    std::string registryRoot(std::string_view programName) const;
    std::string helpFile() const;
    // "BR-", "Mervin-" for the partner editions; empty for the maker's.
    std::string modelPrefix() const;
    bool isPartner() const { return code == "KVB" || code == "KVC"; }
    // Mira 2, Tarn 2 and 3 and the DOS import are hidden in the partner and "KVA" editions.
    bool hidesOldModels() const { return code == "KVA" || isPartner(); }
    // The "Nowy" caption of a menu tag in this edition; the default caption where the edition keeps it.
    std::string newDeviceCaption(int tag, std::string_view defaultCaption) const;
};

// The text shown in the status bar and in version messages: "TarnV4", "MiraV4", "VelaV1.08" (or "Vela"),
// "Hubra", "Moduł GSM", "???"; in the partner editions "BR-10V4" and the like.
std::string modelText(const Edition& edition, DeviceKind kind, std::string_view velaVersionText);

// Whether a Vela version text has the form digit, point, two digits ("1.08").
bool isVelaVersionText(std::string_view text);

}  // namespace panlink
