#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace panlink {

class Workspace;

// What the new-password dialog proposes for the panel in the working image: both passwords in the form the
// installer reads them (Tarn and Mira show each byte low half first), each as long as the kind's field.
struct NewPasswordProposal {
    std::string panel;
    std::string computer;
    std::size_t length = 0;
    // The computer password stays as it is (a session read or write cannot change it).
    bool computerFixed = false;
};

// The panel password is always fresh. The computer password is the image's own when it must stay or passes
// the factory-default test, else the last proposal `lastProposed` cut to the field when that passes, else a
// fresh one.
NewPasswordProposal proposeNewPasswords(Workspace& workspace, std::string_view lastProposed,
                                        bool computerFixed);

struct NewPasswordsStored {
    bool panel = false;
    bool computer = false;
    // A full 16-character computer password becomes the next proposal.
    std::optional<std::string> nextProposal;
};

// "Zapisz": each field that has its full length goes into the working image (a fixed computer password is
// left alone). Only hexadecimal digits are taken.
NewPasswordsStored storeNewPasswords(Workspace& workspace, std::string_view panelShown,
                                     std::string_view computerShown, bool computerFixed);

}  // namespace panlink
