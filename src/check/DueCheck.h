#pragma once

#include <string>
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
// whether a file that could not be read has been reported.
class DueCheck final {
public:
    explicit DueCheck(LocaleValues locale) : locale_(std::move(locale)) {}

    // One run: reads section "Reminders" once, then takes the present key
    // from the clock, then scans (checkReminderFile).
    DueScanResult run(const ReminderIni& file, const Clock& clock);
    // The last run could not read the file, and that is news: the message
    // that says why ("Unable to read <path>: ..."). It is said once, and
    // again only after a run that could read the file. Empty otherwise.
    const std::string& readFailureNews() const { return readFailureNews_; }

private:
    LocaleValues locale_;
    PendingLineCollator collator_;
    bool fileUnread_ = false;
    std::string readFailureNews_;
};

}  // namespace memvane
