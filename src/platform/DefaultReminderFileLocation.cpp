#include "platform/DefaultReminderFileLocation.h"

#include <QStandardPaths>
#include <QString>

#include "platform/ExecutablePath.h"

namespace memvane {

ReminderFileLocation defaultReminderFileLocation() {
    // Qt reads $XDG_DATA_HOME and falls back to ~/.local/share when it is
    // unset or not absolute.
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return chooseReminderFile(runningExecutablePath().parent_path(),
                              std::filesystem::path(dataFolder.toStdString()));
}

}  // namespace memvane
