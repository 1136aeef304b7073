#include <QContextMenuEvent>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QString>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>

#include "store/DateFormat.h"
#include "store/ReminderBook.h"
#include "store/ReminderKey.h"
#include "store/TextCodec.h"
#include "ui/DateTimePicker.h"
#include "ui/MemoEdit.h"
#include "ui/ReminderForm.h"
#include "ui/ReminderNotifications.h"
#include "ui/ReminderText.h"
#include "ui/RepeatMenu.h"
#include "ui/RepeatTexts.h"
#include "ui/ReportedCommand.h"
#include "ui/VanishedReminderError.h"

namespace memvane {

// A reminder repeats by the rule that section "Repeat" holds under its key.
// The window changes no control's size, place or caption for it: the
// "Repeat" menu is reached by the right mouse button or Ctrl+R, and the
// hints of the memo and of Delete Reminder tell how the reminder repeats.

void TReminderForm::createRepeatControls() {
    repeatMenu_ = new RepeatMenu(this);
    windowMenu_ = new QMenu(this);
    windowMenu_->setObjectName(QStringLiteral("WindowMenu"));
    windowMenu_->addMenu(repeatMenu_);
    static_cast<MemoEdit*>(MessageMemo)->addContextSubmenu(repeatMenu_);
    connect(repeatMenu_, &RepeatMenu::ruleChosen, this,
            [this](const std::optional<RepeatRule>& rule) {
                runReported(this, [&] { RepeatMenuChoose(rule); });
            });
    // However it is reached (the window's menu, the memo's, Ctrl+R), the
    // menu tells what "Every month" does from the day the series would
    // start on: the pickers' while a new reminder is typed, else the shown
    // occurrence's scheduled time, as setRepeatOf() files it.
    connect(repeatMenu_, &QMenu::aboutToShow, this, [this] {
        std::string start;
        if (!shownReminderKey_.empty()) {
            start = shownRepeat_ ? shownRepeat_->occurrenceKey : shownReminderKey_;
        } else {
            try {
                start = pickerKey(DatePicker->value(), TimePicker->value());
            } catch (const std::exception&) {
                // A date the key cannot hold: "Add Reminder" will say so.
            }
        }
        repeatMenu_->showStartKey(start);
    });

    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    shortcut->setObjectName(QStringLiteral("RepeatShortcut"));
    connect(shortcut, &QShortcut::activated, this, &TReminderForm::popUpRepeatMenu);

    for (QPushButton* button : {DismissReminderButton, RemindLaterButton, AddReminderButton}) {
        button->installEventFilter(this);
    }
    showRepeat();
}

std::optional<RepeatRule> TReminderForm::repeatRule() const {
    if (shownReminderKey_.empty()) {
        return entryRepeat_;
    }
    if (shownRepeat_) {
        return shownRepeat_->rule;
    }
    return std::nullopt;
}

void TReminderForm::RepeatMenuChoose(const std::optional<RepeatRule>& rule) {
    if (shownReminderKey_.empty()) {
        entryRepeat_ = rule;
        showRepeat();
        return;
    }
    if (!setRepeatOf(shownReminderKey_, rule)) {
        // The re-check lets go of it, as of any reminder that another writer
        // deleted or moved.
        throw VanishedReminderError(listDateOfKey(shownReminderKey_, locale_));
    }
}

bool TReminderForm::setRepeatOf(const std::string& key, const std::optional<RepeatRule>& rule) {
    const bool filed = book_->setRepeat(key, rule);
    // Either way the file differs from what the window, the icon and the
    // pending list last saw.
    requestQuickCheck();
    if (!filed) {
        return false;
    }
    // Its notification tells how it repeats: the re-check announces it
    // anew, silently, as the same due reminder.
    notifications_->renew(key);
    if (key == shownReminderKey_) {
        shownRepeat_ = book_->repeatOf(key);
        showRepeat();
    }
    return true;
}

void TReminderForm::popUpRepeatMenu() {
    const QPoint cursor = MessageMemo->cursorRect().bottomLeft();
    repeatMenu_->popup(MessageMemo->viewport()->mapToGlobal(cursor));
}

void TReminderForm::contextMenuEvent(QContextMenuEvent* event) {
    if (windowMenu_ == nullptr) {
        QWidget::contextMenuEvent(event);
        return;
    }
    windowMenu_->popup(event->globalPos());
    event->accept();
}

void TReminderForm::showRepeat() {
    if (repeatMenu_ == nullptr) {
        return;
    }
    const std::optional<RepeatRule> rule = repeatRule();
    repeatMenu_->showRule(rule);
    MessageMemo->setToolTip(rule ? repeatHint(rule->description()) : QString());
    DismissReminderButton->setToolTip(dismissHint());
}

QString TReminderForm::dismissHint() const {
    const auto lastOfSeries = [] { return tr("Deletes this reminder, the last of its series"); };
    if (shownReminderKey_.empty()) {
        return {};
    }
    if (!shownRepeat_) {
        return tr("Deletes this reminder");
    }
    // Within the search's budget: the window waits for it.
    const SeriesSearch next = shownRepeat_->nextOccurrence(presentMomentKey(clock_));
    if (next.fault) {
        tellRuleFault(*next.fault);
    }
    if (!next.key) {
        // Delete Reminder ends a series it cannot follow, as one that ended.
        return lastOfSeries();
    }
    try {
        return tr("Deletes this occurrence; the next comes on %1")
            .arg(listDateOfKey(*next.key, locale_));
    } catch (const std::exception&) {
        // A date the key format cannot hold (past the year 9999): the
        // series has no next occurrence that could be filed.
        return lastOfSeries();
    }
}

void TReminderForm::tellRuleFault(RuleFault fault) const {
    const std::string& rule = shownRepeat_->rule.text();
    if (!toldRuleFaults_.insert(shownReminderKey_ + ' ' + rule).second) {
        return;
    }
    const QString why =
        fault == RuleFault::WeekNumbers
            ? tr("week numbers (BYWEEKNO) would give wrong dates")
            : tr("its next occurrence is not found within %1 ms (it may never come)")
                  .arg(RepeatRule::kSearchBudget.count());
    const QString message =
        tr("the reminder of %1 repeats by %2, which Memvane cannot follow: %3. Delete Reminder "
           "ends its series.")
            .arg(listDateOfKey(shownReminderKey_, locale_), QString::fromStdString(rule), why);
    std::fprintf(stderr, "memvane: %s\n", message.toLocal8Bit().constData());
}

bool TReminderForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DismissReminderButton && event->type() == QEvent::ToolTip) {
        DismissReminderButton->setToolTip(dismissHint());
    }
    // A disabled button takes a right-click and does nothing with it; the
    // window's menu comes all the same, as beside an enabled one.
    if (event->type() == QEvent::ContextMenu && watched->isWidgetType() &&
        !static_cast<QWidget*>(watched)->isEnabled()) {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace memvane
