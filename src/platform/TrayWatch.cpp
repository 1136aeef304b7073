/*
 * Polls for a notification area and reports once when none turns up in time. start() probes at
 * once and, finding nothing, runs a repeating poll timer and a single-shot report timer; poll()
 * ends both when the probe succeeds and emits trayAppeared(). The default probe asks the X server,
 * then the session bus, with blocking calls on the caller's thread.
 */
#include "platform/TrayWatch.h"

#include <xcb/xcb.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "MemvaneIdentity.h"

namespace memvane {

namespace {

// A hung watcher must not hold the program up for long.
constexpr int kWatcherCallTimeout = 1000;

// xcb allocates replies with malloc, so they must go back through free() and not delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};

}  // namespace

TrayWatch::TrayWatch(QObject* parent)
    : QObject(parent), availability_(&isTrayPresent), reporter_(&reportMissingTray) {
    pollTimer_.setInterval(kDefaultPollInterval);
    reportTimer_.setInterval(kDefaultReportDelay);
    reportTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, &TrayWatch::poll);
    connect(&reportTimer_, &QTimer::timeout, this, &TrayWatch::reportMissing);
}

// The function must not be empty: it is called unchecked, and an empty std::function throws
// std::bad_function_call.
void TrayWatch::setAvailability(Availability availability) {
    availability_ = std::move(availability);
}

void TrayWatch::setMissingReporter(MissingReporter reporter) {
    reporter_ = std::move(reporter);
}

void TrayWatch::setReportDelay(std::chrono::milliseconds delay) {
    reportTimer_.setInterval(delay);
}

void TrayWatch::setPollInterval(std::chrono::milliseconds interval) {
    pollTimer_.setInterval(interval);
}

// A tray found here gives no trayAppeared(), so the caller must ask isTrayAvailable() itself, as
// TrayIcon::show() does. The isActive() checks keep a repeated call from pushing deadlines back:
// with the defaults, a second start() after 4 s still lets the report come 10 s after the first.
void TrayWatch::start() {
    if (availability_()) {
        stop();
        return;
    }
    if (!pollTimer_.isActive()) {
        pollTimer_.start();
    }
    if (!reported_ && !reportTimer_.isActive()) {
        reportTimer_.start();
    }
}

// Leaves reported_ as it is, so waiting again after a report polls without a second one.
void TrayWatch::stop() {
    pollTimer_.stop();
    reportTimer_.stop();
}

void TrayWatch::poll() {
    if (availability_()) {
        // Stopped before the signal, so that a slot calling start() does not have its new wait
        // cancelled on return.
        stop();
        emit trayAppeared();
    }
}

void TrayWatch::reportMissing() {
    // The tray may have come since the last poll. Then nothing is reported, and the next poll
    // announces it.
    if (reported_ || availability_()) {
        return;
    }
    // Set before the call, so a reporter that re-enters start() cannot arm a second report.
    reported_ = true;
    reporter_();
}

void reportMissingTray() {
    std::fputs(
        "memvane: the desktop has no notification area (system tray) yet; the icon appears "
        "when one does. Meanwhile due reminders come as desktop notifications, and starting "
        "memvane again opens its window\n",
        stderr);
    auto* box = new QMessageBox(
        QMessageBox::Warning, QString::fromUtf8(kProgramName),
        TrayWatch::tr("Memvane found no notification area (system tray) on this desktop.\n\n"
                      "It keeps running, and its icon appears when a notification area does. "
                      "Meanwhile, due reminders are shown as desktop notifications where the "
                      "desktop offers them, and starting Memvane again opens its window."),
        QMessageBox::Ok);
    // The box has no parent; closing it is what frees it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

bool hasStatusNotifierHost(const QDBusConnection& bus) {
    static const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    const QDBusConnectionInterface* busInterface = bus.interface();
    if (!bus.isConnected() || busInterface == nullptr ||
        !busInterface->isServiceRegistered(kWatcher).value()) {
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // Get takes an interface name and a property name; the watcher's interface is called the same
    // as its service.
    get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kWatcherCallTimeout);
    // An error reply, a timeout included, counts as no host; a later poll asks again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    // Get returns its value wrapped in a D-Bus variant, hence the two steps to reach the bool.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool hasXEmbedTray() {
    const auto* x11 = qGuiApp == nullptr
                          ? nullptr
                          : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms (offscreen, say) may answer with no connection.
    xcb_connection_t* connection = x11 == nullptr ? nullptr : x11->connection();
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    // The screen the display name names, as Qt's own tray code uses.
    int display = 0;
    int screen = 0;
    char* host = nullptr;
    // A null name means DISPLAY is read: ":0.1" gives screen 1 and so "_NET_SYSTEM_TRAY_S1". A
    // failed parse leaves screen at 0.
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0) {
        std::free(host);
    }
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> atom(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    if (!atom) {
        return false;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeDeleter> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

bool isTrayPresent() {
    // An XEmbed tray settles the answer without the D-Bus call, which can block for up to a
    // second.
    return hasXEmbedTray() || hasStatusNotifierHost(QDBusConnection::sessionBus());
}

}  // namespace memvane
