#pragma once

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QEvent;
class QWindow;

namespace memvane {

// Where a window's frame goes on a screen's available area (the screen less
// its panels). A frame that lies wholly inside stays as it is. Otherwise it
// is made as small as it must be to fit, but not smaller than `smallest`,
// and moved the shortest way inside; a frame still larger than the area
// keeps its top left corner, with the title bar, at the area's.
QRect fitIntoArea(const QRect& frame, const QRect& area, const QSize& smallest);

// Keeps every window of the program on the screen: each showing places its
// frame with fitIntoArea, before the window appears, so a window keeps its
// designed place where it fits and a small or scaled screen shows it whole.
// The window manager's frame is known only once it has framed the window:
// the window is placed again when its frame turns out to differ, as a move
// or resize shows it or, for a while after each showing, a look every
// tenth of a second finds it (the window system tells no one when the
// window manager's frame extents arrive). Installed on the application by
// Application.
class ScreenFit final : public QObject {
    Q_OBJECT

public:
    explicit ScreenFit(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit(QWindow* window);
    // Places the window again if its frame changed since it was placed.
    void refitIfFrameChanged(QWindow* window);
    // Looks at the window's frame for a while after a showing.
    void watchFrame(QWindow* window);

    // The frame margins each shown window was last placed with.
    QHash<const QWindow*, QMargins> placedWith_;
};

}  // namespace memvane
