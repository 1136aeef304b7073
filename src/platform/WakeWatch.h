#pragma once

#include <QDBusConnection>
#include <QObject>

namespace memvane {

// Tells when the machine has woken from a sleep (suspend or hibernation),
// as logind announces it on the system bus. Timers count monotonic time,
// which stands still while the machine sleeps; a program that must act on
// the wall clock's time learns here that it has jumped.
//
// Without a system bus, or without logind on it, it never signals.
class WakeWatch final : public QObject {
    Q_OBJECT

public:
    // Watches the system bus.
    explicit WakeWatch(QObject* parent = nullptr);
    // Watches `bus`: tests give a private one.
    explicit WakeWatch(const QDBusConnection& bus, QObject* parent = nullptr);

    // Whether the bus took the watch; false without a bus.
    bool isWatching() const { return watching_; }

signals:
    // The machine has just woken from a sleep.
    void woken();

private slots:
    // logind's PrepareForSleep: true before a sleep, false after it. A slot
    // named by its signature, since D-Bus signals are connected by name.
    void prepareForSleep(bool sleeping);

private:
    bool watching_ = false;
};

}  // namespace memvane
