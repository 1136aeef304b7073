#include "platform/CanberraSoundPlayer.h"

#include <canberra.h>

#include <QCoreApplication>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "MemvaneIdentity.h"
#include "platform/AlsaMessages.h"

namespace memvane {

namespace {

struct Sound {
    std::string name;
    std::string description;
};

// How a sound went: libcanberra's code (CA_SUCCESS when it was played).
struct Outcome {
    int code = CA_SUCCESS;
    bool played() const { return code == CA_SUCCESS; }
};

// The longest a sound may play; one longer is cut.
constexpr auto kLongestSound = std::chrono::seconds(60);

QString translated(const char* text) {
    return QCoreApplication::translate("CanberraSoundPlayer", text);
}

// Why a sound failed, in the user's words and language: libcanberra's own
// texts are English and name its internals ("File or data not found" for a
// missing sound card). `atDevice`: ALSA complained while the sound failed,
// so the sound file was found and the sound device is what failed.
QString failureText(int code, bool atDevice, const std::string& soundName) {
    switch (code) {
        case CA_ERROR_NOTFOUND:
            if (atDevice) {
                return translated(
                    QT_TRANSLATE_NOOP("CanberraSoundPlayer", "no sound device was found"));
            }
            return translated(QT_TRANSLATE_NOOP("CanberraSoundPlayer",
                                                "the desktop's sound theme has no sound %1"))
                .arg(QString::fromStdString(soundName));
        case CA_ERROR_NODRIVER:
            return translated(
                QT_TRANSLATE_NOOP("CanberraSoundPlayer", "no sound system was found"));
        case CA_ERROR_NOTAVAILABLE:
            return translated(QT_TRANSLATE_NOOP("CanberraSoundPlayer",
                                                "the sound device is busy or not available"));
        case CA_ERROR_ACCESS:
            return translated(
                QT_TRANSLATE_NOOP("CanberraSoundPlayer", "access to the sound device was refused"));
        case CA_ERROR_IO:
            return translated(QT_TRANSLATE_NOOP(
                "CanberraSoundPlayer", "the sound could not be read or sent to the sound device"));
        case CA_ERROR_NOTSUPPORTED:
            return translated(QT_TRANSLATE_NOOP("CanberraSoundPlayer",
                                                "the sound system cannot play this sound"));
        case CA_ERROR_CORRUPT:
            return translated(
                QT_TRANSLATE_NOOP("CanberraSoundPlayer", "the sound file is damaged"));
        case CA_ERROR_TOOBIG:
            return translated(
                QT_TRANSLATE_NOOP("CanberraSoundPlayer", "the sound file is too large"));
        case CA_ERROR_DISABLED:
            return translated(
                QT_TRANSLATE_NOOP("CanberraSoundPlayer", "sounds are turned off on this desktop"));
        case CA_ERROR_DISCONNECTED:
            return translated(QT_TRANSLATE_NOOP("CanberraSoundPlayer",
                                                "the connection to the sound server was lost"));
        default:
            if (atDevice) {
                return translated(
                    QT_TRANSLATE_NOOP("CanberraSoundPlayer", "the sound device failed"));
            }
            return translated(QT_TRANSLATE_NOOP("CanberraSoundPlayer",
                                                "the sound system failed (libcanberra error %1)"))
                .arg(code);
    }
}

// libcanberra's answer when a sound is over, from a thread of its own.
struct Finish {
    std::mutex mutex;
    std::condition_variable over;
    bool done = false;
    int code = CA_SUCCESS;
};

extern "C" void soundFinished(ca_context* /*context*/, uint32_t /*id*/, int code, void* data) {
    auto* finish = static_cast<Finish*>(data);
    const std::lock_guard lock(finish->mutex);
    finish->done = true;
    finish->code = code;
    finish->over.notify_all();
}

struct ContextDeleter {
    void operator()(ca_context* context) const { ca_context_destroy(context); }
};
struct PropertiesDeleter {
    void operator()(ca_proplist* properties) const { ca_proplist_destroy(properties); }
};

using Context = std::unique_ptr<ca_context, ContextDeleter>;

// A context of libcanberra on the driver and device given, opened.
Outcome openContext(const std::string& driver, const std::string& device, Context& context) {
    ca_context* made = nullptr;
    if (const int code = ca_context_create(&made); code != CA_SUCCESS) {
        return {code};
    }
    Context opened(made);
    if (!driver.empty()) {
        if (const int code = ca_context_set_driver(opened.get(), driver.c_str());
            code != CA_SUCCESS) {
            return {code};
        }
    }
    if (!device.empty()) {
        if (const int code = ca_context_change_device(opened.get(), device.c_str());
            code != CA_SUCCESS) {
            return {code};
        }
    }
    const std::string programName(kProgramName);
    const std::string applicationId(kApplicationId);
    ca_context_change_props(opened.get(), CA_PROP_APPLICATION_NAME, programName.c_str(),
                            CA_PROP_APPLICATION_ID, applicationId.c_str(),
                            CA_PROP_APPLICATION_ICON_NAME, applicationId.c_str(), nullptr);
    if (const int code = ca_context_open(opened.get()); code != CA_SUCCESS) {
        return {code};
    }
    context = std::move(opened);
    return {CA_SUCCESS};
}

// Plays one sound to its end on an open context.
Outcome playOne(ca_context* context, const Sound& sound) {
    ca_proplist* madeList = nullptr;
    if (const int code = ca_proplist_create(&madeList); code != CA_SUCCESS) {
        return {code};
    }
    const std::unique_ptr<ca_proplist, PropertiesDeleter> properties(madeList);
    ca_proplist_sets(properties.get(), CA_PROP_EVENT_ID, sound.name.c_str());
    ca_proplist_sets(properties.get(), CA_PROP_EVENT_DESCRIPTION, sound.description.c_str());
    // Played once in a while: not worth keeping in the sound server.
    ca_proplist_sets(properties.get(), CA_PROP_CANBERRA_CACHE_CONTROL, "never");
    // On the heap: should the sound be cut, its callback may still come.
    auto* const finish = new Finish;
    if (const int code = ca_context_play_full(context, 1, properties.get(), soundFinished, finish);
        code != CA_SUCCESS) {
        delete finish;
        return {code};
    }
    std::unique_lock lock(finish->mutex);
    if (!finish->over.wait_for(lock, kLongestSound, [finish] { return finish->done; })) {
        lock.unlock();
        ca_context_cancel(context, 1);
        lock.lock();
        if (!finish->over.wait_for(lock, std::chrono::seconds(5),
                                   [finish] { return finish->done; })) {
            // Left to a callback that never came: a few bytes, once.
            return {CA_SUCCESS};
        }
    }
    const int code = finish->code;
    lock.unlock();
    delete finish;
    if (code != CA_SUCCESS) {
        return {code};
    }
    return {CA_SUCCESS};
}

}  // namespace

struct CanberraSoundPlayer::Shared {
    std::string driver;
    std::string device;
    Done done;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<Sound> waiting;
    bool started = false;
    bool stopping = false;
    bool threadEnded = false;
    // Used on the player's thread only.
    bool failureSaid = false;
};

namespace {

// How long an open context waits for the next sound before it is closed.
constexpr auto kIdleContext = std::chrono::seconds(2);
// How long after its last sound a context is closed at the earliest:
// libcanberra's ALSA driver lets its player thread go on for a moment after
// it reports the end of a sound, and closing the context unloads the
// driver, whose code that thread may still run.
constexpr auto kSettling = std::chrono::milliseconds(200);

void serve(const std::shared_ptr<CanberraSoundPlayer::Shared>& shared) {
    // Before libcanberra first loads its ALSA driver.
    catchAlsaMessages();
    Context context;
    auto lastSound = std::chrono::steady_clock::now();
    const auto close = [&] {
        if (context != nullptr) {
            std::this_thread::sleep_until(lastSound + kSettling);
            context.reset();
        }
    };
    for (;;) {
        Sound sound;
        {
            std::unique_lock lock(shared->mutex);
            const auto ready = [&] { return shared->stopping || !shared->waiting.empty(); };
            if (context == nullptr) {
                shared->wake.wait(lock, ready);
            } else if (!shared->wake.wait_for(lock, kIdleContext, ready)) {
                lock.unlock();
                close();
                continue;
            }
            if (shared->stopping) {
                lock.unlock();
                close();
                lock.lock();
                shared->threadEnded = true;
                shared->ended.notify_all();
                return;
            }
            sound = std::move(shared->waiting.front());
            shared->waiting.pop_front();
        }
        const std::uint64_t alsaMessagesBefore = caughtAlsaMessages();
        Outcome outcome;
        if (context == nullptr) {
            outcome = openContext(shared->driver, shared->device, context);
        }
        if (context != nullptr) {
            outcome = playOne(context.get(), sound);
            lastSound = std::chrono::steady_clock::now();
            if (!outcome.played()) {
                // The sound server may be gone: the next sound opens anew.
                close();
            }
        }
        QString why;
        if (!outcome.played()) {
            why = failureText(outcome.code, caughtAlsaMessages() != alsaMessagesBefore, sound.name);
        }
        if (!outcome.played() && !shared->failureSaid) {
            shared->failureSaid = true;
            std::fprintf(
                stderr, "memvane: %s\n",
                qUtf8Printable(
                    translated(QT_TRANSLATE_NOOP("CanberraSoundPlayer",
                                                 "the reminder sound could not be played (%1)"))
                        .arg(why)));
        }
        if (shared->done) {
            shared->done(outcome.played(), why);
        }
    }
}

}  // namespace

CanberraSoundPlayer::CanberraSoundPlayer(const QString& driver, const QString& device, Done done)
    : shared_(std::make_shared<Shared>()) {
    shared_->driver = driver.toStdString();
    shared_->device = device.toStdString();
    shared_->done = std::move(done);
}

CanberraSoundPlayer::~CanberraSoundPlayer() {
    std::unique_lock lock(shared_->mutex);
    if (!shared_->started) {
        return;
    }
    shared_->stopping = true;
    shared_->wake.notify_all();
    // The thread keeps what it shares with the player alive, should it
    // still be waiting on the sound server.
    shared_->ended.wait_for(lock, std::chrono::seconds(1), [this] { return shared_->threadEnded; });
}

void CanberraSoundPlayer::play(const QString& name, const QString& description) {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) {
        return;
    }
    shared_->waiting.push_back({name.toStdString(), description.toStdString()});
    if (!shared_->started) {
        shared_->started = true;
        std::thread(serve, shared_).detach();
    }
    shared_->wake.notify_one();
}

}  // namespace memvane
