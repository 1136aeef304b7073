#include "ui/PendingRemindersForm.h"

#include <QCloseEvent>
#include <QFont>
#include <QVBoxLayout>
#include <utility>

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
}

void TPendingRemindersForm::setLines(std::vector<std::string> lines) {
    if (ValueListEditor1 != nullptr) {
        ValueListEditor1->setLines(std::move(lines));
    } else {
        lines_ = std::move(lines);
    }
}

const std::vector<std::string>& TPendingRemindersForm::lines() const {
    return ValueListEditor1 != nullptr ? ValueListEditor1->lines() : lines_;
}

void TPendingRemindersForm::closeEvent(QCloseEvent* event) {
    // Closing only hides; the window lives until the program ends.
    event->ignore();
    hide();
}

}  // namespace memvane
