#include "ui/DateTimePicker.h"

#include <QClipboard>
#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QTime>

#include "ui/QtDateTime.h"

namespace memvane {

namespace {

const QDate kFirstDate(1899, 12, 30);
const QDate kLastDate(9999, 12, 31);
const QString kTimeFormat = QStringLiteral("hh:mm AP");

bool offersText(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data != nullptr && data->hasText() && !data->text().isEmpty();
}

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
    // A middle-click reaches the editor inside, not this control.
    lineEdit()->installEventFilter(this);
}

DateTime DateTimePicker::value() const {
    if (kind_ == Kind::Date) {
        return fromQDateTime(QDateTime(date(), QTime(0, 0), Qt::UTC));
    }
    return fromQDateTime(dateTime());
}

void DateTimePicker::setValue(DateTime value) {
    if (kind_ == Kind::Date) {
        setDate(toQDateTime(value.date()).date());
        return;
    }
    // A time-only editor keeps its date within a range of one day; that
    // range moves to the new value's day first.
    const QDateTime given = toQDateTime(value);
    const QDate day = given.date();
    setDateTimeRange(QDateTime(day, QTime(0, 0), Qt::UTC),
                     QDateTime(day, QTime(23, 59, 59, 999), Qt::UTC));
    setDateTime(given);
}

bool DateTimePicker::focusNextPrevChild(bool next) {
    // Leave the control instead of stepping to its next field, which is
    // what QDateTimeEdit's own override does: so past it, to QWidget's.
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

void DateTimePicker::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !offersText(QClipboard::Clipboard)) {
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

bool DateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
        !offersText(QClipboard::Selection)) {
        return true;
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

}  // namespace memvane
