#include "check/DueCheck.h"

namespace memvane {

DueScanResult DueCheck::run(const ReminderIni& file, const Clock& clock) {
    DueScanResult result = checkReminderFile(file, clock, locale_, collator_);
    fileTooLargeIsNews_ = result.fileTooLarge && !fileTooLarge_;
    fileTooLarge_ = result.fileTooLarge;
    return result;
}

}  // namespace memvane
