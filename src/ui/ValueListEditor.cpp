#include "ui/ValueListEditor.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <utility>

#include "ui/PendingLinesModel.h"

namespace memvane {

ValueListEditor::ValueListEditor(QWidget* parent)
    : QTableView(parent), model_(new PendingLinesModel(this)) {
    setModel(model_);

    // One title row, no row titles.
    verticalHeader()->hide();
    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setSectionsMovable(false);

    QHeaderView* titles = horizontalHeader();
    titles->setFixedHeight(kRowHeight);
    titles->setSectionsMovable(false);
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setMinimumSectionSize(0);
    setColumnWidth(PendingLinesModel::kDateColumn, kDateColumnWidth);
    setColumnWidth(PendingLinesModel::kReminderColumn, kReminderColumnWidth);

    setShowGrid(true);
    setWordWrap(false);
    // Cut at the cell's edge, as a grid does; widening the column shows more.
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setCornerButtonEnabled(false);
}

void ValueListEditor::setLines(std::vector<std::string> lines) {
    model_->setLines(std::move(lines));
}

const std::vector<std::string>& ValueListEditor::lines() const {
    return model_->lines();
}

QModelIndex ValueListEditor::moveCursor(CursorAction cursorAction,
                                        Qt::KeyboardModifiers modifiers) {
    // Left, Home and the like would reach the "Date" column: keep the row,
    // stay in the "Reminder" column.
    const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    if (!target.isValid() || target.column() == PendingLinesModel::kReminderColumn) {
        return target;
    }
    return target.siblingAtColumn(PendingLinesModel::kReminderColumn);
}

void ValueListEditor::mousePressEvent(QMouseEvent* event) {
    // A press on a "Date" cell selects nothing and leaves the current cell.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (pressed.isValid() && pressed.column() != PendingLinesModel::kReminderColumn) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ValueListEditor::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (current.isValid() && current.column() != PendingLinesModel::kReminderColumn) {
        // Whatever set it, the current cell goes to the row's "Reminder" cell.
        selectionModel()->setCurrentIndex(
            current.siblingAtColumn(PendingLinesModel::kReminderColumn),
            QItemSelectionModel::ClearAndSelect);
        return;
    }
    QTableView::currentChanged(current, previous);
}

void ValueListEditor::keyboardSearch(const QString& /*search*/) {}

}  // namespace memvane
