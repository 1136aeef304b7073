#include "platform/DefaultReminderFileLocation.h"

#include <unistd.h>

#include <QStandardPaths>
#include <QString>

#include "platform/ExecutablePath.h"

namespace memvane {

namespace {

bool accessWritable(const std::filesystem::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

ReminderFileLocation defaultReminderFileLocation() {
    // Qt reads $XDG_DATA_HOME and falls back to ~/.local/share when it is
    // unset or not absolute.
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return chooseReminderFile(runningExecutablePath().parent_path(),
                              std::filesystem::path(dataFolder.toStdString()), accessWritable);
}

}  // namespace memvane
