#include "ui/RepeatMarkDelegate.h"

#include <QApplication>
#include <QColor>
#include <QFontMetricsF>
#include <QModelIndex>
#include <QPainter>
#include <QPalette>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace memvane {

namespace {

QColor markColour(const QStyleOptionViewItem& cell) {
    QPalette::ColorGroup group = QPalette::Disabled;
    if (cell.state.testFlag(QStyle::State_Enabled)) {
        group = cell.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    }
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    return cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Highlight);
}

}  // namespace

RepeatMarkDelegate::RepeatMarkDelegate(int markRole, QString widestText, QObject* parent)
    : QStyledItemDelegate(parent), markRole_(markRole), widestText_(std::move(widestText)) {}

void RepeatMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(markRole_).toBool()) {
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const int size = markSize(cell);
    if (size < kSmallestMark) {
        return;
    }
    const qreal right = cell.rect.right() + 1;
    const qreal top = cell.rect.top();
    const std::array<QPointF, 3> corner = {QPointF(right - size, top), QPointF(right, top),
                                           QPointF(right, top + size)};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(markColour(cell));
    painter->drawPolygon(corner.data(), static_cast<int>(corner.size()));
    painter->restore();
}

int RepeatMarkDelegate::markSize(const QStyleOptionViewItem& cell) const {
    const QWidget* widget = cell.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // Where the style draws the text: one line, after the text margin,
    // centred in the text's rectangle at the height of the font's ascent
    // and descent cut to whole pixels, the baseline at the ascent below.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QFontMetricsF metrics(cell.font, widget);
    const int lineHeight = static_cast<int>(metrics.ascent() + metrics.descent());
    const int lineTop = textRect.top() + (textRect.height() - lineHeight) / 2;
    const qreal baseline = lineTop + metrics.ascent();
    const QRectF glyphs = metrics.tightBoundingRect(cell.text)
                              .united(metrics.tightBoundingRect(widestText_))
                              .translated(textRect.left() + textMargin, baseline);

    // The whole pixels the glyphs leave empty above them and after them.
    const int above = std::max(0, static_cast<int>(std::floor(glyphs.top())) - cell.rect.top());
    const int after =
        std::max(0, cell.rect.right() + 1 - static_cast<int>(std::ceil(glyphs.right())));
    // Counted from the corner, the triangle fills (the last ones in part)
    // the pixels whose column and row add up to less than its legs, and the
    // glyphs have none that add up to less than above + after. Legs two
    // shorter than that leave an empty pixel between the two, diagonally too.
    return std::min(kLargestMark, above + after - 2);
}

}  // namespace memvane
