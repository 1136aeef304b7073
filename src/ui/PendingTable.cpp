#include "ui/PendingTable.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QString>
#include <QStyle>
#include <algorithm>
#include <optional>
#include <utility>

#include "ui/PendingLinesModel.h"
#include "ui/RepeatMarkDelegate.h"

namespace memvane {

namespace {

// The widest date the list date format "yyyy-mm-dd hh:nn:ss am/pm" can give
// in a font: every digit one figure, either half of the day. Told apart to
// the fraction of a pixel, as dates that round to the same width still end
// at different places.
QString widestListDate(const QFontMetricsF& metrics) {
    QString widest;
    qreal widestAdvance = -1;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
        QString date = QStringLiteral("0000-00-00 00:00:00 ");
        date.replace(u'0', digit);
        for (const QLatin1String half : {QLatin1String("am"), QLatin1String("pm")}) {
            const qreal advance = metrics.horizontalAdvance(date + half);
            if (advance > widestAdvance) {
                widest = date + half;
                widestAdvance = advance;
            }
        }
    }
    return widest;
}

}  // namespace

PendingTable::PendingTable(QWidget* parent)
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
    const QString widestDate = widestListDate(QFontMetricsF(font(), this));
    setColumnWidth(PendingLinesModel::kDateColumn, fittingDateColumnWidth(widestDate));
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
    // A repeating reminder's mark goes into room that any date leaves empty,
    // so the column's width stays as the date alone needs it, and the mark
    // is as large on every row.
    setItemDelegateForColumn(
        PendingLinesModel::kDateColumn,
        new RepeatMarkDelegate(PendingLinesModel::kRepeatsRole, widestDate, this));
}

int PendingTable::fittingDateColumnWidth(const QString& widestDate) const {
    // The widest date in this grid's font; the design's width stays the
    // least.
    const int widest = fontMetrics().horizontalAdvance(widestDate);
    // The room the item delegate leaves on either side of a cell's text,
    // and the grid line.
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int gridLine = showGrid() ? 1 : 0;
    return std::max(kDateColumnWidth, widest + 2 * textMargin + gridLine);
}

void PendingTable::setLines(PendingLines lines) {
    model_->setLines(std::move(lines));
}

const std::vector<std::string>& PendingTable::lines() const {
    return model_->lines();
}

QModelIndex PendingTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    // Left, Home and the like would reach the "Date" column: keep the row,
    // stay in the "Reminder" column.
    const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    if (!target.isValid() || target.column() == PendingLinesModel::kReminderColumn) {
        return target;
    }
    return target.siblingAtColumn(PendingLinesModel::kReminderColumn);
}

void PendingTable::mousePressEvent(QMouseEvent* event) {
    // A press on a "Date" cell selects nothing and leaves the current cell.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (pressed.isValid() && pressed.column() != PendingLinesModel::kReminderColumn) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void PendingTable::mouseDoubleClickEvent(QMouseEvent* event) {
    // Any cell of the row, its "Date" cell too: the row is one reminder.
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !cell.isValid()) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    requestReminderOf(cell.row());
}

void PendingTable::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier || !currentIndex().isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    requestReminderOf(currentIndex().row());
}

void PendingTable::requestReminderOf(int row) {
    const std::optional<std::string> key = model_->keyOfRow(row);
    if (!key) {
        return;
    }
    emit reminderRequested(*key, listDateOfRow(row));
}

QString PendingTable::listDateOfRow(int row) const {
    return model_->index(row, PendingLinesModel::kDateColumn).data(Qt::DisplayRole).toString();
}

void PendingTable::contextMenuEvent(QContextMenuEvent* event) {
    // By the mouse, the row under it; by the keyboard, the current row.
    int row = currentIndex().row();
    QPoint place = viewport()->mapToGlobal(visualRect(currentIndex()).bottomLeft());
    if (event->reason() == QContextMenuEvent::Mouse) {
        row = rowAt(event->pos().y());
        place = event->globalPos();
    }
    const std::optional<std::string> key = model_->keyOfRow(row);
    if (!key) {
        event->ignore();
        return;
    }
    event->accept();
    emit rowMenuRequested(*key, listDateOfRow(row), place);
}

void PendingTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (current.isValid() && current.column() != PendingLinesModel::kReminderColumn) {
        // Whatever set it, the current cell goes to the row's "Reminder" cell.
        selectionModel()->setCurrentIndex(
            current.siblingAtColumn(PendingLinesModel::kReminderColumn),
            QItemSelectionModel::ClearAndSelect);
        return;
    }
    QTableView::currentChanged(current, previous);
}

void PendingTable::keyboardSearch(const QString& /*search*/) {}

void PendingTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QScrollBar* sideways = horizontalScrollBar();
    const int left = sideways->value();
    QTableView::scrollTo(index, hint);
    sideways->setValue(left);
}

void PendingTable::showEvent(QShowEvent* event) {
    horizontalScrollBar()->setValue(0);
    QTableView::showEvent(event);
}

}  // namespace memvane
