#include "platform/Timer.h"

#include <QTimerEvent>

namespace memvane {

Timer::Timer(QObject* parent, int interval, bool enabled)
    : QObject(parent), interval_(interval), enabled_(enabled) {
    restart();
}

void Timer::setInterval(int milliseconds) {
    if (milliseconds == interval_) {
        return;
    }
    interval_ = milliseconds;
    restart();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    restart();
}

void Timer::restart() {
    if (enabled_ && interval_ > 0) {
        timer_.start(interval_, Qt::CoarseTimer, this);
    } else {
        timer_.stop();
    }
}

void Timer::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId()) {
        emit timeout();
        return;
    }
    QObject::timerEvent(event);
}

}  // namespace memvane
