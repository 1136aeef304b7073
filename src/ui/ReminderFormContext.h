#pragma once

#include <filesystem>
#include <functional>

#include "store/Clock.h"
#include "store/LocaleValues.h"

namespace memvane {

// What the reminder window takes from outside: the present moment, the
// user's regional values and the reminder file. Tests pass their own.
struct ReminderFormContext {
    std::reference_wrapper<const Clock> clock;
    LocaleValues locale;
    // Empty: the default place (defaultReminderFileLocation).
    std::filesystem::path reminderFilePath;
    // The given file is the per-user one: its folder is made on the first
    // write.
    bool reminderFileInUserData = false;
};

}  // namespace memvane
