#pragma once

#include <QBasicTimer>
#include <QObject>

namespace memvane {

// A message timer with an interval in milliseconds and an enabled flag.
// It counts while enabled with an interval above 0. Changing the interval of
// an enabled timer or enabling a disabled one starts the count anew;
// assigning a value the timer already has changes nothing.
class Timer final : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultInterval = 1000;

    explicit Timer(QObject* parent = nullptr, int interval = kDefaultInterval, bool enabled = true);

    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Whether a count is running (enabled with an interval above 0).
    bool isCounting() const { return timer_.isActive(); }
    // Milliseconds until the next tick, or -1 when not counting.
    int remainingTime() const;

signals:
    // One tick; the count goes on.
    void timeout();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void restart();

    QBasicTimer timer_;
    int interval_;
    bool enabled_;
};

}  // namespace memvane
