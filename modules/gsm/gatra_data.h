#pragma once

#include <string>
#include <string_view>

namespace panlink {
class Workspace;
}

namespace panlink::gsm {

// The data version of a Gatra image: the version of the module the data came from, kept in the data
// file's module tag ("GSM" followed by the four characters, "GSM4.09"). Empty when the tag names none.
std::string gatraDataVersion(const Workspace& ws);
// Records the data version in the module tag, which the next save writes.
void setGatraDataVersion(Workspace& ws, std::string_view version);

}  // namespace panlink::gsm
