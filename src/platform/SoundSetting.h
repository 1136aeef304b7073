#pragma once

#include <QString>

namespace memvane {

// The user's switch for the reminder sound, in the user's own configuration
// (never in the reminder file): section [Sound], key enabled, in
// $XDG_CONFIG_HOME/memvane/memvane.conf (by default
// ~/.config/memvane/memvane.conf), as QSettings("memvane", "memvane") reads
// it. The sound is on unless the key says false (or 0); a missing or
// unreadable file leaves it on. Read anew each time, so a change counts
// from the next due reminder on, without a restart.
class SoundSetting final {
public:
    // The file of the user's configuration.
    SoundSetting();
    // Another file, for the tests.
    explicit SoundSetting(QString file);

    bool enabled() const;
    const QString& file() const { return file_; }

    // The user's configuration file.
    static QString userFile();

private:
    QString file_;
};

}  // namespace memvane
