#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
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

// Tests that talk to a stand-in notification server on a private bus of
// their suite's own: `server` answers on serverBus() once serve() is called,
// and the program's side talks over clientBus().
class NotificationServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bus_ = new PrivateBus; }
    static void TearDownTestSuite() {
        delete bus_;
        bus_ = nullptr;
    }

    void SetUp() override {
        ASSERT_FALSE(bus_->address().isEmpty()) << "no private session bus (dbus-daemon)";
    }
    void TearDown() override {
        if (serving_) {
            serverBus().unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            serverBus().unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    static QDBusConnection serverBus() {
        return QDBusConnection::connectToBus(bus_->address(), QStringLiteral("server"));
    }
    static QDBusConnection clientBus() {
        return QDBusConnection::connectToBus(bus_->address(), QStringLiteral("client"));
    }

    void serve(const QStringList& capabilities) {
        server.capabilities = capabilities;
        QDBusConnection bus = serverBus();
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        serving_ = true;
    }

    // Sends one of the server's signals, as a desktop would on a click.
    static bool sendServerSignal(const QString& name, const QVariantList& arguments) {
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        return serverBus().send(signal);
    }

    StandInNotificationServer server;

private:
    bool serving_ = false;
    static inline PrivateBus* bus_ = nullptr;
};

}  // namespace memvane::testing
