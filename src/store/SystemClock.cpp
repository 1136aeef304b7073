#include "store/SystemClock.h"

#include <chrono>
#include <ctime>

namespace memvane {

DateTime SystemClock::now() const {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    using std::chrono::seconds;

    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto wholeSeconds = std::chrono::floor<seconds>(sinceEpoch);
    const auto millis = duration_cast<milliseconds>(sinceEpoch - wholeSeconds).count();

    const std::time_t time = static_cast<std::time_t>(wholeSeconds.count());
    // localtime_r keeps the zone it last read; tzset() reads it again when
    // /etc/localtime has changed (a laptop that follows the zone it is in),
    // so a reminder comes due at the new zone's time without a restart.
    tzset();
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return {};
    }
    DateTimeFields fields;
    fields.year = local.tm_year + 1900;
    fields.month = local.tm_mon + 1;
    fields.day = local.tm_mday;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    // A leap second is shown as the last second of its minute.
    fields.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    fields.millisecond = static_cast<int>(millis);
    return encodeDateTime(fields);
}

}  // namespace memvane
