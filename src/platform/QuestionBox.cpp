/*
 * Builds a warning box on the stack, runs it through execModalBox() and reduces the button pressed
 * to a yes or no.
 */
#include "platform/QuestionBox.h"

#include <QMessageBox>
#include <QWidget>

#include "MemvaneIdentity.h"
#include "platform/ModalBox.h"

namespace memvane {

bool askToDiscard(const QString& question, QWidget* owner) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kProgramName), question,
                    QMessageBox::Discard | QMessageBox::Cancel, owner);
    // A key pressed without reading keeps the text.
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape therefore returns Cancel, which gives false below.
    box.setEscapeButton(QMessageBox::Cancel);
    return execModalBox(box, owner) == QMessageBox::Discard;
}

}  // namespace memvane
