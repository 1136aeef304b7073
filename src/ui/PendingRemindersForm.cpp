#include "ui/PendingRemindersForm.h"

#include <QCloseEvent>
#include <QFont>
#include <QMenu>
#include <QPoint>
#include <QVBoxLayout>
#include <utility>

#include "platform/Application.h"
#include "ui/PendingTable.h"
#include "ui/RepeatMenu.h"
#include "ui/ReportedCommand.h"
#include "ui/VanishedReminderError.h"

namespace memvane {

namespace {

// "MS Sans Serif" at 11 px; it is rarely installed outside Windows, and
// DejaVu Sans is there on nearly every Linux desktop.
QFont formFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

}  // namespace

TPendingRemindersForm::TPendingRemindersForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("PendingRemindersForm"));
    setWindowTitle(tr("Pending Reminders"));
    setFont(formFont());
    resize(kClientWidth, kClientHeight);
    // Where it first appears; afterwards wherever the user moves it.
    move(kFirstLeft, kFirstTop);
}

void TPendingRemindersForm::setVisible(bool visible) {
    // Built before the window is polished and shown, so that the grid is
    // polished and shown with it.
    if (visible) {
        ensureControls();
    }
    QWidget::setVisible(visible);
}

void TPendingRemindersForm::ensureControls() {
    if (ValueListEditor1 != nullptr) {
        return;
    }
    ValueListEditor1 = new PendingTable(this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setAccessibleName(tr("Pending reminders"));
    // The grid fills the client area and follows every resize.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ValueListEditor1);
    ValueListEditor1->setLines(std::exchange(lines_, {}));
    connect(ValueListEditor1, &PendingTable::reminderRequested, this,
            &TPendingRemindersForm::openReminder);

    rowMenu_ = new QMenu(this);
    rowMenu_->setObjectName(QStringLiteral("RowMenu"));
    repeatMenu_ = new RepeatMenu(rowMenu_);
    rowMenu_->addMenu(repeatMenu_);
    connect(ValueListEditor1, &PendingTable::rowMenuRequested, this,
            &TPendingRemindersForm::showRowMenu);
    connect(repeatMenu_, &RepeatMenu::ruleChosen, this, &TPendingRemindersForm::changeRowRepeat);
}

void TPendingRemindersForm::setReminderOpener(ReminderOpener opener) {
    opener_ = std::move(opener);
}

void TPendingRemindersForm::setRepeatKeeper(RepeatKeeper keeper) {
    repeatKeeper_ = std::move(keeper);
}

void TPendingRemindersForm::setLines(PendingLines lines) {
    linesOutdated_ = false;
    if (ValueListEditor1 != nullptr) {
        ValueListEditor1->setLines(std::move(lines));
    } else {
        lines_ = std::move(lines);
    }
}

const std::vector<std::string>& TPendingRemindersForm::lines() const {
    return ValueListEditor1 != nullptr ? ValueListEditor1->lines() : lines_.lines;
}

bool TPendingRemindersForm::wantsLines() const {
    return !isVisible() || linesOutdated_;
}

void TPendingRemindersForm::openReminder(const std::string& key, const QString& listDate) {
    if (!opener_) {
        return;
    }
    switch (opener_(key)) {
        case ReminderOpening::Opened:
            // Hidden, the window takes the lines of the re-check that
            // follows the user's command, so it never lists what the user
            // just changed.
            hide();
            return;
        case ReminderOpening::Declined:
            // The user keeps the text typed in the reminder window; the list
            // stays for another choice.
            return;
        case ReminderOpening::NotFiled:
            // Changed by another writer or by hand since the grid was filled.
            reportVanishedRow(listDate);
            return;
    }
}

void TPendingRemindersForm::showRowMenu(const std::string& key, const QString& listDate,
                                        const QPoint& globalPos) {
    if (!repeatKeeper_.ruleOf || !repeatKeeper_.setRule) {
        return;
    }
    runReported(this, [&] {
        repeatMenu_->showRule(repeatKeeper_.ruleOf(key));
        repeatMenu_->showStartKey(key);
        menuKey_ = key;
        menuListDate_ = listDate;
        rowMenu_->popup(globalPos);
    });
}

void TPendingRemindersForm::changeRowRepeat(const std::optional<RepeatRule>& rule) {
    runReported(this, [&] {
        const bool changed = repeatKeeper_.setRule(menuKey_, rule);
        // The row's mark is to follow, or the row to go: the lines of the
        // re-check that the change asked for replace the grid's, though the
        // window is open.
        linesOutdated_ = true;
        if (!changed) {
            throw VanishedReminderError(menuListDate_);
        }
    });
}

void TPendingRemindersForm::reportVanishedRow(const QString& listDate) {
    linesOutdated_ = true;
    // Said here, in the handler of the click, the key or the menu item, as
    // the application says any error: an exception must not unwind through
    // the toolkit's delivery of the event.
    if (Application::instance() == nullptr) {
        return;
    }
    runReported(this, [&] { throw VanishedReminderError(listDate); });
}

void TPendingRemindersForm::closeEvent(QCloseEvent* event) {
    // Closing only hides; the window lives until the program ends.
    event->ignore();
    hide();
}

}  // namespace memvane
