#include "platform/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QWidget>

#include "MemvaneIdentity.h"
#include "platform/ModalBox.h"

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
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kProgramName), text, QMessageBox::Ok,
                    owner);
    // OK is both the default button (Enter) and the escape button (Escape).
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    execModalBox(box, owner);
}

}  // namespace memvane
