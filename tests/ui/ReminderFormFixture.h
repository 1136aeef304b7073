#pragma once

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "FormParts.h"
#include "ManualClock.h"
#include "TempDir.h"
#include "platform/Application.h"
#include "store/DateTime.h"
#include "store/LocaleValues.h"
#include "ui/DateTimePicker.h"
#include "ui/ReminderForm.h"

namespace memvane::testing {

// 5 March 2024, 14:07:09.480: the present moment of every test unless it
// moves the clock.
inline DateTime at(int year, int month, int day, int hour, int minute, int second,
                   int millisecond = 0) {
    return encodeDateTime(DateTimeFields{year, month, day, hour, minute, second, millisecond});
}

// A reminder window on a reminder file in a fresh folder, with a clock the
// test sets, and the error box replaced by a list of the texts it would
// have shown, and the question before typed text is discarded answered by
// the test. Controls are found by their names, as a user finds them by
// their captions.
class ReminderFormFixture : public ::testing::Test {
protected:
    ReminderFormFixture() : clock_(at(2024, 3, 5, 14, 7, 9, 480)) {
        Application::instance()->setErrorReporter(
            [this](const QString& text) { errors_.append(text); });
        // No modal question either: the test's answer, and the question kept.
        Application::instance()->setDiscardQuestion([this](const QString& question) {
            questions_.append(question);
            return discardAnswer_;
        });
        form_ =
            std::make_unique<TReminderForm>(ReminderFormContext{clock_, LocaleValues{}, iniPath()});
        // Built now, as a first showing would, so that tests reach them.
        form_->ensureControls();
    }

    ~ReminderFormFixture() override {
        form_.reset();
        Application::instance()->setErrorReporter({});
        Application::instance()->setDiscardQuestion({});
    }

    std::filesystem::path iniPath() const { return dir_.filePath("Memvane.ini"); }
    std::string iniBytes() const {
        return std::filesystem::exists(iniPath()) ? readFileBytes(iniPath()) : std::string();
    }
    void writeIni(std::string_view bytes) const { writeFileBytes(iniPath(), bytes); }

    template <typename T>
    T* findControl(const char* name) const {
        T* control = form_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QPushButton* addButton() const { return findControl<QPushButton>("AddReminderButton"); }
    QPushButton* deleteButton() const { return findControl<QPushButton>("DismissReminderButton"); }
    QPushButton* laterButton() const { return findControl<QPushButton>("RemindLaterButton"); }
    QPlainTextEdit* memoEdit() const { return findControl<QPlainTextEdit>("MessageMemo"); }
    DateTimePicker* datePicker() const { return findControl<DateTimePicker>("DatePicker"); }
    DateTimePicker* timePicker() const { return findControl<DateTimePicker>("TimePicker"); }

    // A press of the button with the mouse: goes through the application's
    // event handling, which reports what a command raises.
    static void click(QPushButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    // The due check, as the timer runs it; a run that fails is reported.
    void runDueCheck() {
        try {
            tick(timerOf(*form_));
        } catch (...) {
            Application::instance()->reportCurrentException();
        }
    }

    // The tray menu's "&Open".
    void openWindow() { form_->open(); }

    // A due reminder shown: the due check has named it, then "&Open".
    void showDueReminder() {
        runDueCheck();
        openWindow();
        ASSERT_TRUE(form_->isVisible());
        ASSERT_FALSE(form_->shownReminderKey().empty()) << errors_.join('\n').toStdString();
    }

    ManualClock clock_;
    TempDir dir_;
    QStringList errors_;
    // The questions asked before typed text would be discarded, and the
    // answer each gets: true for Discard.
    QStringList questions_;
    bool discardAnswer_ = false;
    std::unique_ptr<TReminderForm> form_;
};

}  // namespace memvane::testing
