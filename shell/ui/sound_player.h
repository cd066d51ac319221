#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>

#include "core/host.h"

namespace panlink {

// Plays the program's sounds ("DING", "RING", "TUDUDU", "WOP", "TRTR"), short WAVE resources, without
// waiting. The audio back end, a module beside the program, loads at the first sound, not with the program;
// without it or without an audio device nothing is heard and nothing fails, except that "DING" (the sound of
// a port that would not open and of errors) falls back to the system's beep.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    void play(Sound sound);
    // Tests and headless runs keep quiet.
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // The sounds played so far, for tests.
    int playedCount(Sound sound) const;

    // The beep that stands in for a "DING" that cannot play (the system's beep unless a test sets another).
    void setBeeper(std::function<void()> beeper) { beeper_ = std::move(beeper); }
    // Where the audio back end is looked for (the program's folder unless a test names another).
    void setBackEndFolder(const QString& folder) { backEndFolder_ = folder; }

    // The resource of a sound, e.g. ":/sounds/ding.wav".
    static QString resourceOf(Sound sound);

private:
    bool muted_ = false;
    std::function<void()> beeper_;
    QString backEndFolder_;
    // The back end's two entry points, looked for at the first sound.
    bool backEndLooked_ = false;
    QObject* (*createEffect_)(const QString& source, QObject* parent) = nullptr;
    bool (*canPlay_)(QObject* effect) = nullptr;
    std::map<Sound, int> played_;
    // The loaded sound effects (QSoundEffect objects of the back end), by sound.
    std::map<Sound, QObject*> effects_;
};

}  // namespace panlink
