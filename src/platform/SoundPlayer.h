#pragma once

#include <QString>

namespace memvane {

// Plays a sound of the desktop's sound theme (freedesktop sound naming, such
// as "alarm-clock-elapsed") on the program's own, for a notification server
// that plays none. play() returns at once: the sound is played, or fails,
// elsewhere. The tests put a stand-in in its place.
class SoundPlayer {
public:
    SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    virtual ~SoundPlayer() = default;

    // `name` is the sound's name in the theme; `description` says what it
    // stands for, for those who cannot hear it (a reminder that fell due).
    virtual void play(const QString& name, const QString& description) = 0;
};

}  // namespace memvane
