/*
 * Runs a message box in a nested event loop, remembering the active window and focused control
 * beforehand to restore them afterwards.
 */
#include "platform/ModalBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace memvane {

int execModalBox(QMessageBox& box, QWidget* owner) {
    // Guarded pointers, since either widget may be deleted while the box's event loop runs; they
    // then read as null.
    QPointer<QWidget> activeWindow = QApplication::activeWindow();
    QPointer<QWidget> focusWidget = QApplication::focusWidget();

    // Set first: setting the modality gives the box its dialog flags afresh.
    box.setWindowModality(Qt::ApplicationModal);
    if (owner == nullptr || owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // Queued, so that it runs inside exec()'s event loop, once the box is shown.
    QMetaObject::invokeMethod(
        &box,
        [&box] {
            box.raise();
            box.activateWindow();
        },
        Qt::QueuedConnection);
    const int result = box.exec();

    if (activeWindow && activeWindow->isVisible()) {
        activeWindow->activateWindow();
        if (focusWidget && focusWidget->isVisible()) {
            focusWidget->setFocus(Qt::OtherFocusReason);
        }
    }
    return result;
}

}  // namespace memvane
