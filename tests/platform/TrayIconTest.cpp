/*
 * Tests TrayIcon through its hint, its picture list with index and cycling, its popup menu and its
 * presence in the tray. Most tests drive it directly, calling cycleStep() and handleActivation()
 * in place of the timer and the mouse; a few turn the event loop so that the real timers run.
 * Pictures are told apart by cache key, and some checks also look at the QSystemTrayIcon
 * underneath, since that is what the desktop gets to see.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "TrayTestPictures.h"
#include "platform/IconList.h"
#include "platform/TrayIcon.h"

namespace memvane {
namespace {

using testing::plainPicture;

class TrayIconTest : public ::testing::Test {
protected:
    // Copies of a QIcon share its cache key, while icons built separately have different ones, so
    // equal keys mean that the very picture from the list is shown and not just a similar one.
    qint64 shownKey() { return tray.currentIcon().cacheKey(); }
    qint64 keyOf(const IconList& list, int index) { return list.icon(index).cacheKey(); }

    TrayIcon tray;
    // One picture is too few to cycle, two can alternate, and three tell a wrap to the start from
    // a step back: with two pictures, both lead from 1 to 0.
    const IconList idle{plainPicture(Qt::gray)};
    const IconList alert{plainPicture(Qt::red), plainPicture(Qt::yellow)};
    const IconList three{plainPicture(Qt::red), plainPicture(Qt::green), plainPicture(Qt::blue)};
};

// --- Hint --------------------------------------------------------------------

TEST_F(TrayIconTest, HintIsCutTo127Characters) {
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    const QString longest(127, QLatin1Char('a'));
    const QString pair = QString::fromUtf8("\xF0\x9F\x94\x94");  // one character, two units
    // The limit counts UTF-16 units. The last text has 126 + 2 = 128 of them, and a cut at 127
    // would keep half of the surrogate pair, so the whole character goes and 126 units remain.
    const Case cases[] = {
        {"short", QStringLiteral("Memvane"), QStringLiteral("Memvane")},
        {"empty", QString(), QString()},
        {"exactly 127", longest, longest},
        {"128", longest + QLatin1Char('b'), longest},
        {"pair across the cut", QString(126, QLatin1Char('a')) + pair,
         QString(126, QLatin1Char('a'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tray.setHint(c.text);
        EXPECT_EQ(tray.hint(), c.shown);
        EXPECT_EQ(tray.systemTrayIcon().toolTip(), c.shown);
    }
}

// --- IconList ----------------------------------------------------------------

TEST_F(TrayIconTest, AttachingAListShowsItsFirstPictureAndKeepsCycling) {
    for (const bool cycling : {false, true}) {
        SCOPED_TRACE(cycling);
        tray.setCycleIcons(cycling);
        tray.setIconList(&three);
        // Index 2 exists in this list but not in the two-picture list attached next, so an index
        // carried over would point past the end.
        tray.setIconIndex(2);
        tray.setIconList(&alert);
        EXPECT_EQ(tray.iconList(), &alert);
        EXPECT_EQ(tray.iconIndex(), 0);
        EXPECT_EQ(shownKey(), keyOf(alert, 0));
        EXPECT_EQ(tray.systemTrayIcon().icon().cacheKey(), keyOf(alert, 0));
        EXPECT_EQ(tray.cycleIcons(), cycling);
        EXPECT_EQ(tray.isCycleTimerRunning(), cycling);
    }
}

// --- IconIndex ---------------------------------------------------------------

TEST_F(TrayIconTest, IndexShowsThatPictureClampedToTheLast) {
    tray.setIconList(&three);
    struct Case {
        int index;
        int expected;
    };
    // The 0 comes last so that it has to move the index back from 2; on a new tray it would
    // already hold.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{100, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.index);
        tray.setIconIndex(c.index);
        EXPECT_EQ(tray.iconIndex(), c.expected);
        EXPECT_EQ(shownKey(), keyOf(three, c.expected));
    }
}

TEST_F(TrayIconTest, IndexWithoutAListBecomesZeroAndThePictureStays) {
    tray.setIconList(&three);
    tray.setIconIndex(2);
    tray.setIconList(nullptr);
    // With no list to choose from, the requested 1 becomes 0, while the picture taken from index 2
    // stays up. Index and shown picture need not match in this state.
    tray.setIconIndex(1);
    EXPECT_EQ(tray.iconIndex(), 0);
    EXPECT_EQ(shownKey(), keyOf(three, 2));
}

// --- CycleIcons --------------------------------------------------------------

TEST_F(TrayIconTest, CyclingOnShowsTheFirstPictureAtOnce) {
    tray.setIconList(&three);
    tray.setIconIndex(2);
    tray.setCycleIcons(true);
    EXPECT_EQ(tray.iconIndex(), 0);
    EXPECT_EQ(shownKey(), keyOf(three, 0));
    EXPECT_TRUE(tray.isCycleTimerRunning());
}

TEST_F(TrayIconTest, CyclingOnAgainKeepsTheRunningRhythm) {
    // Ten seconds keep the timer from stepping during the test, so the picture moves only where
    // the test moves it.
    tray.setCycleInterval(10000);
    tray.setIconList(&alert);
    tray.setCycleIcons(true);
    QTest::qWait(150);
    // Goes to picture 1, so that the picture 0 expected below must come from the second
    // setCycleIcons(true). That call rewinds the picture but leaves the timer's count alone.
    tray.cycleStep();
    tray.setCycleIcons(true);
    EXPECT_EQ(shownKey(), keyOf(alert, 0));
    // Not restarted: less than the whole period is left.
    EXPECT_LE(tray.cycleTimer().remainingTime(), 10000 - 100);
}

TEST_F(TrayIconTest, CyclingOffStopsTheTimerAndKeepsThePicture) {
    tray.setIconList(&alert);
    tray.setCycleIcons(true);
    tray.cycleStep();
    tray.setCycleIcons(false);
    EXPECT_FALSE(tray.isCycleTimerRunning());
    EXPECT_EQ(tray.iconIndex(), 1);
    EXPECT_EQ(shownKey(), keyOf(alert, 1));
}

TEST_F(TrayIconTest, CyclingOneImageNeedsNoTimer) {
    tray.setIconList(&idle);
    tray.setCycleIcons(true);
    // The flag and the timer are separate: the flag keeps what was asked for, while the timer runs
    // only when there is more than one picture. That is why the longer list below starts the timer
    // without another setCycleIcons().
    EXPECT_TRUE(tray.cycleIcons());
    EXPECT_FALSE(tray.isCycleTimerRunning());
    // Switching to a list worth cycling starts the timer.
    tray.setIconList(&alert);
    EXPECT_TRUE(tray.isCycleTimerRunning());
}

TEST_F(TrayIconTest, CyclingStepsThroughTheListAndWraps) {
    tray.setIconList(&three);
    // Cycling is off here, so cycleStep() moves on whether or not the timer runs. The index starts
    // at 0, and the fourth step shows that the order goes on normally after the wrap from 2 to 0.
    for (const int expected : {1, 2, 0, 1}) {
        tray.cycleStep();
        EXPECT_EQ(tray.iconIndex(), expected);
        EXPECT_EQ(shownKey(), keyOf(three, expected));
    }
}

TEST_F(TrayIconTest, TheCycleTimerAlternatesThePictures) {
    tray.setCycleInterval(10);
    tray.setIconList(&alert);
    tray.setCycleIcons(true);
    // Cycling starts at picture 0, so waiting for 0 alone would succeed at once. Waiting for 1
    // first proves that the timer stepped, and then 0 that it wrapped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tray.iconIndex() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tray.iconIndex() == 0; }, 2000));
    // No events are handled between the end of the wait and this check, so the timer cannot have
    // stepped on in the meantime.
    EXPECT_EQ(shownKey(), keyOf(alert, 0));
}

TEST_F(TrayIconTest, TheCycleIntervalDefaultsTo500) {
    EXPECT_EQ(tray.cycleInterval(), 500);
}

// --- Mouse input -------------------------------------------------------------

class TrayMenuTest : public TrayIconTest {
protected:
    void SetUp() override {
        openItem = menu.addAction(QStringLiteral("&Open"));
        otherItem = menu.addAction(QStringLiteral("E&xit"));
        // The second item is never the default; it is there to show that an activation does not
        // run other items.
        menu.setDefaultAction(openItem);
        tray.setPopupMenu(&menu);
    }

    QMenu menu;
    QAction* openItem = nullptr;
    QAction* otherItem = nullptr;
};

TEST_F(TrayMenuTest, TheMenuIsTheIconsContextMenu) {
    EXPECT_EQ(tray.popupMenu(), &menu);
    EXPECT_EQ(tray.systemTrayIcon().contextMenu(), &menu);
}

TEST_F(TrayMenuTest, ADoubleClickRunsOnlyTheDefaultItem) {
    QSignalSpy opened(openItem, &QAction::triggered);
    QSignalSpy other(otherItem, &QAction::triggered);
    // A double click asks to open under either tray protocol, so the result does not depend on
    // which one is detected where the test runs.
    tray.handleActivation(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(other.count(), 0);
}

TEST_F(TrayMenuTest, TheContextRequestAndTheMiddleButtonRunNothing) {
    QSignalSpy opened(openItem, &QAction::triggered);
    tray.handleActivation(QSystemTrayIcon::Context);
    tray.handleActivation(QSystemTrayIcon::MiddleClick);
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(TrayMenuTest, ADisabledDefaultItemDoesNothing) {
    QSignalSpy opened(openItem, &QAction::triggered);
    openItem->setEnabled(false);
    tray.handleActivation(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(opened.count(), 0);
}

TEST_F(TrayMenuTest, WithoutADefaultItemADoubleClickDoesNothing) {
    QSignalSpy opened(openItem, &QAction::triggered);
    // The item stays in the menu and stays enabled; it merely is no longer the default, so this
    // also shows that no other item is picked in its place.
    menu.setDefaultAction(nullptr);
    tray.handleActivation(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(opened.count(), 0);
}

// --- Presence ----------------------------------------------------------------

TEST_F(TrayIconTest, ShowAndHideAddAndRemoveTheIcon) {
    // Replaces the question to the desktop, so that the test gives the same result on a machine
    // without a tray.
    tray.watch().setAvailability([] { return true; });
    tray.show();
    EXPECT_TRUE(tray.isVisible());
    EXPECT_FALSE(tray.watch().isWaiting());
    tray.hide();
    EXPECT_FALSE(tray.isVisible());
}

TEST_F(TrayIconTest, ATrayThatAppearsLaterGetsTheIconWithItsPictureAndHint) {
    bool available = false;
    int reports = 0;
    tray.watch().setAvailability([&] { return available; });
    tray.watch().setMissingReporter([&] { ++reports; });
    tray.watch().setPollInterval(std::chrono::milliseconds(5));
    tray.setIconList(&idle);
    tray.setHint(QStringLiteral("Memvane"));
    // Picture and hint are set before there is a tray, so they must survive the wait and be in
    // place once the icon appears.
    tray.show();
    EXPECT_TRUE(tray.watch().isWaiting());
    // The availability function holds a reference to this variable, so the next poll, at most
    // about 5 ms away, sees the change.
    available = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tray.watch().isWaiting(); }, 2000));
    EXPECT_TRUE(tray.isVisible());
    EXPECT_EQ(tray.systemTrayIcon().toolTip(), QStringLiteral("Memvane"));
    EXPECT_EQ(tray.systemTrayIcon().icon().cacheKey(), keyOf(idle, 0));
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace memvane
