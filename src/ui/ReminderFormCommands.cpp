#include <QPlainTextEdit>
#include <optional>
#include <string>

#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/FileReadResult.h"
#include "store/IniSection.h"
#include "store/ReminderBook.h"
#include "store/ReminderIni.h"
#include "store/ReminderKey.h"
#include "ui/ChangedReminderError.h"
#include "ui/DateTimePicker.h"
#include "ui/MemoText.h"
#include "ui/ReminderForm.h"
#include "ui/ReminderNotifications.h"
#include "ui/ReminderText.h"
#include "ui/VanishedReminderError.h"

namespace memvane {

namespace {

constexpr double kTenMinutesInSeconds = 10 * 60;

}  // namespace

// Each command is one change through the reminder book, which chooses the
// free second and reads what the change depends on under the file's lock;
// then the window shows what became of it. A command on the shown reminder
// acts only while the file holds it as it was shown: the user decided on
// what the window showed, not on what another writer made of it since.
// When it fails, the window keeps the reminder and the text typed, and the
// error says what failed and why.

void TReminderForm::AddReminderButtonClick() {
    ensureControls();
    const std::string wantedKey = pickerKey(DatePicker->value(), TimePicker->value());
    const std::string storedText = storedTextOfMemo(memoTextOf(*MessageMemo));
    const std::string key = entryRepeat_ ? book_->add(wantedKey, storedText, *entryRepeat_)
                                         : book_->add(wantedKey, storedText);
    // A notification left from an earlier reminder of that second.
    notifications_->withdraw(key);
    hideAfterFiling();
}

void TReminderForm::DismissReminderButtonClick() {
    ensureControls();
    try {
        book_->dismiss(shownReminder(), presentMomentKey(clock_));
    } catch (const ReminderChangedError&) {
        followChangedShownReminder();
    }
    notifications_->withdraw(shownReminderKey_);
    hideAfterFiling();
    returnToIdle();
}

void TReminderForm::RemindLaterButtonClick() {
    ensureControls();
    // If writing fails, the file still holds the shown reminder, and the
    // window keeps it with the text typed.
    std::string key;
    try {
        key = book_->refile(shownReminder(), pickerKey(DatePicker->value(), TimePicker->value()),
                            storedTextOfMemo(memoTextOf(*MessageMemo)));
    } catch (const ReminderChangedError&) {
        followChangedShownReminder();
    }
    notifications_->withdraw(shownReminderKey_);
    notifications_->withdraw(key);
    hideAfterFiling();
    returnToIdle();
}

void TReminderForm::remindInTenMinutes(const std::string& key) {
    // Remind Me Later's filing ten minutes on, with the text the file holds;
    // or, while the window shows this reminder with its text changed, with
    // the text typed, as "Remind Me Later" would file it.
    const std::string wantedKey = makeKey(clock_.now().addSeconds(kTenMinutesInSeconds));
    std::optional<std::string> filed;
    if (isVisible() && shownReminderKey_ == key && memoTextOf(*MessageMemo) != shownMemoText_) {
        try {
            filed = book_->refile(shownReminder(), wantedKey,
                                  storedTextOfMemo(memoTextOf(*MessageMemo)));
        } catch (const ReminderChangedError&) {
            notifications_->withdraw(key);
            followChangedShownReminder();
        }
    } else {
        filed = book_->move(key, wantedKey);
    }
    notifications_->withdraw(key);
    if (!filed) {
        // Dealt with elsewhere meanwhile.
        return;
    }
    notifications_->withdraw(*filed);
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
    stopAlert();
}

void TReminderForm::hideAfterFiling() {
    hide();
    CoolTrayIcon1->setHint(idleHint());
    setMemoText(*MessageMemo, {});
    // The next text typed starts as not repeating.
    entryRepeat_.reset();
    showRepeat();
}

void TReminderForm::returnToIdle() {
    forgetShownReminder();
    requestQuickCheck();
}

void TReminderForm::forgetShownReminder() {
    enterEntryMode();
    shownReminderKey_.clear();
    shownRepeat_.reset();
    showRepeat();
    clearAlert();
}

void TReminderForm::stopAlert() {
    requestQuickCheck();
    clearAlert();
}

void TReminderForm::clearAlert() {
    CurrentReminderKey.clear();
    CoolTrayIcon1->setCycleIcons(false);
    CoolTrayIcon1->setIconList(&ImageList1);
}

// Another writer deleted or moved the shown reminder: `memvane --delete` or
// `--move`, which ask for a check at once, another program, a hand edit.
// Keeping it in reminder mode would let Delete Reminder and Remind Me Later
// act on a key the file no longer holds.
void TReminderForm::letGoOfVanishedShownReminder(const IniSection& reminders) {
    if (shownReminderKey_.empty() || reminders.contains(shownReminderKey_)) {
        return;
    }
    notifications_->withdraw(shownReminderKey_);
    // As hideAfterFiling, but the hint is left to the due check, which sets
    // it once at the end of its run.
    hide();
    setMemoText(*MessageMemo, {});
    // No quick re-check: this is the check, and it arms the timer itself.
    forgetShownReminder();
}

bool TReminderForm::holdsUnfiledText() const {
    if (MessageMemo == nullptr) {
        return false;
    }
    const QString typed = memoTextOf(*MessageMemo);
    if (!shownReminderKey_.empty()) {
        return typed != shownMemoText_;
    }
    // Blanks alone would be filed as an empty text: nothing to keep.
    return !typed.trimmed().isEmpty();
}

void TReminderForm::followChangedShownReminder() {
    const QString listDate = listDateOfKey(shownReminderKey_, locale_);
    const bool edited = holdsUnfiledText();
    const QString typed = memoTextOf(*MessageMemo);
    // The file is read again: the due check has not seen the change yet.
    const std::optional<DueReminder> now = book_->filedReminder(shownReminderKey_);
    requestQuickCheck();
    if (now) {
        // The same key with another text: shown as it stands, the user to
        // decide again. The date stays, since it is the key's.
        showReminderText(memoTextOfStored(now->storedText), now->key, now->storedText, now->repeat);
        if (edited) {
            setMemoText(*MessageMemo, typed);
        }
        throw ChangedReminderError(listDate);
    }
    notifications_->withdraw(shownReminderKey_);
    if (edited) {
        // The text typed stays, in entry mode, for Add Reminder to file.
        forgetShownReminder();
    } else {
        // As the due check lets go of a reminder that another writer
        // deleted or moved.
        hide();
        CoolTrayIcon1->setHint(idleHint());
        setMemoText(*MessageMemo, {});
        forgetShownReminder();
    }
    throw VanishedReminderError(listDate);
}

void TReminderForm::requestQuickCheck() {
    // A quick check already counting keeps its count: restarted at each
    // request, a stream of them (a script filing one reminder after
    // another) would hold every check off. A reminder filed meanwhile for
    // the present second falls due only after that check, so the run asks
    // for one more (Timer1Timer).
    if (Timer1->isCounting() && Timer1->interval() == kQuickCheckInterval) {
        quickCheckAgain_ = true;
        return;
    }
    Timer1->setEnabled(false);
    Timer1->setInterval(kQuickCheckInterval);
    Timer1->setEnabled(true);
}

}  // namespace memvane
