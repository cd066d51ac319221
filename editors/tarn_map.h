#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editors/family_map.h"

namespace panlink {

// The Tarn configuration map: the panel image (offsets of named fields from the definition table, the
// fields of kind 5 and 6 and later at fixed offsets) and the memory of the four LCD keypads.

// One table per concern.
const std::vector<FieldDescriptor>& tarnMainFields();        // general settings, inputs, outputs, dialler
const std::vector<FieldDescriptor>& tarnOptionFields();      // option bytes 1..5 and their groups
const std::vector<FieldDescriptor>& tarnPartitionFields();   // partition options and the input sets
const std::vector<FieldDescriptor>& tarnMonitoringFields();  // stations, monitoring options, identifiers
const std::vector<FieldDescriptor>& tarnEventCodeFields();   // event codes and their reporting sets
const std::vector<FieldDescriptor>& tarnFixedFields();       // the fields beyond the definition table
const std::vector<FieldDescriptor>& tarnKeypadFields();      // one LCD keypad memory

const FieldMap& tarnMap();

// The display flags that depend on other fields: the escape telephone reader from kind 6, the Telim code
// display when a station uses Telim on kind 6 and later, and the four-digit identifiers of a Telim station
// or of radio monitoring.
FieldContext tarnFieldContext(DeviceKind kind, std::string_view editionCode, std::span<const uint8_t> image,
                              const OffsetLookup& lookup);

// Whether a field can be edited in the image: the output columns and triggers by the capability of the
// output's function, the stations' event sets only while both stations are used.
FieldAvailability tarnFieldAvailability(const ResolvedField& field, std::span<const uint8_t> image,
                                        const OffsetLookup& lookup);

// Transmission formats that make a station speak Telim.
bool isTelimFormat(uint8_t format);

// Output capability byte of an output function: which of time, polarity, latching, minutes and pulsing
// apply, and how the output may be triggered.
namespace capability {
inline constexpr uint8_t Time = 0x01;
inline constexpr uint8_t Polarity = 0x02;
inline constexpr uint8_t Latching = 0x04;
inline constexpr uint8_t Minutes = 0x08;
inline constexpr uint8_t Pulsing = 0x10;
inline constexpr uint8_t Everything = 0x20;
inline constexpr uint8_t Partitions = 0x40;
inline constexpr uint8_t Inputs = 0x80;
}  // namespace capability
uint8_t outputCapability(int function);

enum class OutputTrigger { Everything, Partitions, Inputs };
// "Wejścia" when the input set is not empty, "Strefy" when only the partition nibble is set, "Wszystko"
// when both are empty.
OutputTrigger outputTrigger(std::span<const uint8_t, 2> inputSet, uint8_t outputOptions);
std::string_view outputTriggerText(OutputTrigger trigger);
// The trigger output k (1..6) has in an image; "Wszystko" when its fields are absent.
OutputTrigger outputTriggerOf(std::span<const uint8_t> image, const OffsetLookup& lookup, int output);

// Re-applies the capability of output k's function (1..6): a function that allows partitions but not
// inputs cannot keep an input trigger, so the output's input set is cleared.
void applyOutputFunction(std::span<uint8_t> image, const OffsetLookup& lookup, int output);

// "Transmisja na OUT5/6": bit 2.1 with bits 3.1 and 3.0.
enum class Out56Transmission { Off, FormatMxOut, FormatUa, FormatLvBy };
Out56Transmission out56Transmission(std::span<const uint8_t> image, const OffsetLookup& lookup);
void setOut56Transmission(std::span<uint8_t> image, const OffsetLookup& lookup, Out56Transmission choice);
std::string_view out56TransmissionText(Out56Transmission choice);

// The offset of option byte 5 for a kind (437 for kind 5, 816 from kind 6), or kAbsentOffset.
uint16_t tarnOption5Offset(DeviceKind kind, const OffsetLookup& lookup);

// The label a keypad field shows on a keypad whose firmware version character is "3" (bits 7 and 6 of
// offset 217 change meaning), otherwise the field's own label.
std::string tarnKeypadLabel(const ResolvedField& field, std::span<const uint8_t> keypadMemory);

}  // namespace panlink
