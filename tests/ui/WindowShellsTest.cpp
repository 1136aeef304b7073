/*
 * Checks the state of the about box and the pending window as constructed, before anything shows
 * them, and then that closing either one leaves it usable. The last check is a single typed test
 * run once for each form type.
 */
#include <gtest/gtest.h>

#include "platform/BringToFront.h"
#include "ui/AboutForm.h"
#include "ui/PendingRemindersForm.h"

namespace memvane {
namespace {

TEST(AboutFormShellTest, IsABorderlessStayOnTopBoxStartingHidden) {
    TAboutForm form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.objectName(), QStringLiteral("AboutForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("AboutForm"));
    EXPECT_EQ(form.size(), QSize(130, 59));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // windowType() masks out the hint flags, so the frameless and stay-on-top hints do not disturb
    // this comparison.
    EXPECT_EQ(form.windowType(), Qt::Tool);
}

TEST(PendingRemindersFormShellTest, IsASizeableToolWindowAtItsFirstPlace) {
    TPendingRemindersForm form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.objectName(), QStringLiteral("PendingRemindersForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pending Reminders"));
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_EQ(form.size(), QSize(597, 244));
    EXPECT_EQ(form.pos(), QPoint(252, 111));
    // Zero and QWIDGETSIZE_MAX are Qt's unrestricted limits; a fixed size would change both.
    EXPECT_EQ(form.minimumSize(), QSize(0, 0));
    EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

template <typename Form>
class ClosingOnlyHidesTest : public ::testing::Test {};
using Forms = ::testing::Types<TAboutForm, TPendingRemindersForm>;
TYPED_TEST_SUITE(ClosingOnlyHidesTest, Forms);

TYPED_TEST(ClosingOnlyHidesTest, AndTheWindowCanBeShownAgain) {
    TypeParam form;
    bringToFront(&form);
    ASSERT_TRUE(form.isVisible());
    // The form is on the stack, so closing must not delete it.
    form.close();
    EXPECT_FALSE(form.isVisible());
    bringToFront(&form);
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace memvane
