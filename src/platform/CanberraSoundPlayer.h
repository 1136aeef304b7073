#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/SoundPlayer.h"

namespace memvane {

// Plays theme sounds with libcanberra. libcanberra may wait on the sound
// server (opening a context connects to PulseAudio, which may hang), so
// every call into it is made on a thread of the player's own: play() only
// puts the sound in line and wakes that thread, which is started at the
// first sound and otherwise sleeps; its libcanberra context is closed two
// seconds after the last sound. A sound that cannot be played is said once
// on standard error, in plain words of the user's language; the messages
// that libasound prints on its own are kept off it (AlsaMessages).
class CanberraSoundPlayer final : public SoundPlayer {
public:
    // Whether a sound was played, and why not; called on the player's
    // thread when it is done with a sound (played to its end or failed).
    using Done = std::function<void(bool played, const QString& why)>;

    // `driver` and `device` choose libcanberra's output (the tests use ALSA's
    // "null" device); empty, libcanberra's own choice (CANBERRA_DRIVER,
    // PulseAudio, then ALSA).
    explicit CanberraSoundPlayer(const QString& driver = {}, const QString& device = {},
                                 Done done = {});
    // Waits a second at most for a sound under way (a hung sound server
    // must not keep the program from ending), then leaves it to the thread.
    ~CanberraSoundPlayer() override;

    void play(const QString& name, const QString& description) override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace memvane
