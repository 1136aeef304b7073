#pragma once

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

namespace memvane {

// A command on a listed or shown reminder found it no longer in the file:
// another writer, or a hand edit, changed or deleted it meanwhile. Names the
// reminder by its date as the pending list shows it, in the user's language.
class VanishedReminderError final : public std::runtime_error {
public:
    explicit VanishedReminderError(const QString& listDate)
        : std::runtime_error(QCoreApplication::translate(
                                 "memvane::VanishedReminderError",
                                 "Unable to find the reminder of %1; it was changed elsewhere")
                                 .arg(listDate)
                                 .toStdString()) {}
};

}  // namespace memvane
