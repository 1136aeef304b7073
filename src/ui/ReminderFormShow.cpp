#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QString>
#include <QWindowStateChangeEvent>
#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/BringToFront.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/DateFormat.h"
#include "store/ReminderBook.h"
#include "store/ReminderKey.h"
#include "store/TextCodec.h"
#include "ui/DateTimePicker.h"
#include "ui/MemoText.h"
#include "ui/ReminderForm.h"
#include "ui/ReminderText.h"

namespace memvane {

namespace {

QString qStringOfUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void TReminderForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the program's own showing runs the show logic, not the window
    // system mapping the window again. It runs inside the show event,
    // before the window appears; an error leaves through the application's
    // event handling, which reports it, and the window appears all the same.
    if (!event->spontaneous()) {
        // Typing goes into the text whatever control had the focus when
        // the window was hidden (a button pressed with the mouse keeps it,
        // and a space would press it again).
        MessageMemo->setFocus(Qt::ActiveWindowFocusReason);
        if (!showingFiledReminder_) {
            FormShow();
        }
    }
}

void TReminderForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Coming back from being minimised is a showing too, by "&Open", a
    // second start or the window manager: typing goes into the text, as
    // after every other showing.
    if (event->type() == QEvent::WindowStateChange && MessageMemo != nullptr) {
        const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
        if (change->oldState().testFlag(Qt::WindowMinimized) && !isMinimized()) {
            MessageMemo->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
}

void TReminderForm::setPickersToNow() {
    pickerMoment_ = clock_.now();
    if (DatePicker != nullptr) {
        DatePicker->setValue(pickerMoment_);
        TimePicker->setValue(pickerMoment_);
    }
}

void TReminderForm::enterEntryMode() {
    AddReminderButton->setEnabled(true);
    DismissReminderButton->setEnabled(false);
    RemindLaterButton->setEnabled(false);
}

void TReminderForm::enterReminderMode() {
    AddReminderButton->setEnabled(false);
    DismissReminderButton->setEnabled(true);
    RemindLaterButton->setEnabled(true);
}

void TReminderForm::FormShow() {
    // Only after a due check has named a reminder is there one to look for;
    // otherwise the window comes back as it was left.
    if (CurrentReminderKey.empty()) {
        return;
    }
    ensureControls();
    CoolTrayIcon1->setIconIndex(0);
    CoolTrayIcon1->setCycleIcons(false);
    setPickersToNow();

    // The first due reminder in file order is the one shown, unless a click
    // on a notification asked for another one that is due.
    const std::optional<DueReminder> shown =
        book_->dueReminder(presentMomentKey(clock_), requestedReminderKey_);
    requestedReminderKey_.clear();
    if (shown) {
        CurrentReminderKey = shown->key;
        showReminderDate(parseKey(shown->line, locale_));
        showReminderText(memoTextOfStored(shown->storedText), shown->key, shown->storedText,
                         shown->repeat);
    }
    // Not reached when the scan failed: a timer that a failed due check left
    // stopped stays stopped.
    Timer1->setEnabled(true);
}

void TReminderForm::showReminderDate(DateTime date) {
    setWindowTitle(
        qStringOfUtf8(storedTextToUtf8(formatDateTime(kCaptionDateFormat, date, locale_))));
    DatePicker->setValue(date);
    TimePicker->setValue(date);
}

void TReminderForm::showReminderText(const QString& text, const std::string& key,
                                     const std::string& storedText,
                                     const std::optional<RepeatEntry>& repeat) {
    // The text as one line of its own: it ends with a line break.
    setMemoText(*MessageMemo, text + QLatin1Char('\n'));
    shownMemoText_ = memoTextOf(*MessageMemo);
    enterReminderMode();
    shownReminderKey_ = key;
    shownStoredText_ = storedText;
    shownRepeat_ = repeat;
    // The repeat chosen for a text typed went with that text.
    entryRepeat_.reset();
    showRepeat();
}

ReminderOpening TReminderForm::openFiledReminder(const std::string& key) {
    if (!book_->filedReminder(key)) {
        return ReminderOpening::NotFiled;
    }
    ensureControls();
    if (holdsUnfiledText()) {
        if (key == shownReminderKey_) {
            // The window shows that reminder already, with the user's
            // changes: they stay.
            const QScopedValueRollback showingFiled(showingFiledReminder_, true);
            bringToFront(this);
            return ReminderOpening::Opened;
        }
        Application* application = Application::instance();
        const QString question =
            tr("Discard the text typed in the reminder window and open the reminder of %1?")
                .arg(listDateOfKey(key, locale_));
        if (application == nullptr || !application->mayDiscard(question, this)) {
            return ReminderOpening::Declined;
        }
    }
    // Read again after the question, which may have stood open for long.
    const std::optional<DueReminder> filed = book_->filedReminder(key);
    if (!filed) {
        return ReminderOpening::NotFiled;
    }
    // Both read before anything changes: a reminder that cannot be shown
    // leaves the window, and the reminder its commands act on, as they were.
    const DateTime date = parseKey(filed->line, locale_);
    const QString text = memoTextOfStored(filed->storedText);
    showReminderDate(date);
    showReminderText(text, filed->key, filed->storedText, filed->repeat);
    // The alert, CurrentReminderKey and the due check stay as they are: a
    // reminder due meanwhile raises the alert, and this one stays here.
    const QScopedValueRollback showingFiled(showingFiledReminder_, true);
    bringToFront(this);
    MessageMemo->setFocus(Qt::ActiveWindowFocusReason);
    return ReminderOpening::Opened;
}

void TReminderForm::openNotifiedReminder(const std::string& key) {
    // The show logic shows this reminder if it is still due, else the first
    // due one, as "&Open" does. A window open on a reminder keeps it, since
    // the user may be changing it, and only comes back to the front.
    requestedReminderKey_ = key;
    if (CurrentReminderKey.empty()) {
        // The due check named it before the window went back to idle.
        CurrentReminderKey = key;
    }
    if (!isVisible()) {
        Open1Click();
    } else {
        if (shownReminderKey_.empty() && !holdsUnfiledText()) {
            // Open for a new reminder, perhaps minimised: showing again
            // would not run the show logic. A text being typed there stays.
            try {
                FormShow();
            } catch (...) {
                requestedReminderKey_.clear();
                throw;
            }
            MessageMemo->setFocus(Qt::ActiveWindowFocusReason);
        }
        bringToFront(this);
    }
    requestedReminderKey_.clear();
}

}  // namespace memvane
