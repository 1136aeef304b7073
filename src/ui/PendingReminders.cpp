#include "ui/PendingReminders.h"

#include <QCloseEvent>
#include <QFont>
#include <QVBoxLayout>

#include "ui/ValueListEditor.h"

namespace memvane {

namespace {

// "MS Sans Serif" at 11 px; it is rarely installed outside Windows, and
// DejaVu Sans is there on nearly every Linux desktop.
QFont FormFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

}  // namespace

TPendingRemindersForm::TPendingRemindersForm(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ValueListEditor1(new ValueListEditor(this)) {
    setObjectName(QStringLiteral("PendingRemindersForm"));
    setWindowTitle(QStringLiteral("Pending Reminders"));
    setFont(FormFont());

    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setAccessibleName(QStringLiteral("Pending reminders"));
    // The grid fills the client area and follows every resize.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ValueListEditor1);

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
