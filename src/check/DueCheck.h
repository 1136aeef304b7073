#pragma once

#include <utility>

#include "check/DueScan.h"
#include "check/PendingLineCollator.h"
#include "store/Clock.h"
#include "store/LocaleValues.h"
#include "store/ReminderIni.h"

namespace memvane {

// The due check's runs over the reminder file, with what lasts from one run
// to the next: the pending list's order in the user's locale, whose
// collator is made once (opening one costs far more than a run), and
// whether a file too large to be read has been reported.
class DueCheck final {
public:
    explicit DueCheck(LocaleValues locale) : locale_(std::move(locale)) {}

    // One run: reads section "Reminders" once, then takes the present key
    // from the clock, then scans (checkReminderFile).
    DueScanResult run(const ReminderIni& file, const Clock& clock);
    // The last run found the file too large to be read, and that is news:
    // it is said once, and again only after a run that could read it.
    bool fileTooLargeIsNews() const { return fileTooLargeIsNews_; }

private:
    LocaleValues locale_;
    PendingLineCollator collator_;
    bool fileTooLarge_ = false;
    bool fileTooLargeIsNews_ = false;
};

}  // namespace memvane
