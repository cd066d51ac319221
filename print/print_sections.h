#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/device_kind.h"
#include "core/workspace.h"
#include "print/print_sheet.h"

namespace panlink {

// The sections of a settings report, in the order a batch prints them.
enum class PrintSection { Info, Options, Keypad, InputsOutputs, Monitoring, Notification };

inline constexpr PrintSection kAllSections[] = {PrintSection::Info,       PrintSection::Options,
                                                PrintSection::Keypad,     PrintSection::InputsOutputs,
                                                PrintSection::Monitoring, PrintSection::Notification};

// The families with settings reports.
enum class PrintFamily { None, Tarn, Mira, Vela };
PrintFamily printFamily(DeviceKind kind);

// The sections a family's report has, in order (none for kinds without one).
std::vector<PrintSection> familySections(DeviceKind kind);
bool familyHasSection(DeviceKind kind, PrintSection section);

// The section's name on the command line ("info", "options", "keypad", "io", "monitoring", "notification").
std::string_view sectionName(PrintSection section);
std::optional<PrintSection> sectionFromName(std::string_view name);

// The caption of the section's check box in the selection window and of its print menu item for the kind
// (the menu words the options item by family: "Opcje / Strefy", "Opcje / Strefy / Nazwy", "Opcje / Wejścia /
// Wyjścia"). Untranslated.
std::string sectionCaption(PrintSection section);
std::string menuCaption(PrintSection section, DeviceKind kind);

// Builds one section of the workspace's data as a print sheet, for the LCD keypad section from the memory of
// keypad 1..4. Reads only: nothing in the images or keypad memories changes. Empty when the family has no
// such section.
std::optional<PrintSheet> buildSection(const Workspace& ws, PrintSection section, int keypad = 1);

// The header lines every builder sets: the data file's name without extension, and the model text, " :  "
// and the title.
void setHeaderLines(PrintSheet& sheet, const Workspace& ws, std::string title);

}  // namespace panlink
