/*
 * Derives the edition-dependent texts from the edition code: the registry root, the help file, the
 * model prefix, the "Nowy" captions and the model text of a device kind. Each method compares the
 * code with fixed partner codes and falls back to the maker's text for any other code. An unknown
 * code therefore acts like the maker's edition, except in helpFile, where only "PL" and "GE" get
 * "Panlink.hlp".
 */
#include "core/edition.h"

#include <cctype>

namespace panlink {

// "KVA" puts the program name directly under Software; every other code, "PL" included, falls
// through to the Orvex root.
std::string Edition::registryRoot(std::string_view programName) const {
    const std::string name(programName);
    if (code == "KVA")
        return "Software\\" + name;
    if (code == "KVB")
        return "Software\\Brandel\\" + name;
    if (code == "KVC")
        return "Software\\Mervin\\" + name;
    return "Software\\Orvex\\" + name;
}

std::string Edition::helpFile() const {
    if (code == "PL" || code == "GE")
        return "Panlink.hlp";
    if (code == "KVB")
        return "Brandel10.hlp";
    if (code == "KVC")
        return "Mervin10.hlp";
    // Any remaining code, "KVA" among them, gets "Panlinke.hlp".
    return "Panlinke.hlp";
}

std::string Edition::modelPrefix() const {
    if (code == "KVB")
        return "BR-";
    if (code == "KVC")
        return "Mervin-";
    return {};
}

std::string Edition::newDeviceCaption(int tag, std::string_view defaultCaption) const {
    // The whole 80..95 tag range counts as Vela, the same range kindFromNewDeviceTag maps to 0x50.
    const bool vela = tag >= 80 && tag <= 95;
    if (code == "KVA") {
        if (tag == 100)
            return "Mira";
        if (tag == 4)
            return "Tarn";
    } else if (code == "KVB") {
        if (vela)
            return "BR-5";
        if (tag == 100)
            return "BR-8";
        if (tag == 4)
            return "BR-16";
    } else if (code == "KVC") {
        if (vela)
            return "Mervin-5";
        if (tag == 100)
            return "Mervin-6";
        if (tag == 4)
            return "Mervin-10v4";
        if (tag == 5)
            return "Mervin-10v5 (v4.3...)";
    }
    // Tags the edition does not rename, such as tag 2 in every edition, keep the caption they came
    // with.
    return std::string(defaultCaption);
}

bool isVelaVersionText(std::string_view text) {
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // Exactly four characters: "1.08" passes, while "1.8" and "10.8" do not.
    return text.size() == 4 && digit(text[0]) && text[1] == '.' && digit(text[2]) && digit(text[3]);
}

std::string modelText(const Edition& edition, DeviceKind kind, std::string_view velaVersionText) {
    const std::string prefix = edition.modelPrefix();
    const bool knownVelaVersion = isVelaVersionText(velaVersionText);
    // Partner editions use numbered model names: Tarn 4 gives "BR-10V4" under "KVB" and Mira 0x64
    // gives "Mervin-6V4" under "KVC".
    if (edition.isPartner()) {
        if (isTarn(kind))
            return prefix + "10V" + std::to_string(kind);
        if (isMira(kind))
            return prefix + "6V" + std::to_string(kind - 0x60);
        if (isVela(kind))
            return prefix + "5" + (knownVelaVersion ? "V" + std::string(velaVersionText) : "");
    } else {
        if (isTarn(kind))
            return prefix + "TarnV" + std::to_string(kind);
        if (isMira(kind))
            return prefix + "MiraV" + std::to_string(kind - 0x60);
        if (isVela(kind))
            return prefix + (knownVelaVersion ? "VelaV" + std::string(velaVersionText) : "Vela");
    }
    // Radio base, GSM and unknown kinds get the same wording in every edition apart from the
    // prefix.
    if (isRadioBase(kind))
        return prefix + "Hubra";
    if (isGsm(kind))
        return prefix + "Moduł GSM";
    return prefix + "???";
}

}  // namespace panlink
