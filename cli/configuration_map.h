#pragma once

#include "core/workspace.h"
#include "editors/family_map.h"

namespace panlink::cli {

// The configuration map of the workspace's data: the family's map of the kind, or for the GSM module the map
// of the data version its file names. nullptr for a kind without a map.
const FieldMap* configurationMap(const Workspace& ws);

}  // namespace panlink::cli
