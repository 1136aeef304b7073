#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace memvane::testing {

// A plain picture of one colour, told apart from others by its cache key.
inline QIcon plainPicture(Qt::GlobalColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

}  // namespace memvane::testing
