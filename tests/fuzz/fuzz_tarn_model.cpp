// The Tarn model takes whatever the program (or a noisy line) sends: commands, data frames and keypad frames
// in any pieces.

#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/tarn_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    panlink::sim::TarnModel panel(1 + data[0] % 6);
    panel.activeKeypad = data[0] >> 5;
    std::span<const uint8_t> rest(data + 1, size - 1);
    long long now = 0;
    while (!rest.empty()) {
        const std::size_t chunk = std::min<std::size_t>(rest.size(), (rest[0] % 32) + 1);
        panel.receive(rest.first(chunk), panlink::Millis(now));
        (void)panel.takeOutput();
        now += (rest[0] & 0x80) ? 600 : 3;
        rest = rest.subspan(chunk);
    }
    return 0;
}
