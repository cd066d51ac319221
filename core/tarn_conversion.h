#pragma once

#include <string>
#include <vector>

#include "core/image.h"

namespace panlink {

class Workspace;

// The conversions the "Centrala" menu offers for the current kind: Tarn only, and only while no session is
// established. Code 3 offers 4; 4 offers 5 and 3; 5 offers 6 and 4; 6 offers 5.
std::vector<int> tarnConversionTargets(const Workspace& workspace);

// The menu caption of a conversion: "Konwertuj wersję danych do TarnV" + the target version.
std::string tarnConversionCaption(int targetVersion);

// Converts the working image one step to the target version and loads that version's definitions. When the
// conversion is not offered, or the new version's definitions cannot be loaded (their pending error is then
// set), the working image and the kind stay as they were and the result is false.
bool convertTarnVersion(Workspace& workspace, int targetVersion);

// The image conversions themselves, on their own.
Image convertTarn3To4(const Image& version3);
Image convertTarn4To3(const Image& version4);

// The service password of version 3 (six bytes, one digit each) packed into the three bytes of version 4,
// and back.
void packServicePassword(std::span<const uint8_t, 6> digits, std::span<uint8_t, 3> packed);
void unpackServicePassword(std::span<const uint8_t, 3> packed, std::span<uint8_t, 6> digits);

}  // namespace panlink
