#pragma once

#include "store/ReminderFileLocation.h"

namespace memvane {

// The reminder file of the running executable and the present user
// (chooseReminderFile): writability by the rule the writer keeps, the data
// folder as Qt finds it from $XDG_DATA_HOME and $HOME.
ReminderFileLocation defaultReminderFileLocation();

}  // namespace memvane
