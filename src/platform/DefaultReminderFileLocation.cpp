#include "platform/DefaultReminderFileLocation.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

#include "platform/ExecutablePath.h"

namespace memvane {

std::filesystem::path userDataFolder() {
    // Qt 6.4's QStandardPaths takes a relative $XDG_DATA_HOME as it stands,
    // which would put the reminders under whatever folder the program was
    // started in; the base directories say to ignore it.
    std::filesystem::path dataHome(qgetenv("XDG_DATA_HOME").toStdString());
    if (dataHome.is_absolute()) {
        return dataHome;
    }
    return std::filesystem::path(QDir::homePath().toStdString()) / ".local" / "share";
}

ReminderFileLocation defaultReminderFileLocation() {
    return chooseReminderFile(runningExecutablePath().parent_path(), userDataFolder());
}

}  // namespace memvane
