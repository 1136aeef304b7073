#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTime>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CompetingWriter.h"
#include "EventLoop.h"
#include "ReminderFormFixture.h"
#include "platform/BringToFront.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/IniDocument.h"
#include "store/ReminderFileLock.h"
#include "store/ReminderIni.h"
#include "ui/MemoText.h"

namespace memvane::testing {
namespace {

namespace fs = std::filesystem;

// Present moment: 5 March 2024, 14:07:09.480.
class ReminderFormCommandsTest : public ReminderFormFixture {
protected:
    std::vector<std::string> fileEntries() const {
        return ReminderIni(iniPath()).ReadAllEntries(kRemindersSection);
    }

    // Opens the window in entry mode, as the tray's "&Open" does.
    void openForEntry() {
        openWindow();
        ASSERT_TRUE(form_->isVisible());
        ASSERT_TRUE(addButton()->isEnabled());
    }

    // State after Delete Reminder and Remind Me Later.
    void expectIdleAndHidden() const {
        EXPECT_FALSE(form_->isVisible());
        EXPECT_EQ(trayOf(*form_).hint(), "Memvane");
        EXPECT_TRUE(memoEdit()->toPlainText().isEmpty());
        EXPECT_TRUE(addButton()->isEnabled());
        EXPECT_FALSE(deleteButton()->isEnabled());
        EXPECT_FALSE(laterButton()->isEnabled());
        EXPECT_EQ(timerOf(*form_).interval(), 1000);
        EXPECT_TRUE(timerOf(*form_).enabled());
        EXPECT_TRUE(form_->currentReminderKey().empty());
        EXPECT_TRUE(form_->shownReminderKey().empty());
        EXPECT_FALSE(trayOf(*form_).cycleIcons());
        EXPECT_EQ(trayOf(*form_).iconList(), &form_->idleIcons());
        EXPECT_EQ(trayOf(*form_).iconIndex(), 0);
    }
};

// --- Add Reminder --------------------------------------------------------

struct AddRow {
    const char* name;
    const char* memo;
    const char* stored;
};

class AddReminderTextTest : public ReminderFormCommandsTest,
                            public ::testing::WithParamInterface<AddRow> {};

TEST_P(AddReminderTextTest, FilesTrimmedEncodedTextUnderThePickerKeyAsLastEntry) {
    writeIni("[Reminders]\r\n20240101000000=older\r\n");
    openForEntry();
    memoEdit()->setPlainText(QString::fromUtf8(GetParam().memo));
    click(addButton());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(fileEntries(),
              (std::vector<std::string>{"20240101000000=older",
                                        std::string("20240305140709=") + GetParam().stored}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AddReminderTextTest,
    ::testing::Values(
        AddRow{"Plain", "Buy milk", "Buy milk"},
        AddRow{"TwoLinesInnerBreakKept", " \t\nBuy milk\n\tand eggs \n\n",
               "Buy milk&#13;&#10;&#9;and eggs"},
        AddRow{"EntityCharacters", "a&b=c{}~", "a&#38;b&#61;c&#123;&#125;&#126;"},
        AddRow{"Windows1252AsTheWindowsVersionWritesIt", "Zo\u00eb \u20ac", "Zo&#235; &#128;"},
        AddRow{"BeyondWindows1252AsUtf8", "Zo\u00eb \u03a9", "Zo&#195;&#171; &#206;&#169;"},
        AddRow{"Empty", "", ""}, AddRow{"OnlyBlanks", " \n \t ", ""}),
    [](const ::testing::TestParamInfo<AddRow>& row) { return std::string(row.param.name); });

TEST_F(ReminderFormCommandsTest, AddHidesClearsAndLeavesModeTimerKeyAndIconAlone) {
    writeIni("[Reminders]\r\n20240306090000=tomorrow\r\n");
    runDueCheck();
    ASSERT_EQ(form_->currentReminderKey(), "20240306090000");
    openForEntry();
    timerOf(*form_).setEnabled(false);
    trayOf(*form_).setHint(QStringLiteral("Memvane - Pending Reminders"));
    trayOf(*form_).setCycleIcons(true);
    memoEdit()->setPlainText(QStringLiteral("text"));

    click(addButton());

    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(trayOf(*form_).hint(), "Memvane");
    EXPECT_TRUE(memoEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(addButton()->isEnabled());
    EXPECT_FALSE(timerOf(*form_).enabled());
    EXPECT_EQ(form_->currentReminderKey(), "20240306090000");
    EXPECT_TRUE(trayOf(*form_).cycleIcons());
    EXPECT_EQ(trayOf(*form_).iconList(), &form_->idleIcons());
}

TEST_F(ReminderFormCommandsTest, PickerKeyKeepsTheSecondsWhenTheUserStepsHourAndMinute) {
    openForEntry();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    timePicker()->setFocus(Qt::TabFocusReason);
    timePicker()->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClick(timePicker(), Qt::Key_Up);
    timePicker()->setSelectedSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(timePicker(), Qt::Key_Down);
    timePicker()->setSelectedSection(QDateTimeEdit::AmPmSection);
    QTest::keyClick(timePicker(), Qt::Key_Down);
    ASSERT_EQ(timePicker()->time(), QTime(3, 6, 9, 480));
    datePicker()->setFocus(Qt::TabFocusReason);
    datePicker()->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(datePicker(), Qt::Key_Up);

    click(addButton());

    EXPECT_EQ(fileEntries(), std::vector<std::string>{"20240306030609="});
}

TEST_F(ReminderFormCommandsTest, ATakenPickerKeyMovesToTheNextFreeSecond) {
    writeIni(
        "[Reminders]\r\n20240305140709=first\r\n20240305140710=second\r\n"
        "20240305140712=fourth\r\n");
    openForEntry();
    memoEdit()->setPlainText(QStringLiteral("third"));
    click(addButton());
    EXPECT_EQ(fileEntries(),
              (std::vector<std::string>{"20240305140709=first", "20240305140710=second",
                                        "20240305140712=fourth", "20240305140711=third"}));
}

TEST_F(ReminderFormCommandsTest, AFullMinuteFilesNothingAndKeepsTheWindow) {
    std::string file = "[Reminders]\r\n";
    for (int second = 0; second < 60; ++second) {
        file += "202403051407" + std::string(second < 10 ? "0" : "") + std::to_string(second) +
                "=taken\r\n";
    }
    writeIni(file);
    openForEntry();
    memoEdit()->setPlainText(QStringLiteral("one too many"));
    click(addButton());
    EXPECT_EQ(errors_, QStringList{QString::fromStdString(
                           "Unable to write to " + iniPath().string() +
                           ": every second of that minute holds a reminder already.")});
    EXPECT_EQ(iniBytes(), file);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(memoEdit()->toPlainText(), "one too many");
}

// --- Delete Reminder -------------------------------------------------------

// `memvane --add` files through the book itself and then asks the running
// program to check: the next due check comes within a second, and the
// window is left as it is.
TEST_F(ReminderFormCommandsTest, ACheckAskedForFromAShellComesWithinASecond) {
    timerOf(*form_).setInterval(30000);
    timerOf(*form_).setEnabled(false);
    memoEdit()->setPlainText(QStringLiteral("typed, not filed"));

    form_->requestQuickCheck();
    EXPECT_EQ(timerOf(*form_).interval(), 1000);
    EXPECT_TRUE(timerOf(*form_).enabled());
    EXPECT_EQ(memoEdit()->toPlainText(), "typed, not filed");
    EXPECT_FALSE(form_->isVisible());
}

// Another writer (`memvane --add`, a second Memvane on a synced file) files
// the second the window's command wants while the command waits for the
// file's lock: the command takes the next free second, and both reminders
// stay.
TEST_F(ReminderFormCommandsTest, ACommandNeverOverwritesWhatAnotherWriterFiledMeanwhile) {
    struct Command {
        const char* name;
        const char* before;
        std::function<void()> run;
    };
    const char* const dueMine = "[Reminders]\r\n20240305090000=mine\r\n";
    const auto theirs = [](IniDocument& document) {
        document.setKey(kRemindersSection, "20240305140709", "theirs");
    };
    for (const Command& command : {
             Command{"AddReminder", "[Reminders]\r\n",
                     [this] {
                         openForEntry();
                         memoEdit()->setPlainText(QStringLiteral("mine"));
                         click(addButton());
                     }},
             Command{"RemindMeLater", dueMine,
                     [this] {
                         showDueReminder();
                         timePicker()->setValue(at(2024, 3, 5, 14, 7, 9));
                         click(laterButton());
                     }},
             // Ten minutes after 13:57:09 is the second the other writer files.
             Command{"RemindInTenMinutes", dueMine,
                     [this] {
                         clock_.set(at(2024, 3, 5, 13, 57, 9, 480));
                         form_->remindInTenMinutes("20240305090000");
                         clock_.set(at(2024, 3, 5, 14, 7, 9, 480));
                     }},
         }) {
        SCOPED_TRACE(command.name);
        writeIni(command.before);
        CompetingWriter other(iniPath(), theirs);
        ASSERT_TRUE(other.holdsLock());
        command.run();
        EXPECT_TRUE(other.editedWhileQueued());
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
        EXPECT_EQ(fileEntries(),
                  (std::vector<std::string>{"20240305140709=theirs", "20240305140710=mine"}));
        form_->hide();
    }
}

TEST_F(ReminderFormCommandsTest, DeleteRemovesTheShownEntryAndReturnsToIdle) {
    writeIni("[Reminders]\r\n20240306090000=tomorrow\r\n20240305090000=due\r\n");
    showDueReminder();
    click(deleteButton());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(fileEntries(), std::vector<std::string>{"20240306090000=tomorrow"});
    expectIdleAndHidden();
    // The caption keeps the deleted reminder's date.
    EXPECT_EQ(form_->windowTitle(), "Mar 5, 2024 9:00:00 am");
}

TEST_F(ReminderFormCommandsTest, DeleteActsOnTheShownReminderAfterADueCheckNamedAnother) {
    writeIni("[Reminders]\r\n20240305090000=shown\r\n");
    showDueReminder();
    // Meanwhile an earlier entry in the file has become due.
    writeIni("[Reminders]\r\n20240305080000=other\r\n20240305090000=shown\r\n");
    runDueCheck();
    ASSERT_EQ(form_->currentReminderKey(), "20240305080000");
    click(deleteButton());
    EXPECT_EQ(fileEntries(), std::vector<std::string>{"20240305080000=other"});
}

// --- Remind Me Later -------------------------------------------------------

TEST_F(ReminderFormCommandsTest, LaterFilesTheEditedTextUnderThePickersAsLastEntry) {
    writeIni("[Reminders]\r\n20240305090000=Call Bob\r\n20240306090000=tomorrow\r\n");
    showDueReminder();
    // 09:30 PM, typed over the hour and minutes: the seconds stay 00.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    timePicker()->setFocus(Qt::TabFocusReason);
    timePicker()->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(timePicker(), "09");
    timePicker()->setSelectedSection(QDateTimeEdit::MinuteSection);
    QTest::keyClicks(timePicker(), "30");
    timePicker()->setSelectedSection(QDateTimeEdit::AmPmSection);
    QTest::keyClick(timePicker(), Qt::Key_Up);
    ASSERT_EQ(timePicker()->time(), QTime(21, 30));
    memoEdit()->setPlainText(memoEdit()->toPlainText() + QStringLiteral("about the budget\n"));

    click(laterButton());

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(fileEntries(),
              (std::vector<std::string>{"20240306090000=tomorrow",
                                        "20240305213000=Call Bob&#13;&#10;about the budget"}));
    expectIdleAndHidden();
}

TEST_F(ReminderFormCommandsTest, LaterUnderItsOwnKeyFilesItAgainAsLastEntry) {
    writeIni("[Reminders]\r\n20240305090000=Call Bob\r\n20240306090000=tomorrow\r\n");
    showDueReminder();
    click(laterButton());
    EXPECT_EQ(fileEntries(),
              (std::vector<std::string>{"20240306090000=tomorrow", "20240305090000=Call Bob"}));
    expectIdleAndHidden();
}

// A reminder of 10 MB on one line: the memo holds it in blocks of bounded
// length, so that showing and typing stay quick, and filed again unedited
// it is written back whole.
TEST_F(ReminderFormCommandsTest, LaterFilesALongUneditedTextAgainWhole) {
    std::string text(10'000'000, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    writeIni("[Reminders]\r\n20240305090000=" + text + "\r\n");
    showDueReminder();
    for (QTextBlock block = memoEdit()->document()->begin(); block.isValid();
         block = block.next()) {
        ASSERT_LE(block.text().size(), kMemoBlockLength);
    }

    click(laterButton());

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    const std::vector<std::string> entries = fileEntries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_TRUE(entries[0] == "20240305090000=" + text) << entries[0].size() << " bytes";
    expectIdleAndHidden();
}

// A text from the Windows version goes back as the Windows version wrote it.
TEST_F(ReminderFormCommandsTest, LaterRefilesWindowsTextsAsWindows1252) {
    writeIni("[Reminders]\r\n20240305090000=Caf&#233;\r\n");
    showDueReminder();
    click(laterButton());
    EXPECT_EQ(fileEntries(), std::vector<std::string>{"20240305090000=Caf&#233;"});
}

TEST_F(ReminderFormCommandsTest, LaterToAKeyHeldByAnotherReminderTakesTheNextFreeSecond) {
    writeIni("[Reminders]\r\n20240305090000=shown\r\n20240305100000=other\r\n");
    showDueReminder();
    timePicker()->setValue(at(2024, 3, 5, 10, 0, 0));
    click(laterButton());
    EXPECT_EQ(fileEntries(),
              (std::vector<std::string>{"20240305100000=other", "20240305100001=shown"}));
}

// --- Writing fails -------------------------------------------------------

struct ReadOnlyRow {
    const char* name;
    fs::perms file;
    fs::perms folder;
    bool folderSaid;  // the message names the folder as read-only, not the file
};

class ReminderFormReadOnlyTest : public ReminderFormCommandsTest,
                                 public ::testing::WithParamInterface<ReadOnlyRow> {
protected:
    void makeReadOnly() {
        fs::permissions(iniPath(), GetParam().file);
        fs::permissions(dir_.path(), GetParam().folder);
    }
    ~ReminderFormReadOnlyTest() override {
        fs::permissions(dir_.path(), fs::perms(0755));
        fs::permissions(iniPath(), fs::perms(0644));
    }
    void expectErrorAndWindowKept(const std::string& file, const QString& memo) {
        const std::string why = GetParam().folderSaid
                                    ? "the folder " + dir_.path().string() + " is read-only"
                                    : "the file is read-only";
        EXPECT_EQ(errors_, QStringList{QString::fromStdString(
                               "Unable to write to " + iniPath().string() + ": " + why + ".")});
        EXPECT_EQ(iniBytes(), file);
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(memoEdit()->toPlainText(), memo);
    }
};

TEST_P(ReminderFormReadOnlyTest, AddReportsAndKeepsTheText) {
    const std::string file = "[Reminders]\r\n20240306090000=tomorrow\r\n";
    writeIni(file);
    openForEntry();
    memoEdit()->setPlainText(QStringLiteral("keep me"));
    makeReadOnly();
    click(addButton());
    expectErrorAndWindowKept(file, QStringLiteral("keep me"));
    EXPECT_TRUE(addButton()->isEnabled());
}

TEST_P(ReminderFormReadOnlyTest, LaterLeavesTheShownReminderInTheFile) {
    const std::string file = "[Reminders]\r\n20240305090000=Call Bob\r\n";
    writeIni(file);
    showDueReminder();
    timePicker()->setValue(at(2024, 3, 5, 21, 30, 0));
    makeReadOnly();
    click(laterButton());
    expectErrorAndWindowKept(file, QStringLiteral("Call Bob\n"));
    EXPECT_TRUE(laterButton()->isEnabled());
    EXPECT_EQ(form_->currentReminderKey(), "20240305090000");
    EXPECT_EQ(form_->shownReminderKey(), "20240305090000");

    // Once writing works again, pressing it again files it.
    fs::permissions(dir_.path(), fs::perms(0755));
    fs::permissions(iniPath(), fs::perms(0644));
    errors_.clear();
    click(laterButton());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(fileEntries(), std::vector<std::string>{"20240305213000=Call Bob"});
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, ReminderFormReadOnlyTest,
    ::testing::Values(ReadOnlyRow{"ReadOnlyFile", fs::perms(0444), fs::perms(0755), false},
                      ReadOnlyRow{"ReadOnlyFolder", fs::perms(0644), fs::perms(0555), true}),
    [](const ::testing::TestParamInfo<ReadOnlyRow>& row) { return std::string(row.param.name); });

// --- The shown reminder changed elsewhere ---------------------------------

// The window shows the due reminder of 9:00 when another writer
// (`memvane --delete` or `--move`, a hand edit) leaves the file as `file`
// says, and a due check runs. A reminder gone from a file that was read
// well is let go as after Delete Reminder; a file that could not be read
// says nothing about it.
struct ChangedElsewhereRow {
    const char* name;
    std::optional<std::string_view> file;  // none: the file is gone
    bool letGo;
    // After the due check:
    const char* currentReminderKey;
    bool alert;         // alert icon set, cycling on
    bool timerEnabled;  // a failed scan leaves the timer off
    bool errorShown;
};

void PrintTo(const ChangedElsewhereRow& row, std::ostream* os) {
    *os << row.name;
}

class ChangedElsewhereTest : public ReminderFormCommandsTest,
                             public ::testing::WithParamInterface<ChangedElsewhereRow> {};

TEST_P(ChangedElsewhereTest, TheWindowLetsGoOfAReminderTheFileNoLongerHolds) {
    const ChangedElsewhereRow& row = GetParam();
    writeIni("[Reminders]\r\n20240305090000=Call Bob\r\n20240306090000=tomorrow\r\n");
    showDueReminder();
    ASSERT_EQ(form_->shownReminderKey(), "20240305090000");
    if (row.file) {
        writeIni(*row.file);
    } else {
        fs::remove(iniPath());
    }
    runDueCheck();

    EXPECT_EQ(errors_.isEmpty(), !row.errorShown) << errors_.join('\n').toStdString();
    EXPECT_EQ(form_->currentReminderKey(), row.currentReminderKey);
    EXPECT_EQ(trayOf(*form_).cycleIcons(), row.alert);
    EXPECT_EQ(trayOf(*form_).iconList(),
              row.alert || !row.letGo ? &form_->alertIcons() : &form_->idleIcons());
    EXPECT_EQ(timerOf(*form_).enabled(), row.timerEnabled);
    if (row.letGo) {
        EXPECT_FALSE(form_->isVisible());
        EXPECT_TRUE(form_->shownReminderKey().empty());
        EXPECT_TRUE(memoEdit()->toPlainText().isEmpty());
        EXPECT_TRUE(addButton()->isEnabled());
        EXPECT_FALSE(deleteButton()->isEnabled());
        EXPECT_FALSE(laterButton()->isEnabled());
    } else {
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(form_->shownReminderKey(), "20240305090000");
        EXPECT_EQ(memoEdit()->toPlainText(), "Call Bob\n");
        EXPECT_TRUE(deleteButton()->isEnabled());
    }
    form_->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedElsewhereTest,
    ::testing::Values(ChangedElsewhereRow{"Deleted", "[Reminders]\r\n20240306090000=tomorrow\r\n",
                                          true, "20240306090000", false, true, false},
                      ChangedElsewhereRow{"MovedOn",
                                          "[Reminders]\r\n20240306090000=tomorrow\r\n"
                                          "20240305150000=Call Bob\r\n",
                                          true, "20240305150000", false, true, false},
                      // The alert that the check raises for another due reminder stands.
                      ChangedElsewhereRow{"DeletedWithAnotherDue",
                                          "[Reminders]\r\n20240305080000=other\r\n"
                                          "20240306090000=tomorrow\r\n",
                                          true, "20240305080000", true, true, false},
                      ChangedElsewhereRow{"FileGone", std::nullopt, true, "", false, true, false},
                      // The scan stops at a key that does not parse and leaves the timer
                      // off: the error is what the user is told, and the window keeps
                      // what it holds, as when showing it fails.
                      ChangedElsewhereRow{"DeletedBeforeAFailingLine",
                                          "[Reminders]\r\n20240305ab0000=broken\r\n", false,
                                          "20240305ab0000", false, false, true},
                      // Its text changed elsewhere: still the same reminder, and the
                      // user may be changing it.
                      ChangedElsewhereRow{"StillThere",
                                          "[Reminders]\r\n20240305090000=Call Bob at 10\r\n"
                                          "20240306090000=tomorrow\r\n",
                                          false, "20240305090000", true, true, false},
                      // UTF-16 of odd length: unreadable, so nothing is known of it.
                      ChangedElsewhereRow{"Unreadable",
                                          std::string_view("\xFF\xFE[\0R\0"
                                                           "e",
                                                           7),
                                          false, "20240305090000", false, true, true}),
    [](const ::testing::TestParamInfo<ChangedElsewhereRow>& row) {
        return std::string(row.param.name);
    });

// --- A command on a reminder changed elsewhere ------------------------------

// The window shows the due reminder of 9:00 "Call Bob"; then another writer
// that could not reach the program (`memvane --move` or `--delete` from
// cron or ssh, a hand edit) changes the file, and no due check runs before
// the user presses a button. The command writes nothing, says so, and the
// window follows the file.
enum class Button { Delete, Later };

struct ChangedBeforeCommandRow {
    const char* name;
    Button button;
    const char* file;  // what the other writer leaves
    bool stillFiled;   // the key still holds a reminder, with another text
};

void PrintTo(const ChangedBeforeCommandRow& row, std::ostream* os) {
    *os << row.name;
}

class ChangedBeforeCommandTest : public ReminderFormCommandsTest,
                                 public ::testing::WithParamInterface<ChangedBeforeCommandRow> {
protected:
    void press(Button button) { click(button == Button::Delete ? deleteButton() : laterButton()); }
};

constexpr const char* kCallBob =
    "[Reminders]\r\n20240305090000=Call Bob\r\n20240306090000=tomorrow\r\n";

TEST_P(ChangedBeforeCommandTest, WritesNothingSaysSoAndFollowsTheFile) {
    const ChangedBeforeCommandRow& row = GetParam();
    writeIni(kCallBob);
    showDueReminder();
    timePicker()->setValue(at(2024, 3, 5, 21, 30, 0));
    writeIni(row.file);

    press(row.button);

    EXPECT_EQ(iniBytes(), row.file) << "nothing written";
    if (row.stillFiled) {
        EXPECT_EQ(errors_, QStringList{QStringLiteral(
                               "The reminder of 2024-03-05 09:00:00 am was changed elsewhere; the "
                               "window now shows it as it stands.")});
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(form_->shownReminderKey(), "20240305090000");
        EXPECT_EQ(memoEdit()->toPlainText(), "Call Bob at 10\n");
        EXPECT_TRUE(deleteButton()->isEnabled());
        // Pressed again, the command acts on the reminder as now shown.
        errors_.clear();
        press(row.button);
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
        const std::vector<std::string> after =
            row.button == Button::Delete
                ? std::vector<std::string>{"20240306090000=tomorrow"}
                : std::vector<std::string>{"20240306090000=tomorrow",
                                           "20240305213000=Call Bob at 10"};
        EXPECT_EQ(fileEntries(), after);
    } else {
        EXPECT_EQ(errors_,
                  QStringList{QStringLiteral("Unable to find the reminder of 2024-03-05 09:00:00 "
                                             "am; it was changed elsewhere.")});
        // Let go of, as the due check lets go of a reminder gone from the file.
        expectIdleAndHidden();
    }
    form_->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedBeforeCommandTest,
    ::testing::Values(ChangedBeforeCommandRow{"LaterAfterAMove", Button::Later,
                                              "[Reminders]\r\n20240306090000=tomorrow\r\n"
                                              "20240305110000=Call Bob\r\n",
                                              false},
                      ChangedBeforeCommandRow{"LaterAfterADelete", Button::Later,
                                              "[Reminders]\r\n20240306090000=tomorrow\r\n", false},
                      ChangedBeforeCommandRow{"DeleteAfterAMove", Button::Delete,
                                              "[Reminders]\r\n20240306090000=tomorrow\r\n"
                                              "20240305110000=Call Bob\r\n",
                                              false},
                      ChangedBeforeCommandRow{"LaterAfterATextChange", Button::Later,
                                              "[Reminders]\r\n20240305090000=Call Bob at 10\r\n"
                                              "20240306090000=tomorrow\r\n",
                                              true},
                      ChangedBeforeCommandRow{"DeleteAfterATextChange", Button::Delete,
                                              "[Reminders]\r\n20240305090000=Call Bob at 10\r\n"
                                              "20240306090000=tomorrow\r\n",
                                              true}),
    [](const ::testing::TestParamInfo<ChangedBeforeCommandRow>& row) {
        return std::string(row.param.name);
    });

// The same when the other writer's move lands while the command waits for
// the file's lock, a few milliseconds after the click: what the command
// acts on is checked as the file is read under the lock.
TEST_F(ReminderFormCommandsTest, LaterDoesNotFileAReminderMovedWhileItWaitsForTheLock) {
    writeIni(kCallBob);
    showDueReminder();
    CompetingWriter other(iniPath(), [](IniDocument& document) {
        document.deleteKey(kRemindersSection, "20240305090000");
        document.setKey(kRemindersSection, "20240305110000", "Call Bob");
    });
    ASSERT_TRUE(other.holdsLock());
    click(laterButton());
    EXPECT_TRUE(other.editedWhileQueued());
    EXPECT_EQ(fileEntries(),
              (std::vector<std::string>{"20240306090000=tomorrow", "20240305110000=Call Bob"}));
    EXPECT_EQ(errors_.size(), 1) << errors_.join('\n').toStdString();
    expectIdleAndHidden();
}

// A text the user typed is not lost with the reminder it belonged to: it
// stays in the window, in entry mode, for Add Reminder.
TEST_F(ReminderFormCommandsTest, ATextTypedForAReminderDeletedElsewhereStaysForAdd) {
    writeIni(kCallBob);
    showDueReminder();
    memoEdit()->setPlainText(QStringLiteral("Call Bob about the budget\n"));
    const char* const deleted = "[Reminders]\r\n20240306090000=tomorrow\r\n";
    writeIni(deleted);

    click(laterButton());

    EXPECT_EQ(iniBytes(), deleted);
    EXPECT_EQ(errors_.size(), 1) << errors_.join('\n').toStdString();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(form_->shownReminderKey().empty());
    EXPECT_TRUE(addButton()->isEnabled());
    EXPECT_FALSE(laterButton()->isEnabled());
    EXPECT_EQ(memoEdit()->toPlainText(), "Call Bob about the budget\n");
    click(addButton());
    EXPECT_EQ(fileEntries(), (std::vector<std::string>{"20240306090000=tomorrow",
                                                       "20240305090000=Call Bob about the budget"}))
        << "filed under the pickers, which the window left at the reminder's date";
}

// --- The file's lock is busy ----------------------------------------------

// Another process holds the reminder file's lock for longer than a change
// waits (`flock .Memvane.ini.lock sleep 8`): the command says which file and
// why, and the window keeps the reminder, which stays in the file. Once the
// lock is free, the same press does it.
class BusyLockTest : public ReminderFormCommandsTest,
                     public ::testing::WithParamInterface<Button> {};

TEST_P(BusyLockTest, TheCommandSaysWhyAndTheWindowKeepsTheReminder) {
    writeIni(kCallBob);
    showDueReminder();
    memoEdit()->setPlainText(QStringLiteral("Call Bob now\n"));
    timePicker()->setValue(at(2024, 3, 5, 21, 30, 0));
    {
        const ReminderFileLock busy(iniPath());
        ASSERT_EQ(busy.state(), ReminderFileLock::State::Held);
        click(GetParam() == Button::Delete ? deleteButton() : laterButton());
    }
    EXPECT_EQ(errors_, QStringList{QString::fromStdString(
                           "Unable to write to " + iniPath().string() +
                           ": another program has been changing it for more than 2 seconds (it "
                           "holds the lock " +
                           ReminderFileLock::lockPathOf(iniPath()).string() +
                           "); try again once it is done.")});
    EXPECT_EQ(iniBytes(), kCallBob);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->shownReminderKey(), "20240305090000");
    EXPECT_EQ(form_->currentReminderKey(), "20240305090000");
    EXPECT_EQ(memoEdit()->toPlainText(), "Call Bob now\n");
    EXPECT_TRUE(deleteButton()->isEnabled());
    EXPECT_TRUE(laterButton()->isEnabled());

    errors_.clear();
    click(GetParam() == Button::Delete ? deleteButton() : laterButton());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    const std::vector<std::string> after =
        GetParam() == Button::Delete
            ? std::vector<std::string>{"20240306090000=tomorrow"}
            : std::vector<std::string>{"20240306090000=tomorrow", "20240305213000=Call Bob now"};
    EXPECT_EQ(fileEntries(), after);
    expectIdleAndHidden();
}

INSTANTIATE_TEST_SUITE_P(Buttons, BusyLockTest, ::testing::Values(Button::Delete, Button::Later),
                         [](const ::testing::TestParamInfo<Button>& row) {
                             return std::string(row.param == Button::Delete ? "DeleteReminder"
                                                                            : "RemindMeLater");
                         });

// --- Close request -------------------------------------------------------

TEST_F(ReminderFormCommandsTest, CloseWhileAReminderIsShownHidesAndKeepsReminderMode) {
    writeIni("[Reminders]\r\n20240305090000=Call Bob\r\n");
    showDueReminder();
    timerOf(*form_).setEnabled(false);
    // Ending the program would end the loop at once; a close that keeps it
    // running leaves the loop to its safety timeout.
    bool closed = true;
    EXPECT_EQ(runLoop([&] { closed = form_->close(); }, 100), kLoopTimedOut);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(trayOf(*form_).hint(), "Memvane");
    EXPECT_EQ(timerOf(*form_).interval(), 1000);
    EXPECT_TRUE(timerOf(*form_).enabled());
    EXPECT_FALSE(addButton()->isEnabled());
    EXPECT_TRUE(deleteButton()->isEnabled());
    EXPECT_EQ(memoEdit()->toPlainText(), "Call Bob\n");
    EXPECT_EQ(form_->currentReminderKey(), "20240305090000");
    EXPECT_EQ(trayOf(*form_).iconList(), &form_->alertIcons());
    EXPECT_EQ(fileEntries(), std::vector<std::string>{"20240305090000=Call Bob"});
}

}  // namespace
}  // namespace memvane::testing
