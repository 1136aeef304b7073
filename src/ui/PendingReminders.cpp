#include "ui/PendingReminders.h"

#include <QCloseEvent>

namespace memvane {

TPendingRemindersForm::TPendingRemindersForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("PendingRemindersForm"));
    setWindowTitle(QStringLiteral("Pending Reminders"));
    resize(kClientWidth, kClientHeight);
    // Where it first appears; afterwards wherever the user moves it.
    move(kFirstLeft, kFirstTop);
}

void TPendingRemindersForm::closeEvent(QCloseEvent* event) {
    // Closing only hides; the window lives until the program ends.
    event->ignore();
    hide();
}

}  // namespace memvane
