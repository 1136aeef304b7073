/*
 * Checks the wording of an error message, the choice of the window that owns the error box, and
 * how the box behaves on screen. The wording cases are plain calls that need no window. The
 * on-screen cases go through showAndPress, which queues a probe, opens the box and returns a
 * SeenBox after it has closed, so the assertions run on that record and not on a live box. These
 * cases show and activate real windows, so they need a QApplication and a platform that lets a
 * window become active.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>

#include "platform/ErrorBox.h"

namespace memvane {
namespace {

struct TextCase {
    // Becomes the end of the test's name, so it must be unique in its suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::string message;
    std::string shown;
};

class ErrorBoxTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextTest, AppendsAPeriodOnlyAfterCodesAbove46) {
    EXPECT_EQ(errorBoxText(GetParam().message), GetParam().shown);
}

// The cases sit on both sides of the limit: '-' is 45 and '.' is 46, so both stay as they are,
// while '/' is 47 and gets a period. ByteAbove127 ends in 0xA9, which is 169 unsigned but -87 in a
// signed char, so a comparison on signed values would leave its period out.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    ::testing::Values(
        TextCase{"Empty", "", ""},
        TextCase{"Letter", "Unable to write to /x/Memvane.ini",
                 "Unable to write to /x/Memvane.ini."},
        TextCase{"Period", "Done.", "Done."}, TextCase{"Hyphen45", "a-", "a-"},
        TextCase{"Exclamation33", "Stop!", "Stop!"}, TextCase{"Quote39", "'ab'", "'ab'"},
        TextCase{"Space32", "trailing ", "trailing "}, TextCase{"LineBreak10", "line\n", "line\n"},
        TextCase{"Slash47", "a/", "a/."}, TextCase{"Digit48", "0", "0."},
        TextCase{"DoubleQuoteTail", "''2024/13/1 12:0:0.0'' is not a valid date and time",
                 "''2024/13/1 12:0:0.0'' is not a valid date and time."},
        TextCase{"ByteAbove127", "caf\xC3\xA9", "caf\xC3\xA9."}),
    [](const auto& row) { return std::string(row.param.name); });

// What a test saw of the box while it was open.
struct SeenBox {
    // Stays false when no message box was open as the probe ran; the other fields then hold only
    // their defaults, so tests assert this one first.
    bool found = false;
    QString text;
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
    bool staysOnTop = false;
    bool active = false;
    bool hasFocus = false;
};

// Shows the box and, once it is open, records it and presses `key` on it.
// A box the key does not close is closed by the test, so nothing hangs.
SeenBox showAndPress(const QString& text, QWidget* owner, Qt::Key key, bool* closedByKey) {
    SeenBox seen;
    // Has to be queued before showErrorBox, which is expected to block until the box closes: the
    // probe then runs inside the box's own event loop, while the locals it captures by reference
    // still exist.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        seen.found = true;
        seen.text = box->text();
        seen.parent = box->parentWidget();
        seen.transientParent = box->windowHandle()->transientParent();
        seen.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Activation arrives as an event from the window system, so this runs the event loop until
        // it comes or the wait times out. Focus is read only afterwards.
        seen.active = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; });
        seen.hasFocus =
            QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == box;
        // Closing may delete the box; the QPointer then turns null instead of dangling.
        QPointer<QMessageBox> open = box;
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : box,
                        key);
        *closedByKey = open.isNull() || !open->isVisible();
        // Ends the box's loop so that the test can go on, while closedByKey stays false and still
        // fails it.
        if (!*closedByKey) {
            open->done(0);
        }
    });
    showErrorBox(text, owner);
    return seen;
}

struct OwnerCase {
    const char* name;
    Qt::WindowFlags flags;
    Qt::Key key;
};

class ErrorBoxOwnerTest : public ::testing::TestWithParam<OwnerCase> {};

// Above the window that raised it, on top of it also when that window stays
// on top of every other, with the focus; Enter and Escape close it.
TEST_P(ErrorBoxOwnerTest, OpensAboveTheWindowThatRaisedItWithTheFocus) {
    QWidget owner(nullptr, GetParam().flags);
    owner.resize(200, 100);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    bool closedByKey = false;

    const SeenBox seen = showAndPress(QStringLiteral("Unable to write to /x/Memvane.ini."),
                                      errorBoxOwner(&owner), GetParam().key, &closedByKey);

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, QStringLiteral("Unable to write to /x/Memvane.ini."));
    EXPECT_EQ(seen.parent, &owner);
    EXPECT_EQ(seen.transientParent, owner.windowHandle());
    // The case's own flags give the expected value: true for the rows with the hint, false for
    // plain Qt::Tool.
    EXPECT_EQ(seen.staysOnTop, GetParam().flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(seen.active);
    EXPECT_TRUE(seen.hasFocus);
    EXPECT_TRUE(closedByKey);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ErrorBoxOwnerTest,
    ::testing::Values(OwnerCase{"StaysOnTopToolWindowEnter",
                                Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                    Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                                Qt::Key_Return},
                      OwnerCase{"StaysOnTopToolWindowEscape",
                                Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                    Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                                Qt::Key_Escape},
                      OwnerCase{"ToolWindowEnter", Qt::Tool, Qt::Key_Enter},
                      OwnerCase{"ToolWindowEscape", Qt::Tool, Qt::Key_Escape}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ErrorBoxOwnerLookupTest, IsTheShownWindowOfTheObjectThatRaisedTheError) {
    QWidget window;
    QWidget control(&window);
    QObject timer(&window);  // a window's timer: an object, not a widget
    QWidget hidden;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // The hidden and null lookups below fall back on the active window, so activation must have
    // finished first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(errorBoxOwner(&window), &window);
    EXPECT_EQ(errorBoxOwner(&control), &window);
    EXPECT_EQ(errorBoxOwner(&timer), &window);
    // A hidden window owns no box: the active window does.
    EXPECT_EQ(errorBoxOwner(&hidden), &window);
    EXPECT_EQ(errorBoxOwner(nullptr), &window);
    // With its only shown window hidden, the test leaves no active window to fall back on, so the
    // lookup gives null.
    window.hide();
    EXPECT_EQ(errorBoxOwner(&hidden), nullptr);
}

TEST(ErrorBoxWithoutOwnerTest, StaysOnTopWithTheFocus) {
    bool closedByKey = false;
    const SeenBox seen = showAndPress(QStringLiteral("Not enough timers available."), nullptr,
                                      Qt::Key_Escape, &closedByKey);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.parent, nullptr);
    // With no owner to sit above, the box must carry this hint itself.
    EXPECT_TRUE(seen.staysOnTop);
    EXPECT_TRUE(seen.active);
    EXPECT_TRUE(closedByKey);
}

}  // namespace
}  // namespace memvane
