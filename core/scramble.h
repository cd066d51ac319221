#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace panlink {

class TraceSink;

// `ScrambleVelaFrame`: XORs bytes keyPos + 1 .. last of a Vela session frame with the key row of the panel's
// firmware revision; the first of them uses the column named by the key byte frame[keyPos], each following
// byte the next column (wrapping from 255 to 0). Its own inverse; the key byte itself is never changed.
// A range reaching past the frame is cut at its end.
void ScrambleVelaFrame(std::span<uint8_t> frame, std::size_t last, std::size_t keyPos,
                       std::size_t velaVersionIndex);

struct DescrambleResult {
    std::size_t last = 0;
    // The low 7 bits of the status byte when its bit 7 is set, otherwise 0.
    uint8_t errorCode = 0;
};

// `DescrambleReply`: examines the status byte frame[keyPos] of a Tarn or Mira session frame and XORs bytes
// keyPos + 1 .. last with `ReplyKeyTable`, the column starting at (status AND 0x7F) and advanced before each
// byte. Requests are scrambled with the same routine (their key byte has bit 7 clear). A non-zero error code
// is written to the trace as text.
DescrambleResult DescrambleReply(std::span<uint8_t> frame, std::size_t last, std::size_t keyPos,
                                 TraceSink* trace = nullptr);

// The diagnostics text of a session error code: 4 "Hasło komputera niepoprawne!!!", 9..14
// "Błąd danych zegara (n).", any other "Błąd komunikacji (n).".
std::string sessionErrorText(uint8_t errorCode);

}  // namespace panlink
