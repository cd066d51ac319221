#pragma once

#include <QObject>
#include <map>

#include "core/host.h"

class QSoundEffect;

namespace panlink {

// Plays the program's sounds ("DING", "RING", "TUDUDU", "WOP", "TRTR"), short WAVE resources, without
// waiting. The audio back end starts at the first sound, not with the program; without an audio device (or a
// build without Qt Multimedia) nothing is heard and nothing fails.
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
#ifdef PANLINK_HAVE_MULTIMEDIA
    std::map<Sound, QSoundEffect*> effects_;
#endif
};

}  // namespace panlink
