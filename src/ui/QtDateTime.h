#pragma once

#include <QDateTime>

#include "store/DateTime.h"

namespace memvane {

// The widgets' date-time for a date-time value, to the millisecond. The
// result is in UTC only so that no daylight-saving gap or overlap can shift
// the wall-clock time: both sides are local wall-clock times.
QDateTime toQDateTime(DateTime value);

// The date-time value of a widget's date-time (its date and time as shown,
// whatever its Qt::TimeSpec).
DateTime fromQDateTime(const QDateTime& dateTime);

}  // namespace memvane
