#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "EventLoop.h"
#include "platform/Application.h"

namespace memvane {
namespace {

using testing::kLoopTimedOut;
using testing::runLoop;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Application::instance(), nullptr);
        Application::instance()->setErrorReporter(
            [this](const QString& text) { reported.append(text); });
    }
    void TearDown() override { Application::instance()->setErrorReporter({}); }

    QStringList reported;
};

TEST_F(ApplicationTest, NamesItsDesktopEntryAsTheInstalledOne) {
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.example.Memvane"));
    // The entry that is installed under that id.
    const std::filesystem::path entry =
        std::filesystem::path(MEMVANE_DATA_DIR) /
        (Application::desktopEntryId().toStdString() + ".desktop.in");
    EXPECT_TRUE(std::filesystem::exists(entry)) << entry;
}

// A StatusNotifierItem host lists the tray icon under the application's
// name (the item's Id) and display name (its Title).
TEST_F(ApplicationTest, IsNamedAsPeopleSeeIt) {
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Memvane"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Memvane"));
}

// An error box runs a loop of its own, in which the same fault can be met
// again (the due check, a later start's request): it is not shown twice at
// once. Another fault is, and so is the same one once its box is closed.
TEST_F(ApplicationTest, AFaultWhoseBoxIsOpenIsNotShownAgain) {
    Application& application = *Application::instance();
    const QString fault = QStringLiteral("'2024130514070X' is not a valid integer value.");
    const QString other = QStringLiteral("Unable to write to /x/Memvane.ini.");
    bool firstBox = true;
    application.setErrorReporter([&](const QString& text) {
        reported.append(text);
        // While the first box is open: the same fault twice, and another.
        if (std::exchange(firstBox, false)) {
            application.reportError(fault);
            application.reportError(other);
            application.reportError(fault);
        }
    });
    application.reportError(fault);
    EXPECT_EQ(reported, (QStringList{fault, other}));

    application.reportError(fault);
    EXPECT_EQ(reported, (QStringList{fault, other, fault}));
}

TEST_F(ApplicationTest, ShowsAnExceptionFromATimerHandlerAndGoesOn) {
    QTimer failing;
    failing.setSingleShot(true);
    QObject::connect(&failing, &QTimer::timeout,
                     [] { throw std::runtime_error("'ab' is not a valid integer value"); });
    bool laterEventRan = false;
    const int code = runLoop([&] {
        failing.start(0);
        QTimer::singleShot(20, [&] {
            laterEventRan = true;
            QCoreApplication::exit(0);
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(laterEventRan);
    EXPECT_EQ(reported, QStringList{"'ab' is not a valid integer value."});
}

TEST_F(ApplicationTest, ShowsAnExceptionThatIsNoStdException) {
    const int code = runLoop([] {
        QTimer::singleShot(10, [] { QCoreApplication::exit(0); });
        throw 42;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(reported, QStringList{"An unknown error occurred."});
}

TEST_F(ApplicationTest, ShowsAnExceptionFromAnEventHandler) {
    class FailingWidget final : public QWidget {
    protected:
        void closeEvent(QCloseEvent*) override { throw std::runtime_error("refused"); }
    };
    FailingWidget widget;
    widget.show();
    widget.close();
    EXPECT_EQ(reported, QStringList{"refused."});
}

TEST_F(ApplicationTest, TerminateEndsTheLoopWithoutAskingAnyWindow) {
    class RefusingWidget final : public QWidget {
    public:
        int closeQueries = 0;

    protected:
        void closeEvent(QCloseEvent* event) override {
            ++closeQueries;
            event->ignore();
        }
    };
    RefusingWidget widget;
    widget.show();
    const int code = runLoop([] { Application::instance()->endProgram(); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Application::instance()->isEnding());
    EXPECT_EQ(widget.closeQueries, 0);
    EXPECT_TRUE(widget.isVisible());
}

TEST_F(ApplicationTest, TheLoopDoesNotEndWhenTheLastWindowCloses) {
    QWidget widget;
    widget.show();
    const int code = runLoop([&] { widget.close(); }, 200);
    EXPECT_EQ(code, kLoopTimedOut);
}

}  // namespace
}  // namespace memvane
