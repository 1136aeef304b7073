#include "ui/PendingRemindersForm.h"

#include <QCloseEvent>
#include <QFont>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

#include "platform/Application.h"
#include "ui/PendingTable.h"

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
    setWindowTitle(QStringLiteral("Pending Reminders"));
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
    ValueListEditor1->setAccessibleName(QStringLiteral("Pending reminders"));
    // The grid fills the client area and follows every resize.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ValueListEditor1);
    ValueListEditor1->setLines(std::exchange(lines_, {}));
    connect(ValueListEditor1, &PendingTable::reminderRequested, this,
            &TPendingRemindersForm::openReminder);
}

void TPendingRemindersForm::setReminderOpener(ReminderOpener opener) {
    opener_ = std::move(opener);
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
    if (opener_(key)) {
        // Hidden, the window takes the lines of the re-check that follows
        // the user's command, so it never lists what the user just changed.
        hide();
        return;
    }
    // Changed by another writer or by hand since the grid was filled. Said
    // here, in the click's or the key's handler, as the application says any
    // error: an exception must not unwind through the toolkit's delivery of
    // the event.
    linesOutdated_ = true;
    Application* application = Application::instance();
    if (application == nullptr) {
        return;
    }
    try {
        throw std::runtime_error("Unable to find the reminder of " + listDate.toStdString() +
                                 "; it was changed elsewhere");
    } catch (...) {
        application->reportCurrentException(this);
    }
}

void TPendingRemindersForm::closeEvent(QCloseEvent* event) {
    // Closing only hides; the window lives until the program ends.
    event->ignore();
    hide();
}

}  // namespace memvane
