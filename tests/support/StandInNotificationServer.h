#pragma once

#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <cstddef>
#include <vector>

#include "PrivateBus.h"

namespace memvane::testing {

// A notification server on the test's own bus that records what it gets.
class StandInNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Received {
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = -1;
    };

    QStringList capabilities;
    std::vector<Received> received;
    std::vector<uint> closed;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        received.push_back({appName, replacesId, icon, summary, body, actions, hints, timeout});
        return static_cast<uint>(received.size()) + 40;
    }
    void CloseNotification(uint id) { closed.push_back(id); }
};

// dunst's control interface beside a stand-in server (made its child before
// it serves): its "do not disturb", the property "paused".
class StandInDunstControl final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.dunstproject.cmd0")
    Q_PROPERTY(bool paused READ paused)

public:
    explicit StandInDunstControl(StandInNotificationServer* server)
        : QDBusAbstractAdaptor(server) {}

    bool pausedNow = false;
    bool paused() const { return pausedNow; }
};

// Tests that talk to a stand-in notification server on a private bus of
// their suite's own: `server` answers on serverBus() once serve() is called,
// and the program's side talks over clientBus(). `Base` is the fixture it
// adds to.
template <typename Base = ::testing::Test>
class NotificationServerTestOn : public Base {
protected:
    static void SetUpTestSuite() { bus_ = new PrivateBus; }
    static void TearDownTestSuite() {
        delete bus_;
        bus_ = nullptr;
    }

    void SetUp() override {
        Base::SetUp();
        ASSERT_FALSE(bus_->address().isEmpty()) << "no private session bus (dbus-daemon)";
    }
    void TearDown() override {
        for (const QString& name : {QStringLiteral("server"), QStringLiteral("server2")}) {
            QDBusConnection bus = QDBusConnection::connectToBus(bus_->address(), name);
            bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
            QDBusConnection::disconnectFromBus(name);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        Base::TearDown();
    }

    static QDBusConnection serverBus() {
        return QDBusConnection::connectToBus(bus_->address(), QStringLiteral("server"));
    }
    static QDBusConnection clientBus() {
        return QDBusConnection::connectToBus(bus_->address(), QStringLiteral("client"));
    }

    void serve(const QStringList& capabilities) { serveOn(serverBus(), server, capabilities); }

    // The server ends and `next`, a server of its own connection, takes the
    // name, as when the desktop's server restarts.
    void restartServer(StandInNotificationServer& next) {
        ASSERT_TRUE(serverBus().unregisterService(QStringLiteral("org.freedesktop.Notifications")));
        serverBus().unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        serveOn(QDBusConnection::connectToBus(bus_->address(), QStringLiteral("server2")), next,
                server.capabilities);
    }
    // Ends the server: no one owns its name.
    void stopServing() {
        ASSERT_TRUE(serverBus().unregisterService(QStringLiteral("org.freedesktop.Notifications")));
        serverBus().unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    // Sends one of the server's signals, as a desktop would on a click;
    // from the restarted server's connection when `fromNext`.
    static bool sendServerSignal(const QString& name, const QVariantList& arguments,
                                 bool fromNext = false) {
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        return (fromNext ? QDBusConnection::connectToBus(bus_->address(), QStringLiteral("server2"))
                         : serverBus())
            .send(signal);
    }

    // Wait until the server has received, or been asked to close, exactly
    // `count` notifications.
    bool receivedCount(std::size_t count) {
        return QTest::qWaitFor([&] { return server.received.size() >= count; }, 5000) &&
               server.received.size() == count;
    }
    bool closedCount(std::size_t count) {
        return QTest::qWaitFor([&] { return server.closed.size() >= count; }, 5000) &&
               server.closed.size() == count;
    }

    StandInNotificationServer server;

private:
    static void serveOn(QDBusConnection bus, StandInNotificationServer& stand,
                        const QStringList& capabilities) {
        stand.capabilities = capabilities;
        ASSERT_TRUE(
            bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &stand,
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAdaptors));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    static inline PrivateBus* bus_ = nullptr;
};

using NotificationServerTest = NotificationServerTestOn<>;

}  // namespace memvane::testing
