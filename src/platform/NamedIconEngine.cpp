/*
 * Wraps a QIcon as an icon engine: drawing and size queries are forwarded to the wrapped picture,
 * while iconName() answers from the icon theme. The result of that theme search is shared state
 * between iconName() and clone().
 */
#include "platform/NamedIconEngine.h"

#include <utility>

namespace memvane {

NamedIconEngine::NamedIconEngine(QIcon picture, QString name)
    : picture_(std::move(picture)), name_(std::move(name)) {}

QIcon NamedIconEngine::withThemeName(const QIcon& picture, const QString& name) {
    // The QIcon takes ownership of the engine.
    return QIcon(new NamedIconEngine(picture, name));
}

void NamedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State state) {
    picture_.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize NamedIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return picture_.actualSize(size, mode, state);
}

QPixmap NamedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return picture_.pixmap(size, mode, state);
}

QPixmap NamedIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                      qreal scale) {
    return picture_.pixmap(size, scale, mode, state);
}

QList<QSize> NamedIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return picture_.availableSizes(mode, state);
}

QString NamedIconEngine::iconName() {
    // Searched once per engine: a later change of icon theme does not alter the answer, and a name
    // that was not found stays an empty string.
    if (found_ == Found::Unknown) {
        found_ = QIcon::hasThemeIcon(name_) ? Found::Yes : Found::No;
    }
    return found_ == Found::Yes ? name_ : QString();
}

bool NamedIconEngine::isNull() {
    return picture_.isNull();
}

QString NamedIconEngine::key() const {
    return QStringLiteral("NamedIconEngine");
}

QIconEngine* NamedIconEngine::clone() const {
    auto* copy = new NamedIconEngine(picture_, name_);
    // Hands on the search result, so a copy made after the first iconName() does not read the
    // theme again.
    copy->found_ = found_;
    return copy;
}

}  // namespace memvane
