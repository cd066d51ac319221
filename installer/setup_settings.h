#pragma once

#include <string>
#include <string_view>

namespace panlink::installer {

// The installer's settings "pl.ini" beside the Setup program, section "PLsetup" (names matched without
// regard to case, as the platform's profile functions do).
struct SetupSettings {
    std::string path;     // the initial target folder; empty: the default
    std::string regfile;  // a settings file, relative to the installer's folder, imported after a success
};

SetupSettings parseSetupSettings(std::string_view iniText);

}  // namespace panlink::installer
