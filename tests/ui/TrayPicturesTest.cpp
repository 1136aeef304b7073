/*
 * Renders the form's idle and alert icons to images and judges them by counting pixels, with no
 * reference picture to compare against. The fixture supplies a reminder form built on a manual
 * clock and a temporary folder. Icons taken from that form go through one rendering helper, and
 * the resulting images go to the counting helpers, whose totals are held against limits.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "FormParts.h"
#include "ManualClock.h"
#include "TempDir.h"
#include "platform/TrayIcon.h"
#include "ui/ReminderForm.h"

namespace memvane {
namespace {

using testing::trayOf;

QImage render(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Walks the bounds of a only, so b must be at least as large. Whole ARGB values are compared, so a
// change in alpha alone counts.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    return count;
}

class TrayPicturesTest : public ::testing::Test {
protected:
    TrayPicturesTest() { trayOf(form).watch().stop(); }

    testing::TempDir folder;
    testing::ManualClock clock;
    // Declared last because it is built from clock and folder; it is also destroyed before them.
    TReminderForm form{ReminderFormContext{clock, LocaleValues{}, folder.filePath("Memvane.ini")}};
};

TEST_F(TrayPicturesTest, EveryPictureIsDrawnAt16AndAtHighDensity) {
    for (const int size : {16, 32, 64}) {
        SCOPED_TRACE(size);
        for (const QIcon* icon :
             {&form.idleIcons().icon(0), &form.alertIcons().icon(0), &form.alertIcons().icon(1)}) {
            const QImage image = render(*icon, size);
            // QIcon may return a smaller pixmap than asked for, so the size is settled before the
            // limits are applied. At 16 the count must lie above 51 and below 230.
            ASSERT_EQ(image.size(), QSize(size, size));
            // A picture, not an empty or a full square.
            EXPECT_GT(opaquePixels(image), size * size / 5);
            EXPECT_LT(opaquePixels(image), size * size * 9 / 10);
        }
    }
}

TEST_F(TrayPicturesTest, TheThreePicturesAreToldApartAtAGlance) {
    const QImage idle = render(form.idleIcons().icon(0), 16);
    const QImage first = render(form.alertIcons().icon(0), 16);
    const QImage second = render(form.alertIcons().icon(1), 16);
    // A quarter of the 256 pixels or more differ between any two.
    EXPECT_GE(differingPixels(first, second), 64);
    EXPECT_GE(differingPixels(idle, first), 64);
    EXPECT_GE(differingPixels(idle, second), 64);
}

}  // namespace
}  // namespace memvane
