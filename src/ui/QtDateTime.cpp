/*
 * Carries date-times between the store's type and Qt's field by field, from year to millisecond,
 * so neither direction converts between time zones.
 */
#include "ui/QtDateTime.h"

#include <QDate>
#include <QTime>

namespace memvane {

QDateTime toQDateTime(DateTime value) {
    const DateTimeFields fields = decodeDateTime(value);
    return QDateTime(QDate(fields.year, fields.month, fields.day),
                     QTime(fields.hour, fields.minute, fields.second, fields.millisecond), Qt::UTC);
}

DateTime fromQDateTime(const QDateTime& dateTime) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    DateTimeFields fields;
    fields.year = date.year();
    fields.month = date.month();
    fields.day = date.day();
    fields.hour = time.hour();
    fields.minute = time.minute();
    fields.second = time.second();
    fields.millisecond = time.msec();
    // A null QDateTime gives month 0 and hour -1; fields that fail the check become a default
    // DateTime and never reach encodeDateTime.
    return isValidDateTime(fields) ? encodeDateTime(fields) : DateTime();
}

}  // namespace memvane
