/*
 * Serves a list of stored reminder lines to a Qt view as a two-column table, date and reminder.
 * The lines, their keys and their repeats sit in one value that setLines replaces as a whole, and
 * the three are matched by row number. Cell text is cut out of the stored line each time a view
 * asks for it, so no converted copy is kept. An empty list still shows one blank row, which has
 * neither key nor repeat.
 */
#include "ui/PendingLinesModel.h"

#include <algorithm>
#include <utility>

#include "store/TextCodec.h"
#include "ui/RepeatTexts.h"

namespace memvane {

namespace {

constexpr int kColumnCount = 2;
// SYMBOL FOR CARRIAGE RETURN and SYMBOL FOR LINE FEED.
constexpr char16_t kCarriageReturnSymbol = u'\u240D';
constexpr char16_t kLineFeedSymbol = u'\u240A';

QString fromStoredText(std::string_view text) {
    const std::string utf8 = storedTextPrefixToUtf8(text, PendingLinesModel::kCellTextBytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

PendingLinesModel::PendingLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

// Never returns 0, so a change from no lines to one line is a change of content, not of row count.
int PendingLinesModel::rowsFor(std::size_t lineCount) {
    return static_cast<int>(std::max<std::size_t>(lineCount, 1));
}

void PendingLinesModel::setLines(PendingLines lines) {
    const int oldRows = rowsFor(pending_.lines.size());
    const int newRows = rowsFor(lines.lines.size());
    // Rows are added or removed only at the end: going from 3 lines to 5 inserts rows 3 and 4,
    // then reports rows 0 to 2 as changed. The new lines must move in between the begin and end
    // calls, because rowCount reads them.
    if (newRows > oldRows) {
        beginInsertRows(QModelIndex(), oldRows, newRows - 1);
        pending_ = std::move(lines);
        endInsertRows();
    } else if (newRows < oldRows) {
        beginRemoveRows(QModelIndex(), newRows, oldRows - 1);
        pending_ = std::move(lines);
        endRemoveRows();
    } else {
        pending_ = std::move(lines);
    }
    // At least 1, so the last index below is a valid cell even when either list is empty.
    const int common = std::min(oldRows, newRows);
    emit dataChanged(index(0, 0), index(common - 1, kColumnCount - 1),
                     {Qt::DisplayRole, Qt::ToolTipRole, kRepeatsRole});
}

// Gives no key for the blank row of an empty list, nor for a line that has no key at its position.
std::optional<std::string> PendingLinesModel::keyOfRow(int row) const {
    if (row < 0) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(row);
    if (index >= pending_.lines.size() || index >= pending_.keys.size()) {
        return std::nullopt;
    }
    return pending_.keys[index];
}

std::string PendingLinesModel::repeatOfRow(int row) const {
    if (row < 0) {
        return {};
    }
    const auto index = static_cast<std::size_t>(row);
    if (index >= pending_.lines.size() || index >= pending_.repeats.size()) {
        return {};
    }
    return pending_.repeats[index];
}

int PendingLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowsFor(pending_.lines.size());
}

int PendingLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant PendingLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // Both roles answer only in the date column of a line with a repeat; elsewhere the empty
    // variant means no mark and no tooltip.
    if (role == kRepeatsRole || role == Qt::ToolTipRole) {
        const std::string repeat =
            index.column() == kDateColumn ? repeatOfRow(index.row()) : std::string();
        if (repeat.empty()) {
            return {};
        }
        return role == kRepeatsRole ? QVariant(true) : QVariant(repeatHint(repeat));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= pending_.lines.size()) {
        return QString();  // the empty row of an empty list
    }
    const std::string& line = pending_.lines[row];
    return singleLine(index.column() == kDateColumn ? dateOf(line) : reminderOf(line));
}

QVariant PendingLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case kDateColumn:
            return tr("Date");
        case kReminderColumn:
            return tr("Reminder");
        default:
            return {};
    }
}

Qt::ItemFlags PendingLinesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Never editable; only the reminder cells can be selected.
    return index.column() == kReminderColumn ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                             : Qt::ItemIsEnabled;
}

// The first equals sign divides the line: "a=b=c" gives the date "a" and the reminder "b=c".
// Without one the date is empty and the whole line is the reminder.
QString PendingLinesModel::dateOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? QString() : fromStoredText(line.substr(0, equals));
}

QString PendingLinesModel::reminderOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    return fromStoredText(equals == std::string_view::npos ? line : line.substr(equals + 1));
}

// Replaces each character by one symbol, so CR LF shows as two.
QString PendingLinesModel::singleLine(QString text) {
    text.replace(QLatin1Char('\r'), QChar(kCarriageReturnSymbol));
    text.replace(QLatin1Char('\n'), QChar(kLineFeedSymbol));
    return text;
}

}  // namespace memvane
