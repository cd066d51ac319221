#pragma once

#include <string>
#include <vector>

namespace panlink {

// The built-in passwords of the system, kept in this one place. They are never logged. The window program and
// the command line load them from the settings, where these values are the defaults.
struct BuiltInSecrets {
    // Tried in order after the program password when a data file or template does not open.
    std::vector<std::string> defaultFilePasswords{"7260", "8593"};
    // Factory-default communication passwords that a panel must not keep.
    std::vector<std::string> factoryPanelPasswords{"4E2D19", "7A0C5F"};
    std::vector<std::string> factoryComputerPasswords{"B3E96D", "2F80A4", "C61DE8"};
    // The key text the stored table of program users is packed with.
    std::string usersRecordKey{"mole:Quartz"};
    // The password program user 1 has while none is stored.
    std::string initialMainUserPassword{"7260"};
};

}  // namespace panlink
