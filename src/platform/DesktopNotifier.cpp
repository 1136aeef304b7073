/*
 * Shows notifications over D-Bus in a chain of asynchronous steps: a request first asks for the
 * server's capabilities, the reply shapes the Notify call, and that call's reply hands the new id,
 * or nothing, to the caller's answer. The steps run in call watchers owned by the notifier, so
 * they advance with the event loop, and destroying the notifier drops the answers still awaited.
 * Sounds branch off to the sound player where the server plays none or the capabilities call
 * fails. Closing before exit is the one step that blocks.
 */
#include "platform/DesktopNotifier.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QIcon>
#include <QImage>
#include <QVariantMap>
#include <cstdio>
#include <utility>

#include "platform/SoundPlayer.h"

namespace memvane {

namespace {

const QString& serviceName() {
    static const QString kService = QStringLiteral("org.freedesktop.Notifications");
    return kService;
}

const QString& objectPath() {
    static const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    return kPath;
}

// The interface bears the same name as the service, hence the two uses of serviceName().
QDBusMessage methodCall(const QString& method) {
    return QDBusMessage::createMethodCall(serviceName(), objectPath(), serviceName(), method);
}

// The picture as the "image-data" hint: (iiibiiay), width, height, row
// length in bytes, alpha, bits per sample, channels, RGBA bytes.
QDBusArgument imageData(const QImage& picture) {
    // This format fixes the byte order in memory as R, G, B, A on any machine, which the 8 bits
    // and 4 channels below rely on.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument argument;
    argument.beginStructure();
    // The C++ types streamed here make up the D-Bus signature, so the cast matters: bytesPerLine()
    // is a qsizetype and would not go out as a 32-bit integer. A picture 64 pixels wide has rows
    // of 64 * 4 = 256 bytes. The QByteArray copies the pixels, so the argument outlives `rgba`.
    argument << rgba.width() << rgba.height() << static_cast<int>(rgba.bytesPerLine()) << true << 8
             << 4
             << QByteArray(reinterpret_cast<const char*>(rgba.constBits()),
                           static_cast<qsizetype>(rgba.sizeInBytes()));
    argument.endStructure();
    return argument;
}

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // Only the server's signals: the bus tracks who owns its name.
    bus_.connect(serviceName(), objectPath(), serviceName(), QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(serviceName(), objectPath(), serviceName(), QStringLiteral("NotificationClosed"),
                 this, SLOT(onNotificationClosed(uint, uint)));
    auto* serverWatch = new QDBusServiceWatcher(serviceName(), bus_,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(serverWatch, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& /*name*/, const QString& /*oldOwner*/, const QString& newOwner) {
                // An empty new owner means that the name was given up. When one server replaces
                // another directly, this emits true without a false before it, so a receiver must
                // drop its old ids on true as well.
                emit serverChanged(!newOwner.isEmpty());
            });
}

// Defined here, where SoundPlayer is a complete type: the header only declares it, and the
// unique_ptr must be able to delete it.
DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::setSoundPlayer(std::unique_ptr<SoundPlayer> player) {
    soundPlayer_ = std::move(player);
}

QString DesktopNotifier::bodyText(const QString& text, bool markup) {
    QString body = text;
    // Sizes count UTF-16 units: a text of 500 stays whole, one of 501 keeps 500 and gains the
    // ellipsis.
    if (body.size() > kMaxBodyLength) {
        qsizetype cut = kMaxBodyLength;
        // A character outside the basic plane takes two units. If the last unit kept is the first
        // half of such a pair, the cut moves back to 499 rather than leave half a character.
        if (body.at(cut - 1).isHighSurrogate()) {
            --cut;
        }
        body = body.left(cut) + QChar(0x2026);
    }
    // Escaping comes after the cut, so that no entity such as "&amp;" is cut in two; the escaped
    // text may therefore exceed the limit.
    return markup ? body.toHtmlEscaped() : body;
}

void DesktopNotifier::notify(const DesktopNotification& notification, Answer answer) {
    // The capabilities are asked anew for each notification, so a server that was replaced in
    // between is met with its own abilities.
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(methodCall(QStringLiteral("GetCapabilities"))), this);
    // The lambda holds copies of the notification and the answer, because notify() has returned by
    // the time it runs.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notification, answer = std::move(answer)](QDBusPendingCallWatcher* call) {
                // Deleted later, not at once, since the watcher is still emitting the signal that
                // runs this lambda.
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (reply.isError()) {
                    // No server, or none that answers: nothing plays the
                    // sound but the program.
                    playOwnSound(notification);
                    fail(reply.error().message(), answer);
                    return;
                }
                send(notification, reply.value(), answer);
            });
}

void DesktopNotifier::send(const DesktopNotification& notification, const QStringList& capabilities,
                           const Answer& answer) {
    const bool offersActions = capabilities.contains(QStringLiteral("actions"));
    QStringList actions;
    // Keys and labels alternate in one flat list, so two actions make four strings.
    if (offersActions) {
        for (const auto& [key, label] : notification.actions) {
            actions << key << label;
        }
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), notification.desktopEntry);
    hints.insert(QStringLiteral("category"), notification.category);
    if (offersActions) {
        // Stays when an action is chosen: the program withdraws it once the
        // reminder is dealt with.
        hints.insert(QStringLiteral("resident"), true);
    }
    if (!notification.picture.isNull() && !QIcon::hasThemeIcon(notification.iconName)) {
        hints.insert(QStringLiteral("image-data"),
                     QVariant::fromValue(imageData(notification.picture)));
    }
    if (notification.soundName.isEmpty()) {
        hints.insert(QStringLiteral("suppress-sound"), true);
    } else {
        hints.insert(QStringLiteral("sound-name"), notification.soundName);
        if (!capabilities.contains(QStringLiteral("sound"))) {
            // Asked before the notification is sent, so that the answer
            // comes before the notification's.
            playUnlessPaused(notification);
        }
    }
    QDBusMessage message = methodCall(QStringLiteral("Notify"));
    const bool markup = capabilities.contains(QStringLiteral("body-markup"));
    // The order and types of these arguments must match the signature of Notify. The id 0 asks for
    // a new notification instead of replacing one already shown.
    message << notification.appName << NotificationId{0} << notification.iconName
            << notification.summary << bodyText(notification.body, markup) << actions << hints
            << int{0};  // never expires
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, answer](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    fail(reply.error().message(), answer);
                    return;
                }
                // A success arms the message again, so the next failure is printed once more.
                failureSaid_ = false;
                answer(reply.value());
            });
}

void DesktopNotifier::playUnlessPaused(const DesktopNotification& notification) {
    if (soundPlayer_ == nullptr) {
        return;
    }
    // Only dunst says plainly whether its "do not disturb" is on (property
    // "paused" of org.dunstproject.cmd0); any other server, which does not
    // answer, is taken to want the sound. A server that plays sounds
    // applies its own "do not disturb" itself.
    QDBusMessage message = QDBusMessage::createMethodCall(
        serviceName(), objectPath(), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    message << QStringLiteral("org.dunstproject.cmd0") << QStringLiteral("paused");
    // Notify does not wait for this reply; the sound starts whenever the reply, or its error,
    // arrives.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notification](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *call;
                if (!reply.isError()) {
                    const QVariant paused = reply.value().variant();
                    // Just a boolean true silences the sound; an error or a value of another type
                    // falls through to playing it.
                    if (paused.typeId() == QMetaType::Bool && paused.toBool()) {
                        return;
                    }
                }
                playOwnSound(notification);
            });
}

void DesktopNotifier::playOwnSound(const DesktopNotification& notification) {
    // The name is tested here too, because the failure path in notify() arrives without the test
    // that send() makes.
    if (soundPlayer_ != nullptr && !notification.soundName.isEmpty()) {
        soundPlayer_->play(notification.soundName, notification.summary);
    }
}

void DesktopNotifier::fail(const QString& why, const Answer& answer) {
    // The flag limits the printing alone: the answer below is called on each failure, so a caller
    // is not left waiting.
    if (!failureSaid_) {
        failureSaid_ = true;
        std::fprintf(stderr, "memvane: %s\n",
                     qUtf8Printable(tr("no desktop notification could be shown (%1); the next "
                                       "due reminder tries again")
                                        .arg(why)));
    }
    answer(std::nullopt);
}

void DesktopNotifier::close(NotificationId id) {
    QDBusMessage message = methodCall(QStringLiteral("CloseNotification"));
    message << id;
    // The reply is not watched, so a failed withdrawal passes silently.
    bus_.asyncCall(message);
}

void DesktopNotifier::closeBeforeExit(const std::vector<NotificationId>& ids) {
    // Sent together, so that a hung server costs the one timeout.
    constexpr int kTimeoutMs = 1000;
    std::vector<QDBusPendingCall> calls;
    // With no ids, nothing is sent and the function returns at once.
    calls.reserve(ids.size());
    for (const NotificationId id : ids) {
        QDBusMessage message = methodCall(QStringLiteral("CloseNotification"));
        message << id;
        calls.push_back(bus_.asyncCall(message, kTimeoutMs));
    }
    for (QDBusPendingCall& call : calls) {
        // An error reply ends the wait just as a success does, and the result is not looked at.
        call.waitForFinished();
    }
}

void DesktopNotifier::onActionInvoked(uint id, const QString& actionKey) {
    // No ids are kept here, so whichever id the server names is passed on; a receiver has to match
    // it against the ids its answers gave.
    emit actionInvoked(id, actionKey);
}

void DesktopNotifier::onNotificationClosed(uint id, uint /*reason*/) {
    emit notificationClosed(id);
}

}  // namespace memvane
