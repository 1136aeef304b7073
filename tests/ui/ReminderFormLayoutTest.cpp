/*
 * Checks the reminder window as it stands before a reminder is shown in it: where controls sit,
 * window flags, captions, tab order, picker formats and screen position. Each test gets a fresh
 * fixture that has built the controls without showing the window, so properties and geometry can
 * be read at once. Tests that depend on keyboard focus first bring the window to the front and
 * wait until it is active. Controls are looked up by object name, so a renamed control fails here
 * even if it looks the same.
 */
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <utility>
#include <vector>

#include "ReminderFormFixture.h"
#include "platform/BringToFront.h"
#include "platform/Timer.h"

namespace memvane::testing {
namespace {

using ReminderFormLayoutTest = ReminderFormFixture;

struct ControlRow {
    const char* name;
    const char* parent;
    // Relative to the parent named above, not to the window, as QWidget::geometry() gives it.
    QRect geometry;
};

// The three bands stack without gaps: heights 25, 26 and 115 put the memo at 25 + 26 = 51 and end
// at 166, the window's height. Buttons 85 wide start 86 apart, at 4, 90 and 176. A change to one
// height therefore moves the rows below it.
TEST_F(ReminderFormLayoutTest, ControlsStandWhereTheWindowPlacesThem) {
    const std::vector<ControlRow> rows = {
        {"DateTimeSelectorPanel", "ReminderForm", QRect(0, 0, 266, 25)},
        {"DatePicker", "DateTimeSelectorPanel", QRect(2, 2, 185, 21)},
        {"TimePicker", "DateTimeSelectorPanel", QRect(188, 2, 74, 21)},
        {"Panel1", "ReminderForm", QRect(0, 25, 266, 26)},
        {"DismissReminderButton", "Panel1", QRect(4, 4, 85, 18)},
        {"RemindLaterButton", "Panel1", QRect(90, 4, 85, 18)},
        {"AddReminderButton", "Panel1", QRect(176, 4, 85, 18)},
        {"MessageMemo", "ReminderForm", QRect(0, 51, 266, 115)},
    };
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Asking for the base class QWidget finds a control of whatever widget type by name alone.
        // The lookup only records a failure on a miss, so the assertion after it must end the test
        // before the pointer is used.
        const QWidget* control = findControl<QWidget>(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName().toStdString(), row.parent);
        EXPECT_EQ(control->geometry(), row.geometry);
    }
}

TEST_F(ReminderFormLayoutTest, ControlsWithoutVisibleLabelsCarryAccessibleNames) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"MessageMemo", "Reminder text"},
        {"DatePicker", "Reminder date"},
        {"TimePicker", "Reminder time"},
    };
    for (const auto& [name, accessibleName] : rows) {
        SCOPED_TRACE(name);
        const QWidget* control = findControl<QWidget>(name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->accessibleName().toStdString(), accessibleName);
    }
}

TEST_F(ReminderFormLayoutTest, WindowIsAFixedToolWindowOnTopWithItsStartCaption) {
    EXPECT_EQ(form_->objectName(), "ReminderForm");
    EXPECT_EQ(form_->windowTitle(), "Memvane v0.2.0");
    EXPECT_EQ(form_->size(), QSize(266, 166));
    // Equal limits are what keep the user from resizing the window.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    // The window type is a value within the masked bits, and other types share bits with Qt::Tool,
    // so it is compared whole instead of tested as a flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    // The hint joins the minimise and maximise bits, so this fails if either one is set.
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(ReminderFormLayoutTest, PanelsHaveALoweredOuterAndARaisedInnerBevel) {
    for (const char* name : {"DateTimeSelectorPanel", "Panel1"}) {
        SCOPED_TRACE(name);
        const QFrame* panel = findControl<QFrame>(name);
        ASSERT_NE(panel, nullptr);
        // A sunken box of one-pixel lines: dark outside, light inside.
        EXPECT_EQ(panel->frameShape(), QFrame::Box);
        EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
        // A box frame is two lines plus the middle line wide: 1 + 1 + 0 = 2.
        EXPECT_EQ(panel->frameWidth(), 2);
    }
}

TEST_F(ReminderFormLayoutTest, StartsInEntryModeWithCaptionsThatFitTheButtons) {
    struct Row {
        QPushButton* button;
        const char* caption;
        bool enabled;
    };
    for (const Row& row :
         {Row{deleteButton(), "Delete Reminder", false},
          Row{laterButton(), "Remind Me Later", false}, Row{addButton(), "Add Reminder", true}}) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(row.button->text().toStdString(), row.caption);
        EXPECT_EQ(row.button->isEnabled(), row.enabled);
        // Measured in the button's own font, with 4 pixels kept free: a button 85 wide leaves 81
        // for its caption.
        EXPECT_LE(QFontMetrics(row.button->font()).horizontalAdvance(row.button->text()),
                  row.button->width() - 4);
    }
    EXPECT_TRUE(memoEdit()->toPlainText().isEmpty());
}

TEST_F(ReminderFormLayoutTest, MemoWrapsScrollsVerticallyAndTakesEnterButNotTab) {
    QPlainTextEdit* memo = memoEdit();
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(memo->tabChangesFocus());
    EXPECT_FALSE(memo->isReadOnly());

    bringToFront(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    memo->setFocus();
    QTest::keyClicks(memo, "first");
    // Return must reach the memo as a line break; the check at the end shows that it did not close
    // the window either.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "second");
    EXPECT_EQ(memo->toPlainText(), "first\nsecond");
    EXPECT_TRUE(form_->isVisible());
}

// The control that has the keyboard focus (a picker, not its inner editor).
QWidget* focusedControl(QWidget* window) {
    QWidget* focused = window->focusWidget();
    // Climbs while the parent is a spin box, so a picker's inner line edit counts as the picker.
    // Other controls come back unchanged, and null stays null.
    while (focused != nullptr && focused->parentWidget() != nullptr &&
           qobject_cast<QAbstractSpinBox*>(focused->parentWidget()) != nullptr) {
        focused = focused->parentWidget();
    }
    return focused;
}

TEST_F(ReminderFormLayoutTest, TabGoesFromMemoThroughPickersToAddDeleteLater) {
    // All three buttons enabled, so that Tab reaches each of them.
    deleteButton()->setEnabled(true);
    laterButton()->setEnabled(true);
    bringToFront(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // The memo stands at both ends: seven entries take six Tab presses, and the last one proves
    // that the order wraps round.
    const std::vector<QWidget*> expected = {memoEdit(),  datePicker(),   timePicker(),
                                            addButton(), deleteButton(), laterButton(),
                                            memoEdit()};
    // Nothing sets the focus here, so the first entry also checks that the window opens with the
    // memo focused.
    std::vector<QWidget*> visited = {focusedControl(form_.get())};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        // The key goes to the widget that really holds the focus, which may be one inside a
        // control.
        QTest::keyClick(form_->focusWidget(), Qt::Key_Tab);
        visited.push_back(focusedControl(form_.get()));
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(ReminderFormLayoutTest, TabLeavesATimePickerInsteadOfSteppingItsFields) {
    addButton()->setEnabled(true);
    bringToFront(form_.get());
    // hasFocus() is true only in the active window, so the checks below would fail without this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    timePicker()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(timePicker()->hasFocus());
    // QDateTimeEdit by itself uses Tab to go from hours to minutes to AM/PM; a single press must
    // leave the picker here, and Backtab likewise.
    QTest::keyClick(timePicker(), Qt::Key_Tab);
    EXPECT_TRUE(addButton()->hasFocus());
    QTest::keyClick(addButton(), Qt::Key_Backtab);
    EXPECT_TRUE(timePicker()->hasFocus());
    QTest::keyClick(timePicker(), Qt::Key_Backtab);
    EXPECT_TRUE(datePicker()->hasFocus());
}

TEST_F(ReminderFormLayoutTest, PickersShowLongDateWithCalendarAndTimeWithSpin) {
    // Taken from the default locale when the test runs, so the expected format differs between
    // locales.
    EXPECT_EQ(datePicker()->displayFormat(), QLocale().dateFormat(QLocale::LongFormat));
    EXPECT_TRUE(datePicker()->calendarPopup());
    EXPECT_EQ(datePicker()->minimumDate(), QDate(1899, 12, 30));
    EXPECT_EQ(datePicker()->maximumDate(), QDate(9999, 12, 31));
    EXPECT_EQ(timePicker()->displayFormat(), "hh:mm AP");
    EXPECT_EQ(timePicker()->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_FALSE(timePicker()->calendarPopup());
}

TEST_F(ReminderFormLayoutTest, CreationSetsThePickersToThePresentMoment) {
    EXPECT_EQ(datePicker()->date(), QDate(2024, 3, 5));
    // The picker keeps the seconds and milliseconds that its format hides: 14:07:09.480 reads as
    // "02:07 PM".
    EXPECT_EQ(timePicker()->time(), QTime(14, 7, 9, 480));
    EXPECT_EQ(timePicker()->text(), "02:07 PM");
    // Creation touches no file.
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

TEST_F(ReminderFormLayoutTest, CentredFirstThenBackWhereItWas) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    form_->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    const QPoint centre = screen->availableGeometry().center();
    // Within a few pixels: the frame is not known before the first show.
    EXPECT_LE((form_->geometry().center() - centre).manhattanLength(), 8);

    // A shift of 40 + 30 = 70 pixels is well beyond the 8 allowed above, so centring again on the
    // second opening would show.
    form_->move(form_->pos() + QPoint(40, 30));
    // Read back instead of computed, since the window system may place the window elsewhere than
    // asked.
    const QPoint moved = form_->pos();
    form_->hide();
    form_->open();
    EXPECT_EQ(form_->pos(), moved);
}

}  // namespace
}  // namespace memvane::testing
