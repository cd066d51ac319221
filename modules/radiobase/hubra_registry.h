#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace panlink {
class Workspace;
}

namespace panlink::radiobase {

// The device table as the installer edits it: registering a new wireless device into free slots, deleting
// one, and the editable cells (name, configuration, output, controlling input, filter). Every edit goes
// into the working data (`WorkImage` and the working names) at once; the write sends what differs.

// A device the base reported hearing (response 6): its 20-bit serial number and its type.
struct HeardDevice {
    uint32_t serial = 0;
    uint8_t type = 0;
};

// What the new-device dialog makes of a heard device.
enum class HeardVerdict {
    NoSerialTyped,      // nothing typed yet: the report is dropped
    SerialMismatch,     // "Odebrany numer seryjny niezgodny z wpisanym"
    AlreadyRegistered,  // "Wpisany numer jest już zarejestrowany"
    UnsupportedType,    // "Nieobsługiwany typ urzadzenia" (bases below 1.06 and types 8, 9, 11 and up)
    Accepted,           // "DANE URZĄDZENIA WCZYTANO."
};
HeardVerdict judgeHeardDevice(const Workspace& ws, const std::string& baseVersion, std::optional<uint32_t> typed,
                              HeardDevice heard);

// The slot (0-47) a registered serial number is in; nullopt when none.
std::optional<int> slotOfSerial(const Workspace& ws, uint32_t serial);
// The first slot (0-47) of the first run of free consecutive slots a device of the type fits in.
std::optional<int> freeRunFor(const Workspace& ws, uint8_t type);
// The first free slot (0-47), for the name the dialog proposes.
std::optional<int> firstFreeSlot(const Workspace& ws);
// "Urządzenie " padded with blanks to 13 characters, a blank and the slot number (1-48).
std::string proposedDeviceName(int slotNumber);

struct NewDevice {
    uint32_t serial = 0;
    uint8_t type = 0;
    std::string name{};        // UTF-8, at most 16 characters are kept
    int output = 1;            // 1-48
    int controllingInput = 1;  // 1-24
};
// Registers the device into the first free run of slots its type needs; the first slot (0-47), or nullopt
// when there is no room ("Brak miejsca na nowe urządzenie.").
std::optional<int> registerDevice(Workspace& ws, const NewDevice& device);

// The slots (0-47) that deleting the device in `slot` clears: a continuation row takes its owner's rows
// with it, a multi-slot device its continuation rows.
std::vector<int> slotsOfDevice(const Workspace& ws, int slot);
void deleteDevice(Workspace& ws, int slot);

// The editable cells. Names are UTF-8, stored in Windows-1250 and padded with blanks to 16 characters.
void setSlotName(Workspace& ws, int slot, std::string_view name);
void setSlotOutput(Workspace& ws, int slot, int output);                      // 1-48
void setSlotControllingInput(Workspace& ws, int slot, int controllingInput);  // 1-24; above: "Zawsze akt."
void setSlotFilter(Workspace& ws, int slot, int filter);                      // 0-99

// The configuration byte of a slot by its device type (`previousType` is the type of the slot before, for
// the continuation row of a WV-31). The text the table shows, the entry the cell edits ("2", "1-3", "0-140")
// and the byte an entry gives; nullopt when the entry does not fit the type's mask, or the type takes none.
std::string configurationText(uint8_t type, uint8_t previousType, uint8_t value);
std::string configurationEntry(uint8_t type, uint8_t previousType, uint8_t value);
bool configurationEditable(uint8_t type, uint8_t previousType);
std::optional<uint8_t> parseConfiguration(uint8_t type, uint8_t previousType, std::string_view entry,
                                          uint8_t old);
// The configuration of a slot, entered as above; false when refused.
bool setSlotConfiguration(Workspace& ws, int slot, std::string_view entry);

}  // namespace panlink::radiobase
