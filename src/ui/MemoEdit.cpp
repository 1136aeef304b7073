#include "ui/MemoEdit.h"

#include <QMimeData>

namespace memvane {

namespace {

bool offersText(const QMimeData* source) {
    return source != nullptr && source->hasText();
}

}  // namespace

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool MemoEdit::canInsertFromMimeData(const QMimeData* source) const {
    return offersText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
    // Keyboard paste, middle-click and drop all come through here.
    if (offersText(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

}  // namespace memvane
