#include "platform/SoundSetting.h"

#include <QCoreApplication>
#include <QSettings>
#include <QVariant>
#include <cstdio>
#include <optional>
#include <utility>

namespace memvane {

namespace {

// The switch's value as a person writes yes or no; none when it is neither.
std::optional<bool> switchValue(const QVariant& value) {
    // "off, please" reads as a list of two: no spelling of ours.
    if (value.typeId() == QMetaType::QStringList) {
        return std::nullopt;
    }
    const QString word = value.toString().trimmed().toLower();
    for (const char* on : {"true", "yes", "on", "1"}) {
        if (word == QLatin1String(on)) {
            return true;
        }
    }
    for (const char* off : {"false", "no", "off", "0"}) {
        if (word == QLatin1String(off)) {
            return false;
        }
    }
    return std::nullopt;
}

QString shownValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", "));
    }
    return value.toString();
}

}  // namespace

SoundSetting::SoundSetting() : SoundSetting(userFile()) {}

SoundSetting::SoundSetting(QString file) : file_(std::move(file)) {}

QString SoundSetting::userFile() {
    // On Linux QSettings("memvane", "memvane") is this INI file under
    // $XDG_CONFIG_HOME (Qt's GenericConfigLocation): memvane/memvane.conf.
    return QSettings(QStringLiteral("memvane"), QStringLiteral("memvane")).fileName();
}

bool SoundSetting::enabled() const {
    QSettings settings(file_, QSettings::IniFormat);
    bool enabled = true;
    // QSettings tells sections and keys apart by case; a person does not.
    for (const QString& section : settings.childGroups()) {
        if (section.compare(QLatin1String("Sound"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        settings.beginGroup(section);
        for (const QString& key : settings.childKeys()) {
            if (key.compare(QLatin1String("enabled"), Qt::CaseInsensitive) != 0) {
                sayOnce(QCoreApplication::translate(
                            "memvane::SoundSetting",
                            "%1: [%2] %3 is not understood; the reminder sound is turned off "
                            "with enabled=false")
                            .arg(file_, section, key));
                continue;
            }
            const QVariant value = settings.value(key);
            const std::optional<bool> on = switchValue(value);
            if (!on) {
                sayOnce(QCoreApplication::translate(
                            "memvane::SoundSetting",
                            "%1: [%2] %3=%4 is not understood; write false, no, off or 0 to "
                            "turn the reminder sound off, true, yes, on or 1 to keep it on")
                            .arg(file_, section, key, shownValue(value)));
                continue;
            }
            // Should two spellings disagree, the one that says off was
            // surely written to turn the sound off.
            enabled = enabled && *on;
        }
        settings.endGroup();
    }
    return enabled;
}

void SoundSetting::sayOnce(const QString& message) const {
    if (said_.contains(message)) {
        return;
    }
    said_.append(message);
    std::fprintf(stderr, "memvane: %s\n", qUtf8Printable(message));
}

}  // namespace memvane
