/*
 * Carries the unread state from one run to the next, so only a change into it yields a message; a
 * missing file counts as readable.
 */
#include "check/DueCheck.h"

namespace memvane {

DueScanResult DueCheck::run(const ReminderIni& file, const Clock& clock) {
    DueScanResult result = checkReminderFile(file, clock, locale_, collator_);
    readFailureNews_.clear();
    if (result.fileUnread() && !fileUnread_) {
        readFailureNews_ = ReminderIni::unreadableMessage(file.fileName(), result.fileStatus);
    }
    fileUnread_ = result.fileUnread();
    return result;
}

}  // namespace memvane
