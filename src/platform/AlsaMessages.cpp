#include "platform/AlsaMessages.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace memvane {

namespace {

std::atomic<std::uint64_t> caught{0};

// The form of libasound's error handler (snd_lib_error_handler_t). The
// message itself is left alone: nobody reads it.
extern "C" void countAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/,
                                 int /*err*/, const char* /*format*/, ...) {
    caught.fetch_add(1, std::memory_order_relaxed);
}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void installHandler() {
    // The copy of libasound that libcanberra's ALSA driver loads later is
    // this one, by its soname: the handler is set for it as well. Loaded
    // here, not linked, so that the program needs no ALSA to start, and
    // kept for the life of the process, as the driver keeps it.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return;
    }
    const auto setHandler =
        reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) {
        setHandler(countAlsaMessage);
    }
}

}  // namespace

void catchAlsaMessages() {
    static std::once_flag installed;
    std::call_once(installed, installHandler);
}

std::uint64_t caughtAlsaMessages() {
    return caught.load(std::memory_order_relaxed);
}

}  // namespace memvane
