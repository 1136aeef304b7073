#include "platform/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/ManagedWindow.h"

namespace memvane {

namespace {

// How long a side of the frame becomes on an area side of `room`.
int fittedLength(int length, int room, int smallest) {
    return std::min(length, std::max(room, smallest));
}

// Where a side of that length starts: as near `start` as the area allows,
// and never before the area's own start.
int fittedStart(int start, int length, int areaStart, int room) {
    return std::max(areaStart, std::min(start, areaStart + room - length));
}

QWidget* widgetOf(const QWindow* window) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found =
        std::find_if(windows.begin(), windows.end(),
                     [window](const QWidget* widget) { return widget->windowHandle() == window; });
    return found == windows.end() ? nullptr : *found;
}

const QScreen* screenFor(const QWindow& window, const QRect& frame) {
    if (const QScreen* screen = QGuiApplication::screenAt(frame.center())) {
        return screen;
    }
    return window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
}

}  // namespace

QRect fitIntoArea(const QRect& frame, const QRect& area, const QSize& smallest) {
    if (area.isEmpty() || area.contains(frame)) {
        return frame;
    }
    const int width = fittedLength(frame.width(), area.width(), smallest.width());
    const int height = fittedLength(frame.height(), area.height(), smallest.height());
    return {fittedStart(frame.left(), width, area.left(), area.width()),
            fittedStart(frame.top(), height, area.top(), area.height()), width, height};
}

ScreenFit::ScreenFit(QObject* parent) : QObject(parent) {}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWindowType()) {
        return false;
    }
    auto* window = static_cast<QWindow*>(watched);
    switch (event->type()) {
        // The window's own show event: the widget has taken its size, and
        // the window is not on the screen yet.
        case QEvent::Show:
            fit(window);
            watchFrame(window);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            refitIfFrameChanged(window);
            break;
        default:
            break;
    }
    return false;
}

void ScreenFit::refitIfFrameChanged(QWindow* window) {
    if (window->isVisible() && placedWith_.contains(window) &&
        placedWith_.value(window) != window->frameMargins()) {
        fit(window);
    }
}

void ScreenFit::watchFrame(QWindow* window) {
    if (!placedWith_.contains(window)) {
        return;
    }
    // Ten looks a second for five seconds: a window manager frames a new
    // window well within that, even on a loaded machine.
    constexpr int kLookIntervalMs = 100;
    constexpr int kLooks = 50;
    auto* timer = new QTimer(window);
    timer->setInterval(kLookIntervalMs);
    connect(timer, &QTimer::timeout, this, [this, window, timer, looks = 0]() mutable {
        refitIfFrameChanged(window);
        if (++looks == kLooks || !window->isVisible()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void ScreenFit::fit(QWindow* window) {
    QWidget* widget = widgetOf(window);
    if (widget == nullptr || !isManagedWindow(*widget)) {
        return;
    }
    if (!placedWith_.contains(window)) {
        connect(window, &QObject::destroyed, this, [this, window] { placedWith_.remove(window); });
    }
    // The frame from the margins the window reports now, the ones recorded:
    // the widget's own frame geometry may not have taken them yet.
    const QMargins margins = window->frameMargins();
    placedWith_.insert(window, margins);
    const QRect frame = widget->geometry().marginsAdded(margins);
    const QSize frameExtra = frame.size() - widget->size();
    const QScreen* screen = screenFor(*window, frame);
    if (screen == nullptr) {
        return;
    }
    const QRect fitted =
        fitIntoArea(frame, screen->availableGeometry(), widget->minimumSize() + frameExtra);
    if (fitted == frame) {
        return;
    }
    // The client's place and size inside the fitted frame, by the same
    // margins: a move of a window by its frame position would use the
    // frame the widget last knew of.
    widget->setGeometry(QRect(fitted.topLeft() + QPoint(margins.left(), margins.top()),
                              fitted.size() - frameExtra));
}

}  // namespace memvane
