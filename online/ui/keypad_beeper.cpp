/*
 * Plays a 24-bit beep pattern as timed 2800 Hz tones. A precise timer calls slot every 64 ms, and
 * slot shifts the pattern left and starts one tone for each run of 1 bits. sound turns that run
 * length into a WAVE file, written once per length to a temporary directory and played through an
 * effect object made by the sound back end's factory. The sine is synthesised once for all
 * beepers, and each length's effect is kept and replayed.
 */
#include "online/ui/keypad_beeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <numbers>

namespace panlink {

namespace {

using CreateEffect = QObject* (*)(const QString& source, QObject* parent);

// The program's sound back end, a module beside the program (the same one its other sounds play through).
CreateEffect effectFactory() {
    // Resolved once per process; a missing module or symbol leaves a null factory, which sound
    // treats as silence.
    static const CreateEffect create = [] {
        QLibrary backEnd(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("panlink-sounds")));
        return reinterpret_cast<CreateEffect>(backEnd.resolve("panlinkCreateSoundEffect"));
    }();
    return create;
}

// Samples in one slot: 22050 * 64 / 1000 = 1411 after integer division.
constexpr int kSlotSamples = TLCDBip::kSampleRate * TLCDBip::kSlotMs / 1000;

void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

TLCDBip::TLCDBip(QObject* parent) : QObject(parent) {
    timer_ = new QTimer(this);
    timer_->setInterval(kSlotMs);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &TLCDBip::slot);
    // Builds the shared tone now so that the first beep doesn't pay for it.
    toneSamples();
}

TLCDBip::~TLCDBip() = default;

const std::vector<int16_t>& TLCDBip::toneSamples() {
    static const std::vector<int16_t> samples = [] {
        // 24 slots, the longest run a 24-bit pattern holds: 1411 * 24 = 33864 samples.
        const int count = kSlotSamples * 24;
        // A short fade at both ends keeps the tone from clicking.
        const int fade = kSampleRate / 1000;
        std::vector<int16_t> out(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double phase = 2.0 * std::numbers::pi * kToneHz * i / kSampleRate;
            // An amplitude of 12000 leaves headroom under the 16-bit limit of 32767.
            out[static_cast<std::size_t>(i)] = static_cast<int16_t>(std::lround(std::sin(phase) * 12000.0));
        }
        // Only the start fades in here; toneWave fades out the end of each length it cuts from
        // these samples.
        for (int i = 0; i < fade; ++i)
            out[static_cast<std::size_t>(i)] =
                static_cast<int16_t>(out[static_cast<std::size_t>(i)] * i / fade);
        return out;
    }();
    return samples;
}

std::vector<uint8_t> TLCDBip::toneWave(int length) {
    const std::vector<int16_t>& tone = toneSamples();
    // Lengths outside 1..24 are clamped. For example, 3 slots give 4233 samples, 8466 data bytes,
    // a RIFF size of 8502 and an 8510-byte file.
    const int samples = std::clamp(length, 1, 24) * kSlotSamples;
    const int fade = kSampleRate / 1000;
    const uint32_t dataBytes = static_cast<uint32_t>(samples * 2);
    std::vector<uint8_t> wave;
    wave.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF"))
        wave.push_back(static_cast<uint8_t>(c));
    putLe(wave, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt "))
        wave.push_back(static_cast<uint8_t>(c));
    putLe(wave, 16, 4);
    putLe(wave, 1, 2);  // PCM
    putLe(wave, 1, 2);  // mono
    putLe(wave, kSampleRate, 4);
    // Byte rate and then block align for 16-bit mono: 44100 bytes a second and 2 bytes a frame.
    putLe(wave, kSampleRate * 2, 4);
    putLe(wave, 2, 2);
    putLe(wave, 16, 2);
    for (char c : std::string_view("data"))
        wave.push_back(static_cast<uint8_t>(c));
    putLe(wave, dataBytes, 4);
    for (int i = 0; i < samples; ++i) {
        int value = tone[static_cast<std::size_t>(i)];
        // The last 21 samples ramp down by (samples - i) / 22.
        if (samples - i < fade)
            value = value * (samples - i) / fade;
        putLe(wave, static_cast<uint16_t>(static_cast<int16_t>(value)), 2);
    }
    return wave;
}

void TLCDBip::play(uint32_t pattern) {
    // Only the low 24 bits count, and a new pattern drops any run still being counted from the old
    // one.
    pattern_ = pattern & kPatternMask;
    sounding_ = 0;
    if (pattern_ == 0) {
        timer_->stop();
        return;
    }
    // Sounding the first slot now starts the beep without a 64-ms wait.
    slot();
    timer_->start();
}

void TLCDBip::stop() {
    pattern_ = 0;
    sounding_ = 0;
    timer_->stop();
}

bool TLCDBip::playing() const {
    // Playing means the timer runs; it stops in the slot that shifts the last 1 bit out, so
    // trailing 0 bits take no time.
    return timer_->isActive();
}

// One 64-ms slot: a run of 1 bits starting here sounds as one tone; then the pattern moves on by a bit.
void TLCDBip::slot() {
    if (pattern_ == 0) {
        timer_->stop();
        return;
    }
    const bool on = (pattern_ & 0x800000) != 0;
    // A run is sounded only at its first bit, and sounding_ counts down its later bits. For
    // example, 0xA00000 sounds a 1-slot tone, then a silent slot, then another 1-slot tone, and
    // stops after three slots.
    if (on && sounding_ == 0) {
        int run = 0;
        for (uint32_t p = pattern_; p & 0x800000; p = (p << 1) & kPatternMask)
            ++run;
        sounding_ = run;
        sound(run);
    }
    if (sounding_ > 0)
        --sounding_;
    pattern_ = (pattern_ << 1) & kPatternMask;
    if (pattern_ == 0)
        timer_->stop();
}

void TLCDBip::sound(int length) {
    // Recorded before the mute check, so tests see the tones while muted.
    tones_.push_back(length);
    if (muted_)
        return;
    const CreateEffect create = effectFactory();
    if (!create)
        return;
    // One effect per length, parented to the beeper. A failed write leaves the entry null, so the
    // next tone of that length tries again.
    QObject*& effect = effects_[length];
    if (!effect) {
        if (!files_)
            files_ = std::make_unique<QTemporaryDir>();
        if (!files_->isValid())
            return;
        const QString path = files_->filePath(QStringLiteral("tone%1.wav").arg(length));
        QFile file(path);
        const std::vector<uint8_t> wave = toneWave(length);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(wave.data()), static_cast<qint64>(wave.size())) !=
                static_cast<qint64>(wave.size()))
            return;
        file.close();
        effect = create(QUrl::fromLocalFile(path).toString(), this);
        if (!effect)
            return;
    }
    // A tone still loading, or a computer without a sound device, stays silent.
    QMetaObject::invokeMethod(effect, "play");
}

}  // namespace panlink
