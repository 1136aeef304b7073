// Every window shows whole on the screen: where its designed place lets it
// fit, it is there; otherwise it is moved, and shrunk where it can be, onto
// the screen's available area. CTest runs these tests on the offscreen
// platform's usual 800 x 600 screen, on a 640 x 480 one and on that one at
// twice the scale (a 320 x 240 area).

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <ostream>

#include "ManualClock.h"
#include "TempDir.h"
#include "platform/ErrorBox.h"
#include "store/LocaleValues.h"
#include "ui/AboutForm.h"
#include "ui/PendingRemindersForm.h"
#include "ui/ReminderForm.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height()
         << ")";
}
QT_END_NAMESPACE

namespace memvane {
namespace {

QRect availableArea(const QWidget& window) {
    return window.screen()->availableGeometry();
}

// The frame the window would have at its designed place and size.
QRect designedFrame(const QWidget& window, const QPoint& place, const QSize& clientSize) {
    const QSize frameExtra = window.frameGeometry().size() - window.size();
    return {place, clientSize + frameExtra};
}

// A shown window lies on the available area; at its designed frame where
// that fits, and as large as designed where only its place does not fit.
void expectPlacedOnScreen(const QWidget& window, const QRect& designed) {
    const QRect area = availableArea(window);
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(area.contains(frame))
        << ::testing::PrintToString(frame) << " is not inside " << ::testing::PrintToString(area);
    if (area.contains(designed)) {
        EXPECT_EQ(frame, designed);
    } else if (designed.width() <= area.width() && designed.height() <= area.height()) {
        EXPECT_EQ(frame.size(), designed.size());
    }
}

TEST(WindowPlacementTest, TheReminderWindowIsCentredOrOnTheScreen) {
    const testing::ManualClock clock;
    const testing::TempDir folder;
    TReminderForm form(ReminderFormContext{clock, LocaleValues{}, folder.filePath("Memvane.ini")});
    form.show();
    const QRect client(0, 0, TReminderForm::kClientWidth, TReminderForm::kClientHeight);
    const QPoint centred =
        QGuiApplication::primaryScreen()->availableGeometry().center() - client.center();
    expectPlacedOnScreen(form, designedFrame(form, centred, client.size()));
}

TEST(WindowPlacementTest, ThePendingWindowIsAtItsPlaceOrOnTheScreen) {
    TPendingRemindersForm form;
    form.show();
    expectPlacedOnScreen(
        form,
        designedFrame(
            form, QPoint(TPendingRemindersForm::kFirstLeft, TPendingRemindersForm::kFirstTop),
            QSize(TPendingRemindersForm::kClientWidth, TPendingRemindersForm::kClientHeight)));
}

TEST(WindowPlacementTest, ThePendingWindowKeepsWhereTheUserPutItIfItFits) {
    TPendingRemindersForm form;
    form.show();
    const QRect area = availableArea(form);
    // Made smaller by the user and put where it fits.
    form.resize(area.size() / 2);
    const QSize size = form.frameGeometry().size();
    const QPoint inside = area.topLeft() + QPoint(3, 4);
    form.move(inside);
    form.hide();
    form.show();
    EXPECT_EQ(form.frameGeometry().topLeft(), inside);

    // Moved half off the screen (as onto a screen since unplugged): the
    // next showing brings it back.
    form.move(area.right() - size.width() / 2, area.top() + 4);
    form.hide();
    form.show();
    EXPECT_TRUE(area.contains(form.frameGeometry()))
        << ::testing::PrintToString(form.frameGeometry());
}

TEST(WindowPlacementTest, TheAboutBoxIsCentredOrOnTheScreen) {
    TAboutForm form;
    form.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint centred(
        screen.left() + std::max(0, (screen.width() - TAboutForm::kClientWidth) / 2),
        screen.top() + std::max(0, (screen.height() - TAboutForm::kClientHeight) / 2));
    expectPlacedOnScreen(
        form,
        designedFrame(form, centred, QSize(TAboutForm::kClientWidth, TAboutForm::kClientHeight)));
}

// Above a window in the screen's corner, the box would stand out of the
// screen if it were centred on that window.
TEST(WindowPlacementTest, TheErrorBoxIsOnTheScreen) {
    QWidget owner(nullptr, Qt::Tool);
    owner.resize(60, 40);
    owner.show();
    const QRect area = availableArea(owner);
    owner.move(area.bottomRight() - QPoint(60, 40));
    QRect boxFrame;
    QTimer::singleShot(0, [&boxFrame] {
        QPointer<QWidget> box = QApplication::activeModalWidget();
        if (box != nullptr) {
            boxFrame = box->frameGeometry();
            box->close();
        }
    });
    showErrorBox(QStringLiteral("Unable to write to /home/someone/.local/share/memvane/"
                                "Memvane.ini."),
                 &owner);
    ASSERT_FALSE(boxFrame.isNull());
    EXPECT_TRUE(area.contains(boxFrame)) << ::testing::PrintToString(boxFrame) << " is not inside "
                                         << ::testing::PrintToString(area);
}

}  // namespace
}  // namespace memvane
