#pragma once

#include <QString>
#include <vector>

#include "platform/SoundPlayer.h"

namespace memvane::testing {

// A sound player that plays nothing and records what it was asked to play,
// in place of libcanberra: no sound card is needed.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    struct Played {
        QString name;
        QString description;
    };

    // What was played; the vector outlives the player, which its notifier
    // owns.
    explicit RecordingSoundPlayer(std::vector<Played>& played) : played_(played) {}

    void play(const QString& name, const QString& description) override {
        played_.push_back({name, description});
    }

private:
    std::vector<Played>& played_;
};

}  // namespace memvane::testing
