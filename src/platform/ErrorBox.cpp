#include "platform/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace memvane {

namespace {
constexpr unsigned char kLastCodeWithoutPeriod = 46;  // "."
}

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > kLastCodeWithoutPeriod) {
        text += '.';
    }
    return text;
}

void ShowErrorBox(const QString& text) {
    // The box blocks every window of the program; afterwards the window and
    // control that were active get the focus back.
    QPointer<QWidget> activeWindow = QApplication::activeWindow();
    QPointer<QWidget> focusWidget = QApplication::focusWidget();

    QMessageBox box(QMessageBox::Critical, QStringLiteral("Memvane"), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    if (activeWindow && activeWindow->isVisible()) {
        activeWindow->activateWindow();
        if (focusWidget && focusWidget->isVisible()) {
            focusWidget->setFocus(Qt::OtherFocusReason);
        }
    }
}

}  // namespace memvane
