#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/family_map.h"
#include "modules/gsm/gatra_version.h"

namespace panlink::gsm {

// `GatraMap`: the configuration memory of the Gatra module and of Gatra S1 and S2, for one data version.
// The layout is the variant's (the first character of the version), with the fields the version has; the
// character sets, padding and pick lists follow the version too. A version of no known variant gets the
// layout of the newest Gatra.
const FieldMap& gatraMap(std::string_view version);

// The fields of the version in memory order of their tables, for tests and printouts.
const std::vector<FieldDescriptor>& gatraFields(std::string_view version);

// The version a map stands for when the data names none or an unknown one.
inline constexpr std::string_view kNewestGatraVersion = "4.09";

}  // namespace panlink::gsm
