/*
 * Reads and writes the Gatra data version held in the module tag of the workspace's data file
 * record. Reading strips a leading "GSM" and gives empty text without it. Writing adds the prefix
 * to at most four characters.
 */
#include "modules/gsm/gatra_data.h"

#include "core/data_file_record.h"
#include "core/workspace.h"

namespace panlink::gsm {

namespace rl = record_layout;

std::string gatraDataVersion(const Workspace& ws) {
    const std::string tag = readShortString(ws.dataFileRecord, rl::kModuleTag, rl::kModuleTagSize);
    if (tag.rfind("GSM", 0) != 0)
        return {};
    return tag.substr(3);
}

void setGatraDataVersion(Workspace& ws, std::string_view version) {
    writeShortString(ws.dataFileRecord, rl::kModuleTag, rl::kModuleTagSize,
                     "GSM" + std::string(version.substr(0, 4)));
}

}  // namespace panlink::gsm
