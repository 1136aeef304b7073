#include "platform/SoundSetting.h"

#include <QSettings>
#include <utility>

namespace memvane {

SoundSetting::SoundSetting() : SoundSetting(userFile()) {}

SoundSetting::SoundSetting(QString file) : file_(std::move(file)) {}

QString SoundSetting::userFile() {
    // On Linux QSettings("memvane", "memvane") is this INI file under
    // $XDG_CONFIG_HOME (Qt's GenericConfigLocation): memvane/memvane.conf.
    return QSettings(QStringLiteral("memvane"), QStringLiteral("memvane")).fileName();
}

bool SoundSetting::enabled() const {
    const QSettings settings(file_, QSettings::IniFormat);
    return settings.value(QStringLiteral("Sound/enabled"), true).toBool();
}

}  // namespace memvane
