#pragma once

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

namespace memvane {

// A command on the shown reminder found it with another text in the file:
// another writer, or a hand edit, changed it since the window showed it.
// Nothing was done, and the window now shows it as the file holds it. Names
// the reminder by its date as the pending list shows it, in the user's
// language.
class ChangedReminderError final : public std::runtime_error {
public:
    explicit ChangedReminderError(const QString& listDate)
        : std::runtime_error(
              QCoreApplication::translate("memvane::ChangedReminderError",
                                          "The reminder of %1 was changed elsewhere; the window "
                                          "now shows it as it stands")
                  .arg(listDate)
                  .toStdString()) {}
};

}  // namespace memvane
