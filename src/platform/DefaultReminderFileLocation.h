#pragma once

#include "store/ReminderFileLocation.h"

namespace memvane {

// The reminder file of the running executable and the present user
// (chooseReminderFile): writability as access(2) tells it for the real user,
// the data folder as Qt finds it from $XDG_DATA_HOME and $HOME.
ReminderFileLocation defaultReminderFileLocation();

}  // namespace memvane
