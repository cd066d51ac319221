#pragma once

#include <string>

#include "core/device_kind.h"

namespace panlink {

class Workspace;

// The template data file a new device of the kind starts from, in the program folder: "tarnv2.wzr" to
// "tarnv6.wzr", "Velav1.wzr", "mirav2_3.wzr", "mirav4.wzr" (Mira+ and Mira 6), "Gatra.wzr"; empty for kinds
// without a template.
std::string templateFileName(DeviceKind kind);

// Selects a new panel from a "Nowy" item's tag: asks about unsaved changes first (false, and nothing
// changes, when that is cancelled), clears every container, writes the version tag of a Tarn or Mira kind,
// opens the kind's template through the normal open routine (a missing template is reported and the
// selection still completes), applies the Vela revision of the item and the Mira 6 rule, and loads the
// kind's definitions. The result is an unsaved image with no current file.
bool selectNewDevice(Workspace& ws, int tag);

// The "Moduł GSM" item: the Gatra template, no current file, kind 0xF4. The host opens the direct port.
// False when the template could not be opened (the pending error says why).
bool selectGsmModule(Workspace& ws);

}  // namespace panlink
