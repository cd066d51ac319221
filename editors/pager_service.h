#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"

namespace panlink {

// The pager services the panels know, as the "Pager" window lists them: a name and the twelve hex digits of
// the service's identification parameters, kept in the first six bytes of the panel's pager field.
struct PagerService {
    std::string_view name;
    std::string_view parameters;
};
const std::vector<PagerService>& pagerServices();

// The stored parameters as twelve hex digits; empty when the kind has no pager field.
std::string pagerParameters(const Workspace& ws);
// The service whose parameters equal the stored ones, or 0 (parameters typed by the engineer).
std::size_t pagerServiceOf(std::string_view parameters);
// Stores twelve hex digits; anything else (eleven digits, a non-hex character) stores nothing.
bool storePagerParameters(Workspace& ws, std::string_view parameters);

}  // namespace panlink
