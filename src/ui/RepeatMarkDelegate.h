#pragma once

#include <QString>
#include <QStyledItemDelegate>

class QModelIndex;
class QObject;
class QPainter;
class QStyleOptionViewItem;

namespace memvane {

// Draws the pending grid's "Date" cells: as any cell is drawn and, for a
// repeating reminder, with a small filled triangle in the cell's top right
// corner, as a spreadsheet marks a cell that carries a comment. The triangle
// takes only pixels that the date leaves empty, above its glyphs and after
// them, so the column needs no width of its own for it and the date is drawn
// pixel for pixel as in a cell without it. Sized to leave room for the
// widest text the column is to show, it is as large on every row. It is
// painted in the palette's highlight colour (the highlighted text's on a
// selected cell), which stands out from the cell's background in light and
// dark themes alike.
class RepeatMarkDelegate final : public QStyledItemDelegate {
public:
    // The triangle's legs at most; shorter where the date leaves less room,
    // and none drawn below kSmallestMark.
    static constexpr int kLargestMark = 6;
    static constexpr int kSmallestMark = 2;

    // Marks the cells whose `markRole` data is true, leaving room for
    // `widestText` as well as for the cell's own text.
    explicit RepeatMarkDelegate(int markRole, QString widestText, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // The triangle's legs in a cell laid out as `cell` (filled by
    // initStyleOption): the room between the cell's corner and the box of
    // the glyphs of its text or of the widest text, less what keeps an empty
    // pixel between the two.
    int markSize(const QStyleOptionViewItem& cell) const;

    int markRole_;
    QString widestText_;
};

}  // namespace memvane
