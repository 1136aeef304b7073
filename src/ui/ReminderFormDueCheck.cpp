#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "check/DueCheck.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/EIniFileException.h"
#include "store/ReminderIni.h"
#include "ui/PendingRemindersForm.h"
#include "ui/ReminderForm.h"
#include "ui/ReminderNotifications.h"

namespace memvane {

namespace {

// The interval from the end of one completed run to the next run.
constexpr int kRegularCheckInterval = 30000;

// Made at each use: the language may be installed after the first check.
QString pendingHintText() {
    return TReminderForm::tr("Memvane - Pending Reminders");
}

}  // namespace

// The due check: reads section "Reminders" once, finds the first due entry
// in file order, raises the tray alert for it (and a notification for each
// due entry) and re-arms the timer; the pending lines go to the pending
// reminders window while it is hidden. A conversion error stops the run
// with the timer left off, so a broken entry is reported once rather than
// every 30 seconds, until a command re-arms the timer.
//
// A reminder file that is there but cannot be read (no permission, too
// large, not well-formed) is reported once too, and again only after a
// good read; the runs go on, and until the file can be read again the icon,
// its hint, the notifications and the pending list keep what the last good
// read showed: an empty reading says nothing about the reminders.
//
// The timer is off during the scan; the scan's result is then applied in
// this order:
//   1. currentReminderKey, when set, goes to CurrentReminderKey;
//   2. dueFound: the icons cycle through the alert set;
//   3. unless the scan failed: the timer runs again every 30000 ms (the
//      next run in 1000 ms when quick checks were asked for during this
//      one's count), and the hint says "Memvane - Pending Reminders" when
//      dueFound (else it is the idle hint);
//   4. always: a hidden pending window receives pendingLines (an open one
//      too once it found a row's reminder gone);
//   5. a failure is rethrown so that the error box shows it.
void TReminderForm::Timer1Timer() {
    Timer1->setEnabled(false);
    // Requests that came while this run's quick count went on: this run
    // reads what they filed, and one more a second from now sees due what
    // they filed for the second they were made in.
    const int nextInterval =
        std::exchange(quickCheckAgain_, false) ? kQuickCheckInterval : kRegularCheckInterval;

    // The hint is set once, at the end of the run: the idle text unless the
    // run completed and found a due entry. Setting the idle text first and
    // the pending one after would send the tray host both, at every run.
    bool pendingHint = false;
    PendingLines pendingLines;
    std::exception_ptr failure;
    DueScanResult result;
    try {
        result = dueCheck_.run(book_->file(), clock_);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure && result.fileUnread()) {
        keepLastKnownReminders(nextInterval);
        return;
    }
    if (!failure && !result.failed()) {
        // Before the scan's result is applied: that result may name another
        // due reminder, whose alert then stands. A scan that failed on a
        // broken line leaves the window as it is, with the error to tell.
        letGoOfVanishedShownReminder(result.reminders);
    }
    try {
        if (failure) {
            std::rethrow_exception(failure);
        }
        pendingLines = std::move(result.pendingLines);
        if (result.currentReminderKey) {
            CurrentReminderKey = std::move(*result.currentReminderKey);
        }
        if (result.dueFound) {
            CoolTrayIcon1->setIconList(&ImageList2);
            CoolTrayIcon1->setCycleIcons(true);
        }
        if (result.failed()) {
            failure = result.failure;
        } else {
            pendingHint = result.dueFound;
            // Beside the icon: the desktop's own notification, once per
            // reminder while it stays due.
            notifications_->withdrawVanished(result.reminders);
            if (result.dueFound) {
                // Each due reminder gets its own notification, and those
                // new to this run one sound together; the icon and the
                // window follow the first.
                std::vector<DueEntry> due;
                due.reserve(result.laterDue.size() + 1);
                due.push_back(
                    {CurrentReminderKey, std::move(result.dueValue), std::move(result.dueRepeat)});
                std::move(result.laterDue.begin(), result.laterDue.end(), std::back_inserter(due));
                notifications_->announce(due);
            }
            Timer1->setInterval(nextInterval);
            Timer1->setEnabled(true);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    CoolTrayIcon1->setHint(pendingHint ? pendingHintText() : idleHint());

    // Also after a failure: a hidden window gets the lines gathered so far.
    // An open window keeps what the user is looking at, unless it no longer
    // matches the file.
    if (pendingRemindersForm_ != nullptr && pendingRemindersForm_->wantsLines()) {
        pendingRemindersForm_->setLines(std::move(pendingLines));
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void TReminderForm::keepLastKnownReminders(int nextInterval) {
    Timer1->setInterval(nextInterval);
    Timer1->setEnabled(true);
    const std::string& news = dueCheck_.readFailureNews();
    if (!news.empty()) {
        // Also for a program started without a display to show the box on.
        std::fprintf(stderr, "memvane: %s\n", news.c_str());
        throw EIniFileException(news);
    }
}

}  // namespace memvane
