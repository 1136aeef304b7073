#pragma once

#include <QString>
#include <QStringList>

namespace memvane {

// The user's switch for the reminder sound, in the user's own configuration
// (never in the reminder file): section [Sound], key enabled, in
// $XDG_CONFIG_HOME/memvane/memvane.conf (by default
// ~/.config/memvane/memvane.conf), as QSettings("memvane", "memvane") reads
// it. The file is written by hand, so the section and the key are found in
// any case, and the switch takes the usual spellings of yes and no in any
// case: false, no, off or 0 turn the sound off; true, yes, on or 1 leave it
// on. The sound is on unless the switch says off; a missing or unreadable
// file leaves it on. Read anew each time, so a change counts from the next
// due reminder on, without a restart.
class SoundSetting final {
public:
    // The file of the user's configuration.
    SoundSetting();
    // Another file, for the tests.
    explicit SoundSetting(QString file);

    // Says on standard error what it does not understand in the sound's
    // section (a value, another key), each thing once for this setting: a
    // switch that does nothing must not pass unnoticed, nor be said at
    // every due reminder.
    bool enabled() const;
    const QString& file() const { return file_; }

    // The user's configuration file.
    static QString userFile();

private:
    void sayOnce(const QString& message) const;

    QString file_;
    // What enabled() has said, so that it says each thing once.
    mutable QStringList said_;
};

}  // namespace memvane
