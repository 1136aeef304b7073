#include "ui/ReminderNotifications.h"

#include <QImage>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "MemvaneIdentity.h"
#include "platform/DesktopNotification.h"
#include "platform/DesktopNotifier.h"
#include "store/DateFormat.h"
#include "store/IniSection.h"
#include "store/ReminderBook.h"
#include "store/ReminderKey.h"
#include "store/TextCodec.h"
#include "ui/ReminderText.h"
#include "ui/RepeatTexts.h"
#include "ui/TrayPictureData.h"

namespace memvane {

namespace {

const QString& remindLaterAction() {
    static const QString kKey = QStringLiteral("remind-in-10-minutes");
    return kKey;
}

// The bell at the largest size compiled in, for servers that cannot find
// the installed icon.
QImage bellPicture() {
    const TrayPictureSize& largest = kIdleTrayPicture.back();
    return QImage(reinterpret_cast<const uchar*>(largest.pixels), largest.size, largest.size,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

QString qStringOfUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ReminderNotifications::ReminderNotifications(LocaleValues locale, QObject* parent)
    : QObject(parent), locale_(std::move(locale)) {}

ReminderNotifications::~ReminderNotifications() = default;

void ReminderNotifications::setNotifier(std::unique_ptr<DesktopNotifier> notifier) {
    notifier_ = std::move(notifier);
    if (notifier_ == nullptr) {
        return;
    }
    connect(notifier_.get(), &DesktopNotifier::actionInvoked, this,
            &ReminderNotifications::onActionInvoked);
    connect(notifier_.get(), &DesktopNotifier::notificationClosed, this,
            [this](DesktopNotifier::NotificationId id) { notified_.closed(id); });
    connect(notifier_.get(), &DesktopNotifier::serverChanged, this,
            &ReminderNotifications::onServerChanged);
}

void ReminderNotifications::setSoundSetting(SoundSetting setting) {
    soundSetting_ = std::move(setting);
}

const QString& ReminderNotifications::soundName() {
    // The freedesktop sound naming's event for an alarm that went off.
    static const QString kName = QStringLiteral("alarm-clock-elapsed");
    return kName;
}

void ReminderNotifications::announce(const std::vector<DueEntry>& due) {
    // One sound however many are new: the first new one carries it.
    bool soundGiven = false;
    for (const DueEntry& entry : due) {
        soundGiven = announceOne(entry, !soundGiven) || soundGiven;
    }
}

void ReminderNotifications::announce(const std::string& key, const std::string& storedText,
                                     const std::string& repeat) {
    announce(std::vector<DueEntry>{{key, storedText, repeat}});
}

bool ReminderNotifications::announceOne(const DueEntry& due, bool soundFree) {
    const std::string& key = due.key;
    if (notifier_ == nullptr || !notified_.needsNotification(key)) {
        return false;
    }
    DesktopNotification notification;
    try {
        // The summary is the date the reminder window's caption shows.
        const DateTime when = parseKey(key, locale_);
        notification.summary =
            qStringOfUtf8(storedTextToUtf8(formatDateTime(kCaptionDateFormat, when, locale_)));
        notification.body = memoTextOfStored(due.storedText).trimmed();
        if (!due.repeat.empty()) {
            notification.body += QLatin1Char('\n') + repeatLine(due.repeat);
        }
    } catch (const std::exception&) {
        // The due check that found it reports its errors; the icon alerts.
        return false;
    }
    notification.appName = QString::fromUtf8(kProgramName);
    notification.iconName = QString::fromUtf8(kApplicationId);
    notification.picture = bellPicture();
    notification.desktopEntry = QString::fromUtf8(kApplicationId);
    // The notification categories name no reminders; a vendor category
    // tells servers that sort by category what this is.
    notification.category = QStringLiteral("x-memvane.reminder");
    notification.actions = {{QStringLiteral("default"), tr("Open")},
                            {remindLaterAction(), tr("Remind me in 10 minutes")}};
    // Once per due reminder, whatever becomes of its notification, and
    // once for all that a due check finds new; the switch is read then, so
    // that a change counts without a restart.
    const bool isNew = notified_.firstSound(key);
    if (isNew && soundFree) {
        if (!soundSetting_) {
            soundSetting_.emplace();
        }
        if (soundSetting_->enabled()) {
            notification.soundName = soundName();
        }
    }

    const NotifiedReminders::Ticket ticket = notified_.sending(key);
    notifier_->notify(notification, [this, ticket, generation = serverGeneration_](
                                        std::optional<std::uint32_t> id) {
        if (generation != serverGeneration_) {
            // Sent before the server changed: forgotten, and an id the
            // present server may use for another notification.
            return;
        }
        if (!id) {
            notified_.failed(ticket);
        } else if (!notified_.shown(ticket, *id)) {
            // Dealt with while the server was answering.
            notifier_->close(*id);
        }
    });
    return isNew;
}

void ReminderNotifications::withdraw(std::string_view key) {
    const std::optional<std::uint32_t> id = notified_.withdraw(key);
    if (id && notifier_ != nullptr) {
        notifier_->close(*id);
    }
}

void ReminderNotifications::renew(std::string_view key) {
    const std::optional<std::uint32_t> id = notified_.forgetNotification(key);
    if (id && notifier_ != nullptr) {
        notifier_->close(*id);
    }
}

void ReminderNotifications::withdrawVanished(const IniSection& reminders) {
    for (const std::string& key : notified_.keys()) {
        if (!reminders.contains(key)) {
            withdraw(key);
        }
    }
}

void ReminderNotifications::withdrawAll() {
    const std::vector<std::uint32_t> ids = notified_.forgetAll();
    if (notifier_ != nullptr && !ids.empty()) {
        notifier_->closeBeforeExit(ids);
    }
}

void ReminderNotifications::onServerChanged(bool serving) {
    // Whatever the old server showed went with it, and its ids are void.
    notified_.forgetAll();
    ++serverGeneration_;
    if (serving) {
        emit serverReady();
    }
}

void ReminderNotifications::onActionInvoked(std::uint32_t id, const QString& actionKey) {
    const std::optional<std::string> key = notified_.keyOf(id);
    if (!key) {
        return;
    }
    if (actionKey == QLatin1String("default")) {
        emit openRequested(*key);
    } else if (actionKey == remindLaterAction()) {
        emit remindLaterRequested(*key);
    }
}

}  // namespace memvane
