#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QString>

namespace memvane {

// Draws a given picture unchanged and also carries a theme icon name. A tray
// icon sent over StatusNotifierItem then hands the host that name (the host
// loads the installed icon itself), while an XEmbed tray still paints the
// compiled-in picture.
//
// The name is given only when the icon theme has an icon of that name: a
// host must never be given a name it cannot find. The theme is searched the
// first time the name is asked for, not when the icon is made, since the
// search reads the theme's index files and costs start-up time that an
// XEmbed tray, which never asks, would pay for nothing.
class NamedIconEngine final : public QIconEngine {
public:
    NamedIconEngine(QIcon picture, QString name);

    // The picture, carrying `name` as long as the icon theme has an icon of
    // that name.
    static QIcon withThemeName(const QIcon& picture, const QString& name);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    enum class Found { Unknown, Yes, No };

    QIcon picture_;
    QString name_;
    Found found_ = Found::Unknown;
};

}  // namespace memvane
