#pragma once

#include <QObject>
#include <map>

#include "core/host.h"

namespace panlink {

// Plays the program's sounds ("DING", "RING", "TUDUDU", "WOP", "TRTR"), short WAVE resources, without
// waiting. The audio back end, a module beside the program, loads at the first sound, not with the program;
// without it or without an audio device nothing is heard and nothing fails.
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

    // The resource of a sound, e.g. ":/sounds/ding.wav".
    static QString resourceOf(Sound sound);

private:
    bool muted_ = false;
    std::map<Sound, int> played_;
    // The loaded sound effects (QSoundEffect objects of the back end), by sound.
    std::map<Sound, QObject*> effects_;
};

}  // namespace panlink
