#include "ui/DateTimePicker.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <cmath>

#include "ui/QtDateTime.h"

namespace memvane {

namespace {

const QDate kFirstDate(1899, 12, 30);
const QDate kLastDate(9999, 12, 31);
const QString kTimeFormat = QStringLiteral("hh:mm AP");

}  // namespace

DateTimePicker::DateTimePicker(Kind kind, QWidget* parent) : QDateTimeEdit(parent), kind_(kind) {
    // The value is a wall-clock time; UTC keeps daylight-saving changes out.
    setTimeSpec(Qt::UTC);
    if (kind_ == Kind::Date) {
        setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
        setCalendarPopup(true);
        setDateRange(kFirstDate, kLastDate);
    } else {
        setDisplayFormat(kTimeFormat);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
}

TDateTime DateTimePicker::Value() const {
    if (kind_ == Kind::Date) {
        return FromQDateTime(QDateTime(date(), QTime(0, 0), Qt::UTC));
    }
    return FromQDateTime(dateTime());
}

void DateTimePicker::SetValue(TDateTime value) {
    if (kind_ == Kind::Date) {
        setDate(ToQDateTime(std::trunc(value)).date());
        return;
    }
    // A time-only editor keeps its date within a range of one day; that
    // range moves to the new value's day first.
    const QDateTime given = ToQDateTime(value);
    const QDate day = given.date();
    setDateTimeRange(QDateTime(day, QTime(0, 0), Qt::UTC),
                     QDateTime(day, QTime(23, 59, 59, 999), Qt::UTC));
    setDateTime(given);
}

bool DateTimePicker::focusNextPrevChild(bool next) {
    // Leave the control instead of stepping to its next field.
    return QWidget::focusNextPrevChild(next);
}

}  // namespace memvane
