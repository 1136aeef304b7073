#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/PendingLines.h"

namespace memvane {

// The pending reminders grid's content: a list of 8-bit lines "date=text",
// shown as two columns, the text before the first "=" and the text after it.
// Read-only. The grid always has at least one row: an empty list shows one
// empty row. Each line's reminder key is kept beside it, so that a row leads
// back to its reminder. Texts are converted for display only when a cell is asked for,
// so a list of thousands of lines costs nothing until it is scrolled to.
// The "Date" cell of a reminder that repeats also says so (kRepeatsRole),
// for the grid to mark it, and carries the hint "Repeats every week": its
// text, and the order, stay as they are.
class PendingLinesModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kDateColumn = 0;
    static constexpr int kReminderColumn = 1;
    // A cell holds at most the start of its text, this many bytes: the
    // grid lays out every text it draws in time that grows with its length,
    // and a reminder of megabytes would freeze it. Far more than any column
    // shows.
    static constexpr std::size_t kCellTextBytes = 4096;
    // True in the "Date" cell of a repeating reminder, and nothing elsewhere.
    static constexpr int kRepeatsRole = Qt::UserRole;

    explicit PendingLinesModel(QObject* parent = nullptr);

    // Replaces every line, keeping the order given. Rows are inserted,
    // removed and changed rather than the model being reset, so the columns
    // (and the widths the user gave them) stay as they are.
    void setLines(PendingLines lines);
    const std::vector<std::string>& lines() const { return pending_.lines; }
    // The key of the reminder that the row lists; none for the empty row of
    // an empty list and for a line given without a key.
    std::optional<std::string> keyOfRow(int row) const;
    // How the row's reminder repeats ("every week", or its rule's text);
    // empty when it does not, or the row lists none.
    std::string repeatOfRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The cell texts of one line: before the first "=" and after it; a line
    // without "=" is all text and no date. 8-bit texts are read as
    // storedTextToUtf8 reads them, up to kCellTextBytes of each.
    static QString dateOf(std::string_view line);
    static QString reminderOf(std::string_view line);
    // A text as one line: carriage returns and line feeds become the visible
    // control-picture symbols, drawn in place instead of breaking the line.
    static QString singleLine(QString text);

private:
    static int rowsFor(std::size_t lineCount);

    PendingLines pending_;
};

}  // namespace memvane
