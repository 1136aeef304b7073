#include <QImage>
#include <QString>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/DesktopNotification.h"
#include "platform/DesktopNotifier.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/DateFormat.h"
#include "store/IniSection.h"
#include "store/ReminderKey.h"
#include "store/TextCodec.h"
#include "ui/ReminderForm.h"
#include "ui/ReminderText.h"
#include "ui/TrayPictureData.h"

namespace memvane {

namespace {

const QString& remindLaterAction() {
    static const QString kKey = QStringLiteral("remind-in-10-minutes");
    return kKey;
}

constexpr double kTenMinutesInSeconds = 10 * 60;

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

void TReminderForm::setNotifier(DesktopNotifier* notifier) {
    notifier_ = notifier;
    if (notifier_ == nullptr) {
        return;
    }
    connect(notifier_, &DesktopNotifier::actionInvoked, this, &TReminderForm::onNotificationAction);
    connect(notifier_, &DesktopNotifier::notificationClosed, this,
            [this](DesktopNotifier::NotificationId id) { notifiedReminders_.closed(id); });
}

// The text comes from the due check's own reading of the file: the
// notification says what the check found, and the file is read once a run.
void TReminderForm::notifyDueReminder(const std::string& key, const std::string& storedText) {
    if (notifier_ == nullptr || !notifiedReminders_.needsNotification(key)) {
        return;
    }
    DesktopNotification notification;
    try {
        // The summary is the date the reminder window's caption shows.
        const DateTime due = parseKey(key, locale_);
        notification.summary =
            qStringOfUtf8(storedTextToUtf8(formatDateTime(kCaptionDateFormat, due, locale_)));
        notification.body = memoTextOfStored(storedText).trimmed();
    } catch (const std::exception&) {
        // The due check that found it reports its errors; the icon alerts.
        return;
    }
    notification.appName = QStringLiteral("Memvane");
    notification.iconName = QStringLiteral("org.example.Memvane");
    notification.picture = bellPicture();
    notification.desktopEntry = QStringLiteral("org.example.Memvane");
    // The notification categories name no reminders; a vendor category
    // tells servers that sort by category what this is.
    notification.category = QStringLiteral("x-memvane.reminder");
    notification.actions = {{QStringLiteral("default"), QStringLiteral("Open")},
                            {remindLaterAction(), QStringLiteral("Remind me in 10 minutes")}};

    const NotifiedReminders::Ticket ticket = notifiedReminders_.sending(key);
    notifier_->notify(notification, [this, ticket](std::optional<std::uint32_t> id) {
        if (!id) {
            notifiedReminders_.failed(ticket);
        } else if (!notifiedReminders_.shown(ticket, *id)) {
            // Dealt with while the server was answering.
            notifier_->close(*id);
        }
    });
}

void TReminderForm::withdrawNotification(std::string_view key) {
    const std::optional<std::uint32_t> id = notifiedReminders_.withdraw(key);
    if (id && notifier_ != nullptr) {
        notifier_->close(*id);
    }
}

void TReminderForm::withdrawVanishedNotifications() {
    const std::vector<std::string> keys = notifiedReminders_.keys();
    if (keys.empty()) {
        return;
    }
    try {
        const IniSection section = reminderIni_->readSection(kRemindersSection);
        for (const std::string& key : keys) {
            if (!section.contains(key)) {
                withdrawNotification(key);
            }
        }
    } catch (const std::exception&) {
        // The file could not be read just now: the next check looks again.
    }
}

void TReminderForm::onNotificationAction(std::uint32_t id, const QString& actionKey) {
    const std::optional<std::string> key = notifiedReminders_.keyOf(id);
    if (!key) {
        return;
    }
    if (actionKey == QLatin1String("default")) {
        openNotifiedReminder(*key);
    } else if (actionKey == remindLaterAction()) {
        remindInTenMinutes(*key);
    }
}

void TReminderForm::openNotifiedReminder(const std::string& key) {
    // As "&Open": nothing while the window is open. Otherwise the show
    // logic shows this reminder if it is still due, else the first due one.
    if (isVisible()) {
        return;
    }
    requestedReminderKey_ = key;
    if (CurrentReminderKey.empty()) {
        // The due check named it before the window went back to idle.
        CurrentReminderKey = key;
    }
    Open1Click();
    requestedReminderKey_.clear();
}

void TReminderForm::remindInTenMinutes(const std::string& key) {
    const IniSection section = reminderIni_->readSection(kRemindersSection);
    if (!section.contains(key)) {
        withdrawNotification(key);
        return;
    }
    // Remind Me Later's filing: the moment's key, or a free second of its
    // minute, replacing the entry in one step; the stored text as it is.
    const DateTime later = clock_.now().addSeconds(kTenMinutesInSeconds);
    const std::string newKey = freeKey(makeKey(later), key);
    const std::string stored = reminderIni_->ReadEntry(kRemindersSection, key, {});
    reminderIni_->replaceEntry(kRemindersSection, key, newKey, stored);
    withdrawNotification(key);
    withdrawNotification(newKey);
    if (shownReminderKey_ == key) {
        // The window holds this reminder: as after "Remind Me Later".
        ensureControls();
        hideAfterFiling();
        returnToIdle();
        return;
    }
    // The window holds something else, which stays; the icon goes back to
    // idle and a quick re-check looks for other due reminders.
    CoolTrayIcon1->setHint(idleHint());
    Timer1->setInterval(kQuickCheckInterval);
    Timer1->setEnabled(true);
    CurrentReminderKey.clear();
    CoolTrayIcon1->setCycleIcons(false);
    CoolTrayIcon1->setIconList(&ImageList1);
}

}  // namespace memvane
