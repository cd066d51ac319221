#pragma once

#include <cstddef>
#include <string_view>

namespace panlink {

class Workspace;

struct RecodeResult {
    std::size_t rewritten = 0;
    std::size_t files = 0;
};

// Re-packs every packed data file (of any packed layout) of the data folder from the old program password to
// the new one, after program user 1 changed the password. A file that opens neither with the old password nor
// with the first default file password is skipped, as is one that cannot be rewritten; each rewrite replaces
// the file whole, so a crash leaves it packed with one password or the other. The diagnostics log gets
// "Re-code: " and the rewritten and total counts.
RecodeResult recodeDataFiles(Workspace& ws, std::string_view oldPassword, std::string_view newPassword);

}  // namespace panlink
