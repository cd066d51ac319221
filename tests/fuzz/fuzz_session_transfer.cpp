// A whole session transfer from bytes: the session with a Tarn, Mira or Vela is opened over the cable by the
// real handshake, a read, write or event read is started, and the input is what the panel answers, chunk by
// chunk with line time between. Every reply handler and retry of the session, the Vela transfer and the
// modem procedure runs on it. Whatever arrives, nothing may reach past the images or the event memory, and
// once the line falls silent the transfer must end: a transfer still running after a quarter of an hour of
// silence is a hang.

#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/session_fuzz_line.h"

using namespace panlink;
using namespace panlink::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < SessionSetup::kHeaderBytes)
        return 0;
    const SessionSetup setup = SessionSetup::from(std::span(data, SessionSetup::kHeaderBytes));
    SessionFuzzLine line;
    if (!line.open(setup))
        __builtin_trap();
    line.start(setup);
    line.device.takeWritten();

    std::span<const uint8_t> rest(data + SessionSetup::kHeaderBytes, size - SessionSetup::kHeaderBytes);
    while (rest.size() >= 2) {
        const std::size_t length = std::min<std::size_t>(rest[0] + 1u, rest.size() - 2);
        const Millis delay(32 * rest[1] + 1);
        line.device.feed(rest.subspan(2, length));
        rest = rest.subspan(2 + length);
        line.clock.advance(delay);
        line.device.takeWritten();
    }
    for (int second = 0; second < 15 * 60 && line.transferRunning(); ++second)
        line.clock.advance(Millis(1000));
    if (line.transferRunning())
        __builtin_trap();
    return 0;
}
