#pragma once

#include "store/ReminderFileLocation.h"

namespace memvane {

// The reminder file of the running executable and the present user
// (chooseReminderFile): writability by the rule the writer keeps, the data
// folder that userDataFolder gives.
ReminderFileLocation defaultReminderFileLocation();

// The user's data folder of the XDG base directories: $XDG_DATA_HOME when it
// is an absolute path, else (unset, empty or relative) ~/.local/share.
std::filesystem::path userDataFolder();

}  // namespace memvane
