#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FormParts.h"
#include "ManualClock.h"
#include "TempDir.h"
#include "platform/Application.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/AtomicFile.h"
#include "store/DateTime.h"
#include "store/EConvertError.h"
#include "store/EIniFileException.h"
#include "store/LocaleValues.h"
#include "ui/PendingRemindersForm.h"
#include "ui/PendingTable.h"
#include "ui/ReminderForm.h"

namespace memvane {
namespace {

using testing::tick;
using testing::timerOf;
using testing::trayOf;

using Lines = std::vector<std::string>;

const QString kIdleHint = QStringLiteral("Memvane");
const QString kPendingHint = QStringLiteral("Memvane - Pending Reminders");

DateTime at(int hour, int minute, int second, int millisecond = 0) {
    return encodeDateTime({2024, 3, 5, hour, minute, second, millisecond});
}

// The reminder window with a clock that stands still, a reminder file in a
// fresh folder and the pending reminders window beside it, as start-up
// wires them. The tray starts out steady on the idle set, so a run that
// turns cycling on shows.
class DueCheckTest : public ::testing::Test {
protected:
    DueCheckTest()
        : form_(std::make_unique<TReminderForm>(
              ReminderFormContext{clock_, LocaleValues{}, dir_.filePath("Memvane.ini")})) {
        form_->setPendingRemindersForm(&pending_);
        clock_.set(at(12, 0, 0));
        tray().setCycleIcons(false);
    }

    void writeReminders(const Lines& lines) {
        std::string bytes = "[Reminders]\r\n";
        for (const std::string& line : lines) {
            bytes += line + "\r\n";
        }
        testing::writeFileBytes(dir_.filePath("Memvane.ini"), bytes);
    }

    // One run; the message of the error it raised, empty when none.
    std::string run() {
        try {
            tick(timerOf(*form_));
        } catch (const EConvertError& error) {
            return error.what();
        }
        return {};
    }

    TrayIcon& tray() { return trayOf(*form_); }
    Timer& timer1() { return timerOf(*form_); }
    const Lines& gridLines() { return pending_.lines(); }
    // One run; the message of the file error it reports, if any.
    std::string runReportingFileError() {
        try {
            tick(timerOf(*form_));
        } catch (const EIniFileException& error) {
            return error.what();
        }
        return {};
    }

    testing::TempDir dir_;
    testing::ManualClock clock_;
    TPendingRemindersForm pending_;
    std::unique_ptr<TReminderForm> form_;
};

// One run over a file, after an optional earlier run over another file, and
// everything it leaves behind.
struct RunCase {
    const char* name;
    std::optional<Lines> before;  // an earlier run's file
    std::optional<Lines> file;    // none: no reminder file at all
    // Afterwards:
    std::string currentReminderKey;
    bool alert;  // alert icon set, cycling on
    QString hint;
    bool timerEnabled;
    int interval;
    Lines pendingLines;
    std::string error;
};

class DueCheckRunTest : public DueCheckTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(DueCheckRunTest, LeavesTrayTimerKeyAndPendingWindowAsDescribed) {
    const RunCase& c = GetParam();
    if (c.before) {
        writeReminders(*c.before);
        ASSERT_EQ(run(), "");
    }
    if (c.file) {
        writeReminders(*c.file);
    } else {
        std::filesystem::remove(dir_.filePath("Memvane.ini"));
    }

    EXPECT_EQ(run(), c.error);
    EXPECT_EQ(form_->currentReminderKey(), c.currentReminderKey);
    EXPECT_EQ(tray().hint(), c.hint);
    EXPECT_EQ(tray().iconList(), c.alert ? &form_->alertIcons() : &form_->idleIcons());
    EXPECT_EQ(tray().cycleIcons(), c.alert);
    EXPECT_EQ(tray().iconIndex(), 0);
    EXPECT_EQ(timer1().enabled(), c.timerEnabled);
    EXPECT_EQ(timer1().interval(), c.interval);
    EXPECT_EQ(gridLines(), c.pendingLines);
}

const RunCase kRunCases[] = {
    {"NoFileRaisesNoAlert", std::nullopt, std::nullopt, "", false, kIdleHint, true, 30000, {}, ""},
    {"EmptySectionKeepsTheKeyOfTheRunBefore",
     Lines{"20240305130000=later"},
     Lines{},
     "20240305130000",
     false,
     kIdleHint,
     true,
     30000,
     {},
     ""},
    {"NoneDueListsAllAndKeepsTheLastKey",
     std::nullopt,
     Lines{"20240306090000=tomorrow", "20240305120000=this second", "20240305133000=Half=past"},
     "20240305133000",
     false,
     kIdleHint,
     true,
     30000,
     {"2024-03-05 01:30:00 pm=Half=past", "2024-03-05 12:00:00 pm=this second",
      "2024-03-06 09:00:00 am=tomorrow"},
     ""},
    {"FirstDueInFileOrderRaisesTheAlertAndAllAreListed",
     std::nullopt,
     Lines{"20240305130000=A", "20240305110000=B", "20240305100000=C"},
     "20240305110000",
     true,
     kPendingHint,
     true,
     30000,
     {"2024-03-05 01:00:00 pm=A", "2024-03-05 10:00:00 am=C", "2024-03-05 11:00:00 am=B"},
     ""},
    // The pending window is where a reminder is changed or cancelled: it
    // lists those after the due one too.
    {"TheRemindersAfterTheDueOneAreListed",
     std::nullopt,
     Lines{"20270101090000=A", "20240305110000=B", "20270102090000=C", "20270103090000=D"},
     "20240305110000",
     true,
     kPendingHint,
     true,
     30000,
     {"2024-03-05 11:00:00 am=B", "2027-01-01 09:00:00 am=A", "2027-01-02 09:00:00 am=C",
      "2027-01-03 09:00:00 am=D"},
     ""},
    // A broken line after the due one ends the list, not the run: the
    // alert stands and the checks go on.
    {"ABrokenLineAfterTheDueOneEndsOnlyTheList",
     std::nullopt,
     Lines{"20270101090000=A", "20240305110000=B", "20270102ab0000=broken", "20270103090000=D"},
     "20240305110000",
     true,
     kPendingHint,
     true,
     30000,
     {"2024-03-05 11:00:00 am=B", "2027-01-01 09:00:00 am=A"},
     ""},
    {"EmptyTextTakesPart",
     std::nullopt,
     Lines{"20240305115959="},
     "20240305115959",
     true,
     kPendingHint,
     true,
     30000,
     {"2024-03-05 11:59:59 am="},
     ""},
    // A failing run leaves the timer off with its interval, and the tray as
    // the run before left it (alert), with the idle hint.
    {"LettersInTheHourStopTheRunWithTheTimerOff",
     Lines{"20240305110000=due"},
     Lines{"20240305130000=A", "20240305ab0000=broken", "20240305110000=due"},
     "20240305ab0000",
     true,
     kIdleHint,
     false,
     30000,
     {"2024-03-05 01:00:00 pm=A"},
     "'ab' is not a valid integer value"},
    {"MonthThirteenStopsTheFirstRunWithItsInterval",
     std::nullopt,
     Lines{"20241301120000=never"},
     "20241301120000",
     false,
     kIdleHint,
     false,
     1000,
     {},
     "''2024/13/1 12:0:0.0'' is not a valid date and time"},
    {"UndecodableTextStopsTheRun",
     std::nullopt,
     Lines{"20240306090000=fine", "20240306100000=bad &#x; reference"},
     "20240306100000",
     false,
     kIdleHint,
     false,
     1000,
     {"2024-03-06 09:00:00 am=fine"},
     "'x' is not a valid integer value"},
};

INSTANTIATE_TEST_SUITE_P(Runs, DueCheckRunTest, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(DueCheckTest, AReminderIsDueOnlyOnceItsSecondHasPassed) {
    writeReminders({"20240305120000=noon"});
    clock_.set(at(12, 0, 0, 999));
    run();
    EXPECT_EQ(tray().hint(), kIdleHint);
    EXPECT_EQ(tray().iconList(), &form_->idleIcons());

    clock_.set(at(12, 0, 1));
    run();
    EXPECT_EQ(tray().hint(), kPendingHint);
    EXPECT_EQ(tray().iconList(), &form_->alertIcons());
    EXPECT_TRUE(tray().cycleIcons());
}

TEST_F(DueCheckTest, ARunThatFindsNothingDueLeavesTheBlinkingAndRestoresTheHint) {
    writeReminders({"20240305110000=due"});
    run();
    ASSERT_EQ(tray().hint(), kPendingHint);

    writeReminders({"20240305130000=later"});
    run();
    EXPECT_EQ(tray().hint(), kIdleHint);
    EXPECT_EQ(tray().iconList(), &form_->alertIcons());
    EXPECT_TRUE(tray().cycleIcons());
}

TEST_F(DueCheckTest, AFailedRunRaisesTheConversionError) {
    writeReminders({"20240305ab0000=broken"});
    EXPECT_THROW(tick(timerOf(*form_)), EConvertError);
}

TEST_F(DueCheckTest, TheHiddenWindowIsRefreshedAndTheShownOneKeptUntilHidden) {
    writeReminders({"20240305130000=first"});
    run();
    const Lines first{"2024-03-05 01:00:00 pm=first"};
    ASSERT_EQ(gridLines(), first);

    writeReminders({"20240305140000=second"});
    run();
    const Lines second{"2024-03-05 02:00:00 pm=second"};
    EXPECT_EQ(gridLines(), second);

    pending_.show();
    writeReminders({"20240305110000=due now"});
    run();
    EXPECT_EQ(gridLines(), second) << "the open window changed under the user";
    EXPECT_EQ(tray().hint(), kPendingHint) << "the run itself went on";

    pending_.hide();
    run();
    EXPECT_EQ(gridLines(), Lines{"2024-03-05 11:00:00 am=due now"});
}

TEST_F(DueCheckTest, TheOpenWindowKeepsItsLinesThroughAFailedRun) {
    writeReminders({"20240305130000=kept"});
    run();
    pending_.show();
    writeReminders({"20240305130000=other", "2024030513000x=broken"});
    EXPECT_NE(run(), "");
    EXPECT_EQ(gridLines(), Lines{"2024-03-05 01:00:00 pm=kept"});
}

// Fired by the timer from the message loop: the first run comes at the
// timer's tick, and a failure reaches the application's error box while the
// loop goes on.
TEST_F(DueCheckTest, TheTimerRunsTheCheckAndAFailureReachesTheErrorBox) {
    Application* application = Application::instance();
    ASSERT_NE(application, nullptr);
    std::vector<QString> reported;
    application->setErrorReporter([&reported](const QString& text) { reported.push_back(text); });

    writeReminders({"20240305130000=A", "20240305ab0000=broken"});
    timer1().setInterval(10);
    const bool ran = QTest::qWaitFor([this] { return !timer1().enabled(); }, 5000);
    application->setErrorReporter({});

    ASSERT_TRUE(ran) << "the timer never ran the due check";
    EXPECT_EQ(reported, std::vector<QString>{QStringLiteral("'ab' is not a valid integer value.")});
    EXPECT_EQ(timer1().interval(), 10) << "a failed run keeps the interval";
    EXPECT_EQ(gridLines(), Lines{"2024-03-05 01:00:00 pm=A"});
    EXPECT_EQ(form_->currentReminderKey(), "20240305ab0000");
}

// A file too large to be read stops every reminder: the first run says so
// through the error box, later runs keep quiet while the file stays too
// large, and the checks go on every 30 seconds, so reminders come back once
// the file is small enough; a file that grows too large again is told again.
TEST_F(DueCheckTest, AFileTooLargeToBeReadIsReportedOnceAndTheChecksGoOn) {
    const std::string path = dir_.filePath("Memvane.ini").string();
    const std::string message = "Unable to read " + path +
                                ": the reminder file is larger than 16 MiB and is left untouched";
    const auto makeTooLarge = [this] {
        std::string bytes = "[Reminders]\r\n20240305110000=due\r\n; ";
        bytes.resize(AtomicFile::kMaxSize + 1, 'x');
        testing::writeFileBytes(dir_.filePath("Memvane.ini"), bytes);
    };
    makeTooLarge();
    EXPECT_EQ(runReportingFileError(), message);
    EXPECT_TRUE(timer1().enabled());
    EXPECT_EQ(timer1().interval(), 30000);
    EXPECT_EQ(runReportingFileError(), "");
    EXPECT_EQ(runReportingFileError(), "");
    EXPECT_TRUE(timer1().enabled());

    writeReminders({"20240305110000=due"});
    EXPECT_EQ(runReportingFileError(), "");
    EXPECT_EQ(tray().hint(), kPendingHint);
    makeTooLarge();
    EXPECT_EQ(runReportingFileError(), message);
}

// A reading that finds the file unreadable says nothing about the
// reminders: the alert, its hint, the current reminder and the pending list
// stay as the last good read left them, and the reason is said once, until
// a good read comes between.
TEST_F(DueCheckTest, AnUnreadableFileKeepsWhatWasLastKnownAndSaysWhyOnce) {
    const auto path = dir_.filePath("Memvane.ini");
    const std::string message = "Unable to read " + path.string() +
                                ": it could not be read whole, or is UTF-16 that is not "
                                "well-formed";
    const auto makeUnreadable = [&path] {
        // UTF-16 of odd length: unreadable whoever runs the program.
        testing::writeFileBytes(path, std::string("\xFF\xFE[\0R\0", 6) + "e");
    };
    writeReminders({"20240305110000=due", "20240305130000=later"});
    ASSERT_EQ(runReportingFileError(), "");
    const Lines known{"2024-03-05 01:00:00 pm=later", "2024-03-05 11:00:00 am=due"};
    ASSERT_EQ(gridLines(), known);

    makeUnreadable();
    EXPECT_EQ(runReportingFileError(), message);
    EXPECT_EQ(runReportingFileError(), "");
    EXPECT_EQ(tray().hint(), kPendingHint);
    EXPECT_EQ(tray().iconList(), &form_->alertIcons());
    EXPECT_TRUE(tray().cycleIcons());
    EXPECT_EQ(form_->currentReminderKey(), "20240305110000");
    EXPECT_EQ(gridLines(), known);
    EXPECT_TRUE(timer1().enabled());
    EXPECT_EQ(timer1().interval(), 30000);

    writeReminders({"20240305130000=later"});
    EXPECT_EQ(runReportingFileError(), "");
    EXPECT_EQ(tray().hint(), kIdleHint);
    makeUnreadable();
    EXPECT_EQ(runReportingFileError(), message);
}

TEST_F(DueCheckTest, ACompletedRunFromTheTimerRearmsItForThirtySeconds) {
    writeReminders({"20240305110000=due"});
    timer1().setInterval(10);
    ASSERT_TRUE(QTest::qWaitFor([this] { return timer1().interval() == 30000; }, 5000));
    EXPECT_TRUE(timer1().enabled());
    EXPECT_TRUE(timer1().isCounting());
    EXPECT_EQ(tray().hint(), kPendingHint);
    EXPECT_TRUE(tray().isCycleTimerRunning());
}

// A stream of requests for a quick check (a script filing one reminder
// after another, each `memvane --add` asking the running program to check)
// does not hold the check off: it comes a second after the first request,
// however many follow.
TEST_F(DueCheckTest, AStreamOfQuickCheckRequestsDoesNotHoldTheCheckOff) {
    writeReminders({"20240305110000=due"});
    timer1().setInterval(30000);
    QElapsedTimer stream;
    stream.start();
    // A request every 200 ms for at most 10 s, or until the check has come.
    while (tray().hint() != kPendingHint && stream.elapsed() < 10000) {
        form_->requestQuickCheck();
        QTest::qWait(200);
    }
    EXPECT_EQ(tray().hint(), kPendingHint) << "no check came while the requests went on";
}

// Requests that come while a quick check counts its second get one more
// check a second after it: a reminder that one of them filed for the
// present second falls due only after the check that came first.
TEST_F(DueCheckTest, RequestsWhileAQuickCheckCountsBringOneMoreAfterIt) {
    timer1().setInterval(30000);
    form_->requestQuickCheck();
    ASSERT_EQ(run(), "");
    EXPECT_EQ(timer1().interval(), 30000) << "one request, one quick check";

    form_->requestQuickCheck();
    form_->requestQuickCheck();
    ASSERT_EQ(run(), "");
    EXPECT_EQ(timer1().interval(), 1000);
    EXPECT_TRUE(timer1().isCounting());
    ASSERT_EQ(run(), "");
    EXPECT_EQ(timer1().interval(), 30000);
    EXPECT_TRUE(timer1().isCounting());
}

}  // namespace
}  // namespace memvane
