/*
 * Checks that date and time values survive the trip into Qt's types and through the two kinds of
 * picker. Expected values are built from calendar fields with at(), then compared after
 * conversion, after setValue() or after typed keys.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTest>
#include <QTime>
#include <QWidget>

#include "store/DateTime.h"
#include "ui/DateTimePicker.h"
#include "ui/QtDateTime.h"

namespace memvane {
namespace {

DateTime at(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return encodeDateTime(DateTimeFields{year, month, day, hour, minute, second, millisecond});
}

TEST(QtDateTimeTest, ConvertsBothWaysToTheMillisecond) {
    // The last value falls in the hour that Central European clocks skip in spring; conversion
    // through local time could shift it, UTC does not.
    for (const DateTime value :
         {DateTime(), at(2024, 3, 5, 14, 7, 9, 480), at(1899, 12, 30, 23, 59, 59, 999),
          at(9999, 12, 31, 23, 59, 59, 999), at(2024, 3, 31, 2, 30, 0, 1)}) {
        SCOPED_TRACE(value.days());
        const QDateTime converted = toQDateTime(value);
        EXPECT_EQ(decodeDateTime(fromQDateTime(converted)), decodeDateTime(value));
    }
    EXPECT_EQ(toQDateTime(at(2024, 3, 5, 14, 7, 9, 480)),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 480), Qt::UTC));
    // Day 0 is 30 December 1899, so noon on it is 0.5.
    EXPECT_EQ(fromQDateTime(QDateTime(QDate(1899, 12, 30), QTime(12, 0), Qt::UTC)).days(), 0.5);
}

TEST(DateTimePickerTest, TimePickerHoldsTheWholeValueItWasGiven) {
    QWidget parent;
    DateTimePicker picker(DateTimePicker::Kind::Time, &parent);
    for (const DateTime value : {at(2024, 3, 5, 14, 7, 9, 480), at(2030, 1, 2, 0, 0, 59, 999),
                                 at(1999, 12, 31, 23, 59, 59, 1)}) {
        SCOPED_TRACE(value.days());
        picker.setValue(value);
        EXPECT_EQ(picker.value(), value);
    }
    EXPECT_EQ(picker.text(), "11:59 PM");
}

TEST(DateTimePickerTest, DatePickerHoldsWholeDaysWithinItsRange) {
    QWidget parent;
    DateTimePicker picker(DateTimePicker::Kind::Date, &parent);
    picker.setValue(at(2024, 3, 5, 14, 7, 9, 480));
    EXPECT_EQ(picker.value(), at(2024, 3, 5, 0, 0, 0, 0));
    picker.setValue(at(9999, 12, 31, 23, 0, 0, 0));
    EXPECT_EQ(picker.date(), QDate(9999, 12, 31));
    // 0.75 is 18:00 on day 0; dropping the time leaves exactly the default value.
    picker.setValue(DateTime::fromDays(0.75));
    EXPECT_EQ(picker.date(), QDate(1899, 12, 30));
    EXPECT_EQ(picker.value(), DateTime());
}

TEST(DateTimePickerTest, EditingTheTimeKeepsSecondsAndMilliseconds) {
    QWidget parent;
    DateTimePicker picker(DateTimePicker::Kind::Time, &parent);
    parent.show();
    // Key presses reach the picker's sections reliably only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    picker.setValue(at(2024, 3, 5, 14, 7, 9, 480));
    picker.setFocus(Qt::TabFocusReason);
    picker.setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClick(&picker, Qt::Key_Up);
    picker.setSelectedSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(&picker, Qt::Key_Up);
    picker.setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(&picker, "09");
    // Up makes the hour 15, then the minute 8. Typing 09 sets the hour on the 12-hour display,
    // which stays at PM, hence 21.
    EXPECT_EQ(picker.value(), at(2024, 3, 5, 21, 8, 9, 480));
}

}  // namespace
}  // namespace memvane
