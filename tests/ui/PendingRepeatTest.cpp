#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <string>
#include <vector>

#include "ReminderFormFixture.h"
#include "RepeatMenus.h"
#include "platform/BringToFront.h"
#include "platform/Timer.h"
#include "store/ReminderIni.h"
#include "store/RepeatEntry.h"
#include "ui/PendingLinesModel.h"
#include "ui/PendingRemindersForm.h"
#include "ui/PendingTable.h"

namespace memvane::testing {
namespace {

using Entries = std::vector<std::string>;

constexpr int kDate = PendingLinesModel::kDateColumn;
constexpr int kReminder = PendingLinesModel::kReminderColumn;

// Two reminders to come, "apple" repeating monthly, and a due one last in
// the file. Listed in the pending order: the due one, "Zebra", "apple".
constexpr const char* kFile =
    "[Reminders]\r\n"
    "20240307090000=apple\r\n"
    "20240306090000=Zebra\r\n"
    "20240305090000=Due one\r\n"
    "[Repeat]\r\n"
    "20240307090000=FREQ=MONTHLY\r\n";
constexpr int kDueRow = 0;
constexpr int kZebraRow = 1;
constexpr int kAppleRow = 2;

// The pending window wired to the reminder window as start-up wires them,
// filled by a due check and shown. Present moment: 5 March 2024, 14:07:09.
class PendingRepeatTest : public ReminderFormFixture {
protected:
    PendingRepeatTest() { form_->setPendingRemindersForm(&pending_); }
    ~PendingRepeatTest() override { closePopups(); }

    void showPending(const char* file) {
        writeIni(file);
        runDueCheck();
        bringToFront(&pending_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pending_));
    }

    PendingTable& grid() { return *pending_.findChild<PendingTable*>("ValueListEditor1"); }
    QModelIndex cell(int row, int column) { return grid().model()->index(row, column); }
    std::string dateHint(int row) {
        return cell(row, kDate).data(Qt::ToolTipRole).toString().toStdString();
    }
    bool marked(int row) { return cell(row, kDate).data(PendingLinesModel::kRepeatsRole).toBool(); }
    Entries repeats() const { return ReminderIni(iniPath()).ReadAllEntries(kRepeatSection); }

    // The "Repeat" submenu of a right-click on the row's reminder text, the
    // click given to the window as the mouse gives it.
    RepeatMenu* repeatOfRow(int row) {
        const QPoint place = grid().visualRect(cell(row, kReminder)).center();
        QTest::mouseClick(pending_.windowHandle(), Qt::RightButton, {},
                          grid().viewport()->mapTo(&pending_, place));
        QMenu* menu = openPopup();
        EXPECT_NE(menu, nullptr) << "no context menu on row " << row;
        return repeatSubmenuOf(menu);
    }

    TPendingRemindersForm pending_;
};

TEST_F(PendingRepeatTest, ARowsRepeatIsChosenFromItsContextMenuAndItsMarkFollows) {
    showPending(kFile);
    ASSERT_EQ(dateHint(kAppleRow), "Repeats every month");
    EXPECT_FALSE(marked(kZebraRow));
    const QString zebraDate = cell(kZebraRow, kDate).data().toString();

    RepeatMenu* repeat = repeatOfRow(kZebraRow);
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(checkedItem(*repeat).toStdString(), "Never");
    ASSERT_TRUE(choose(*repeat, QStringLiteral("Every week")));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(repeats(), (Entries{"20240307090000=FREQ=MONTHLY", "20240306090000=FREQ=WEEKLY"}));
    // A quick re-check is asked for, and its lines replace the open grid's.
    EXPECT_EQ(timerOf(*form_).interval(), 1000);
    EXPECT_TRUE(timerOf(*form_).enabled());
    runDueCheck();
    EXPECT_TRUE(pending_.isVisible());
    EXPECT_EQ(dateHint(kZebraRow), "Repeats every week");
    EXPECT_TRUE(marked(kZebraRow));
    EXPECT_EQ(cell(kZebraRow, kDate).data().toString(), zebraDate);
    EXPECT_EQ(cell(kZebraRow, kReminder).data().toString(), "Zebra");

    // The menu of a repeating row shows its rule, and Never ends it.
    repeat = repeatOfRow(kAppleRow);
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(checkedItem(*repeat).toStdString(), "Every month");
    ASSERT_TRUE(choose(*repeat, QStringLiteral("Never")));
    EXPECT_EQ(repeats(), (Entries{"20240306090000=FREQ=WEEKLY"}));
    runDueCheck();
    EXPECT_FALSE(marked(kAppleRow));
    EXPECT_EQ(dateHint(kAppleRow), "");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// A row's menu tells what "Every month" leaves out from its reminder's day,
// and offers the last day of every month beside it.
TEST_F(PendingRepeatTest, ARowOnThe31stSaysWhichMonthsEveryMonthLeavesOut) {
    showPending("[Reminders]\r\n20240331090000=Rent\r\n20240305090000=Due one\r\n");
    RepeatMenu* repeat = repeatOfRow(1);
    ASSERT_NE(repeat, nullptr);
    EXPECT_TRUE(visibleItems(*repeat).contains("Every month (only in months of 31 days)"))
        << visibleItems(*repeat).join(" | ").toStdString();
    ASSERT_TRUE(choose(*repeat, QStringLiteral("Every month on the last day")));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(repeats(), (Entries{"20240331090000=FREQ=MONTHLY;BYMONTHDAY=-1"}));

    // The due one, on the 5th, is told no such thing.
    repeat = repeatOfRow(0);
    ASSERT_NE(repeat, nullptr);
    EXPECT_TRUE(visibleItems(*repeat).contains("Every month"));
}

// The menu key opens the menu of the current row, under it.
TEST_F(PendingRepeatTest, TheKeyboardOpensTheCurrentRowsMenu) {
    showPending(kFile);
    grid().setFocus();
    grid().setCurrentIndex(cell(kAppleRow, kReminder));
    const QRect current = grid().visualRect(cell(kAppleRow, kReminder));
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, current.center(),
                              grid().viewport()->mapToGlobal(current.center()));
    QApplication::sendEvent(&grid(), &menuKey);
    QMenu* menu = openPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pos(), grid().viewport()->mapToGlobal(current.bottomLeft()));
    RepeatMenu* repeat = repeatSubmenuOf(menu);
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(checkedItem(*repeat).toStdString(), "Every month");
    ASSERT_TRUE(choose(*repeat, QStringLiteral("Every year")));
    EXPECT_EQ(repeats(), (Entries{"20240307090000=FREQ=YEARLY"}));
}

// Another writer deleted the row's reminder: said as opening it says it,
// nothing written, and the grid follows the file at the next check.
TEST_F(PendingRepeatTest, ARowWhoseReminderVanishedIsReportedAndRefreshed) {
    showPending(kFile);
    const std::string without =
        "[Reminders]\r\n20240307090000=apple\r\n20240305090000=Due one\r\n"
        "[Repeat]\r\n20240307090000=FREQ=MONTHLY\r\n";
    writeIni(without);

    RepeatMenu* repeat = repeatOfRow(kZebraRow);
    ASSERT_NE(repeat, nullptr);
    ASSERT_TRUE(choose(*repeat, QStringLiteral("Every day")));
    EXPECT_EQ(errors_.join('\n').toStdString(),
              "Unable to find the reminder of 2024-03-06 09:00:00 am; it was changed elsewhere.");
    EXPECT_EQ(iniBytes(), without);
    EXPECT_TRUE(pending_.isVisible());
    runDueCheck();
    ASSERT_EQ(grid().model()->rowCount(), 2);
    EXPECT_EQ(cell(1, kReminder).data().toString(), "apple");
}

// The reminder window shows the row's reminder: its hints follow at once.
TEST_F(PendingRepeatTest, TheReminderWindowShowingTheRowsReminderFollows) {
    writeIni(kFile);
    showDueReminder();
    ASSERT_EQ(form_->shownReminderKey(), "20240305090000");
    ASSERT_EQ(deleteButton()->toolTip().toStdString(), "Deletes this reminder");
    bringToFront(&pending_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pending_));

    RepeatMenu* repeat = repeatOfRow(kDueRow);
    ASSERT_NE(repeat, nullptr);
    ASSERT_TRUE(choose(*repeat, QStringLiteral("Every day")));
    EXPECT_EQ(memoEdit()->toolTip().toStdString(), "Repeats every day");
    EXPECT_EQ(deleteButton()->toolTip().toStdString(),
              "Deletes this occurrence; the next comes on 2024-03-06 09:00:00 am");
    EXPECT_EQ(checkedItem(findPart<RepeatMenu>(*form_, "RepeatMenu")).toStdString(), "Every day");

    click(deleteButton());
    EXPECT_EQ(ReminderIni(iniPath()).ReadAllEntries(kRemindersSection),
              (Entries{"20240307090000=apple", "20240306090000=Zebra", "20240306090001=Due one"}));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

}  // namespace
}  // namespace memvane::testing
