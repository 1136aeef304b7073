#include "ui/MemoEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

#include "ui/MemoText.h"

namespace memvane {

namespace {

bool offersText(const QMimeData* source) {
    return source != nullptr && source->hasText();
}

// The keys of Qt's text control that delete forward or backward from the
// cursor when nothing is selected.
bool deletesForward(QKeyEvent* event) {
    return event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord) ||
           event->matches(QKeySequence::DeleteEndOfLine);
}

bool deletesBackward(QKeyEvent* event) {
    const bool backspace = event->key() == Qt::Key_Backspace &&
                           (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    return backspace || event->matches(QKeySequence::DeleteStartOfWord);
}

}  // namespace

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    QTextCursor cursor = textCursor();
    if (!isReadOnly() && !cursor.hasSelection()) {
        const int before = cursor.position();
        if (deletesForward(event)) {
            moveToDeletionSide(cursor, DeletionSide::Forward);
        } else if (deletesBackward(event)) {
            moveToDeletionSide(cursor, DeletionSide::Backward);
        }
        if (cursor.position() != before) {
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::addContextSubmenu(QMenu* submenu) {
    contextSubmenu_ = submenu;
}

void MemoEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The editor's own menu, made as the editor makes it: the memo holds
    // plain text, so nothing depends on the place clicked.
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (contextSubmenu_ != nullptr) {
        menu->addSeparator();
        menu->addMenu(contextSubmenu_);
    }
    menu->popup(event->globalPos());
    event->accept();
}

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
