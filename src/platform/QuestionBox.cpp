#include "platform/QuestionBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "MemvaneIdentity.h"

namespace memvane {

bool askToDiscard(const QString& question, QWidget* owner) {
    QPointer<QWidget> activeWindow = QApplication::activeWindow();
    QPointer<QWidget> focusWidget = QApplication::focusWidget();

    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kProgramName), question,
                    QMessageBox::Discard | QMessageBox::Cancel, owner);
    // Set first: setting the modality gives the box its dialog flags afresh.
    box.setWindowModality(Qt::ApplicationModal);
    // Above a window that stays on top only when it stays on top too.
    if (owner == nullptr || owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    QMetaObject::invokeMethod(
        &box,
        [&box] {
            box.raise();
            box.activateWindow();
        },
        Qt::QueuedConnection);
    const bool discard = box.exec() == QMessageBox::Discard;

    if (activeWindow && activeWindow->isVisible()) {
        activeWindow->activateWindow();
        if (focusWidget && focusWidget->isVisible()) {
            focusWidget->setFocus(Qt::OtherFocusReason);
        }
    }
    return discard;
}

}  // namespace memvane
