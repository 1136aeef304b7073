#pragma once

#include <QPlainTextEdit>
#include <QPointer>

class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QMimeData;
class QWidget;

namespace memvane {

// The reminder window's text box: a plain-text editor that ignores a paste
// offering no text. Qt 6.4's text control reads the first format of the
// pasted data without looking whether there is one, and an X11 clipboard
// whose owner has gone (or an empty primary selection under a middle-click)
// offers none: the program would end with the typed text lost. Where a long
// line is split for display (MemoText.h), Delete and Backspace remove a
// character of the text, never the split alone. Its context menu can carry
// a submenu of the window's below the editing items.
class MemoEdit final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MemoEdit(QWidget* parent = nullptr);

    // Shown, after a separator, below the context menu's own items; not
    // owned.
    void addContextSubmenu(QMenu* submenu);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QPointer<QMenu> contextSubmenu_;
};

}  // namespace memvane
