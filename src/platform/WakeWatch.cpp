#include "platform/WakeWatch.h"

#include <QString>

namespace memvane {

WakeWatch::WakeWatch(QObject* parent) : WakeWatch(QDBusConnection::systemBus(), parent) {}

WakeWatch::WakeWatch(const QDBusConnection& bus, QObject* parent) : QObject(parent) {
    if (!bus.isConnected()) {
        return;
    }
    // Qt follows whoever owns logind's name, so a logind that starts or
    // restarts after the program is heard as well.
    QDBusConnection connection = bus;
    watching_ = connection.connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
}

void WakeWatch::prepareForSleep(bool sleeping) {
    if (!sleeping) {
        emit woken();
    }
}

}  // namespace memvane
