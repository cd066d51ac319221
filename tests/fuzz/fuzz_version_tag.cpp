// Reading a kind from the first bytes of an image must accept any bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/device_kind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    (void)panlink::kindFromVersionDigits(std::span<const uint8_t>(data, size));
    return 0;
}
