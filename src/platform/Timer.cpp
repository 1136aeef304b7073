#include "platform/Timer.h"

#include <QAbstractEventDispatcher>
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
        // Precise, so that a restarted count is a whole interval: a coarse
        // timer may move its tick by up to 5 %.
        timer_.start(interval_, Qt::PreciseTimer, this);
    } else {
        timer_.stop();
    }
}

int Timer::remainingTime() const {
    if (!timer_.isActive()) {
        return -1;
    }
    return QAbstractEventDispatcher::instance()->remainingTime(timer_.timerId());
}

void Timer::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId()) {
        emit timeout();
        return;
    }
    QObject::timerEvent(event);
}

}  // namespace memvane
