#pragma once

#include <QDateTimeEdit>

#include "store/DateTime.h"

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace memvane {

// The reminder window's date and time pickers. Each holds a date-time value
// (days since 30 December 1899, the fraction the time of day) and shows one
// side of it:
//   Date: the locale's long date with a drop-down calendar, from
//         30 December 1899 to 31 December 9999; the value is the whole day.
//   Time: "hh:mm AP" with spin editing; the value keeps the date and the
//         seconds and milliseconds it was given, so stepping or typing the
//         hour, the minutes or AM/PM leaves them.
// Tab and Shift+Tab move to the next or previous control, as in every other
// control of the window; the arrow keys move between the fields. A paste
// that offers no text (Ctrl+V after the program that copied has ended, a
// middle-click with nothing selected) leaves the field as it was, where the
// editor would otherwise remove the selected part.
class DateTimePicker final : public QDateTimeEdit {
public:
    enum class Kind { Date, Time };

    DateTimePicker(Kind kind, QWidget* parent);

    Kind kind() const { return kind_; }
    DateTime value() const;
    void setValue(DateTime value);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Kind kind_;
};

}  // namespace memvane
