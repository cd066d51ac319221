#pragma once

#include <QObject>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QTimer;
class QTemporaryDir;

namespace panlink {

// `TLCDBip`: the keypad's beeper. It plays a 24-bit beep pattern from its highest bit, one 64-ms slot a bit:
// a 1 sounds a 2800 Hz tone, a 0 is silence, and consecutive 1 bits are one tone of their combined length.
// The pattern is shifted left after each slot, so playing ends when it becomes 0; a new pattern replaces the
// one playing. The tone is a sine synthesised when the beeper starts and played through the program's sound
// back end; without one (or muted) the beeper keeps time silently.
class TLCDBip : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlotMs = 64;
    static constexpr int kToneHz = 2800;
    static constexpr int kSampleRate = 22050;
    static constexpr uint32_t kPatternMask = 0xFFFFFF;

    explicit TLCDBip(QObject* parent = nullptr);
    ~TLCDBip() override;

    void play(uint32_t pattern);
    void stop();
    void setMuted(bool muted) { muted_ = muted; }
    uint32_t pattern() const { return pattern_; }
    bool playing() const;
    // The tones sounded so far, each as its length in slots (kept while muted too, for tests).
    const std::vector<int>& tones() const { return tones_; }

    // The synthesised tone: 16-bit mono samples of the longest tone a pattern holds (24 slots).
    static const std::vector<int16_t>& toneSamples();
    // A WAVE file of the first `length` slots of the tone.
    static std::vector<uint8_t> toneWave(int length);

private:
    void slot();
    void sound(int length);

    QTimer* timer_ = nullptr;
    uint32_t pattern_ = 0;
    // The 1 bits still sounding from the last tone started (they are not started again).
    int sounding_ = 0;
    bool muted_ = false;
    std::vector<int> tones_;
    std::unique_ptr<QTemporaryDir> files_;
    std::map<int, QObject*> effects_;
};

}  // namespace panlink
