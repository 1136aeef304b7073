#include "platform/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "MemvaneIdentity.h"

namespace memvane {

namespace {
constexpr unsigned char kLastCodeWithoutPeriod = 46;  // "."

// A window a box can stand above: shown, and neither a menu nor a tooltip,
// which close by themselves.
bool canOwnABox(const QWidget* window) {
    if (window == nullptr || !window->isVisible()) {
        return false;
    }
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip;
}
}  // namespace

std::string errorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > kLastCodeWithoutPeriod) {
        text += '.';
    }
    return text;
}

QWidget* errorBoxOwner(const QObject* source) {
    for (const QObject* object = source; object != nullptr; object = object->parent()) {
        if (const auto* widget = qobject_cast<const QWidget*>(object)) {
            QWidget* window = widget->window();
            if (canOwnABox(window)) {
                return window;
            }
            break;
        }
    }
    QWidget* active = QApplication::activeWindow();
    return canOwnABox(active) ? active : nullptr;
}

void showErrorBox(const QString& text, QWidget* owner) {
    // The box blocks every window of the program; afterwards the window and
    // control that were active get the focus back.
    QPointer<QWidget> activeWindow = QApplication::activeWindow();
    QPointer<QWidget> focusWidget = QApplication::focusWidget();

    // Transient for its owner, so that the window manager keeps it above
    // that window and centres it there; above a window that stays on top
    // only when it stays on top too. Without an owner it stays on top, so
    // that no window hides it.
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kProgramName), text, QMessageBox::Ok,
                    owner);
    // Set first: setting the modality gives the box its dialog flags afresh.
    box.setWindowModality(Qt::ApplicationModal);
    if (owner == nullptr || owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // OK is both the default button (Enter) and the escape button (Escape).
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // Once shown, the box takes the focus even when the program was not the
    // active one (an error from the due check while another program is used).
    QMetaObject::invokeMethod(
        &box,
        [&box] {
            box.raise();
            box.activateWindow();
        },
        Qt::QueuedConnection);
    box.exec();

    if (activeWindow && activeWindow->isVisible()) {
        activeWindow->activateWindow();
        if (focusWidget && focusWidget->isVisible()) {
            focusWidget->setFocus(Qt::OtherFocusReason);
        }
    }
}

}  // namespace memvane
