#include "core/definitions.h"

// Placeholder until the definition tables land.
namespace panlink {
DefinitionTable::DefinitionTable() = default;
Dl_Dt* DefinitionTable::find(std::string_view) { return nullptr; }
const Dl_Dt* DefinitionTable::find(std::string_view) const { return nullptr; }
uint16_t DefinitionTable::offset(std::string_view) const { return kAbsentOffset; }
bool DefinitionTable::setOffset(std::string_view, uint16_t) { return false; }
void DefinitionTable::buildTarn() { set_ = DefinitionSet::Tarn; }
void DefinitionTable::buildMira() { set_ = DefinitionSet::Mira; }
void DefinitionTable::buildVela() { set_ = DefinitionSet::Vela; }
void DefinitionTable::markAllAbsent() {}
std::vector<std::string> DefinitionTable::listing() const { return {}; }
}  // namespace panlink
namespace panlink {
std::string definitionFileName(DeviceKind) { return {}; }
bool readDefinitionFile(const std::filesystem::path&, DefinitionTable&) { return false; }
bool LoadDefinitions(Workspace&, DeviceKind) { return false; }
}  // namespace panlink
