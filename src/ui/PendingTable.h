#pragma once

#include <QPoint>
#include <QString>
#include <QTableView>
#include <string>
#include <vector>

#include "check/PendingLines.h"

namespace memvane {

class PendingLinesModel;

// A read-only name/value grid: a title row "Date" | "Reminder" above one
// row per "date=text" line. Rows are 18 px and fixed; the columns keep their
// widths when the grid is resized and can be resized from the title row.
// The "Date" column starts wide enough for a whole date in the grid's font,
// and no narrower than 129 px.
// Nothing can be edited, and the current cell is always a "Reminder" cell.
// A double-click on a row, or Enter on the current row, asks for that row's
// reminder; the empty row of an empty list asks for nothing. The context
// menu of a row (right button, the menu key) is asked for in the same way.
// Moving the current cell scrolls up and down only, so the "Date" column
// stays in view; a grid shown again starts at its left edge.
// The "Date" cell of a repeating reminder carries a mark in its top right
// corner (RepeatMarkDelegate), which neither widens the column nor moves
// the date.
class PendingTable final : public QTableView {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 18;
    static constexpr int kDateColumnWidth = 129;
    static constexpr int kReminderColumnWidth = 540;

    explicit PendingTable(QWidget* parent = nullptr);

    // Replaces the grid's lines and their keys; an empty list shows one
    // empty row.
    void setLines(PendingLines lines);
    const std::vector<std::string>& lines() const;

    // Type-ahead search would move to the "Date" column; the grid has none.
    void keyboardSearch(const QString& search) override;
    // Up and down only: the "Reminder" cell is about as wide as the grid or
    // wider, and bringing all of it into view pushes the date out to the
    // left. Sideways the grid moves only by the user's own scrolling.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // The user asked for the reminder filed under `key`, which the grid
    // lists on a row whose "Date" cell shows `listDate`.
    void reminderRequested(const std::string& key, const QString& listDate);
    // The user asked for the context menu of that reminder's row, to be
    // shown at `globalPos`.
    void rowMenuRequested(const std::string& key, const QString& listDate, const QPoint& globalPos);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Shown again, the grid starts at its left edge, with the date in view.
    void showEvent(QShowEvent* event) override;

private:
    int fittingDateColumnWidth(const QString& widestDate) const;
    // Asks for the reminder of the row, if it lists one.
    void requestReminderOf(int row);
    // The date as the row shows it, for a message about the row.
    QString listDateOfRow(int row) const;

    PendingLinesModel* model_;  // child
};

}  // namespace memvane
