/*
 * Table test of fitIntoArea, which takes a window frame, a screen's available area and the
 * smallest size the frame can have, and returns the frame to use. A frame that fits stays where it
 * is, and one that sticks out is moved. A side is shortened only where it is longer than the area,
 * and not below the smallest size. Where even that is too long, the frame starts at the area's
 * left or top edge and runs over the opposite one.
 */
#include <gtest/gtest.h>

#include <QRect>
#include <QSize>
#include <ostream>
#include <string>

#include "platform/ScreenFit.h"

// googletest finds PrintTo by the namespace of its argument, so it has to stand in the one QRect
// is in; these macros open it where Qt is built with a namespace.
QT_BEGIN_NAMESPACE
// Failures name the rectangles.
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height()
         << ")";
}
QT_END_NAMESPACE

namespace memvane {
namespace {

struct FitCase {
    const char* name;
    QRect frame;
    QRect area;
    // A lower limit for each side on its own, which wins over the area.
    QSize smallest;
    QRect fitted;
};

class FitIntoAreaTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitIntoAreaTest, KeepsAFrameThatFitsAndBringsTheOthersInside) {
    EXPECT_EQ(fitIntoArea(GetParam().frame, GetParam().area, GetParam().smallest),
              GetParam().fitted);
}

// The pending window's frame at its designed place, 605 x 271 at 252, 111.
constexpr QRect kPending(252, 111, 605, 271);
// Smaller than every area below on both sides, so this limit does not hold back a shrink to any of
// them.
constexpr QSize kPendingSmallest(120, 80);
// Screens' available areas.
constexpr QRect kDesktop(0, 0, 1920, 1080);
constexpr QRect kSmall(0, 0, 640, 480);
// Half of kSmall each way, which makes kPending too large on both sides: 605 against 320 and 271
// against 240.
constexpr QRect kSmallAtScale2(0, 0, 320, 240);
// A panel across the top and one down the left.
constexpr QRect kBelowPanels(48, 24, 592, 456);
// The second of two screens side by side.
constexpr QRect kRightScreen(1920, 0, 1280, 1024);

// PastTheRightEdgeMovesLeft: the right edge is at 252 + 605 = 857, past 640, so x becomes 640 -
// 605 = 35; the bottom, 111 + 271 = 382, is within 480, so y stays.
// OnAScreenThatDoesNotStartAtZero: the area ends at 1920 + 1280 = 3200, so x becomes 3200 - 300 =
// 2900 and y 1024 - 200 = 824.
INSTANTIATE_TEST_SUITE_P(
    Frames, FitIntoAreaTest,
    ::testing::Values(FitCase{"FitsAtItsPlace", kPending, kDesktop, kPendingSmallest, kPending},
                      FitCase{"FillsTheAreaExactly", kSmall, kSmall, kPendingSmallest, kSmall},
                      FitCase{"PastTheRightEdgeMovesLeft", kPending, kSmall, kPendingSmallest,
                              QRect(35, 111, 605, 271)},
                      FitCase{"PastTheBottomMovesUp", QRect(10, 400, 200, 100), kSmall,
                              kPendingSmallest, QRect(10, 380, 200, 100)},
                      FitCase{"BeforeTheLeftAndTopEdgesMovesIn", QRect(-30, -5, 200, 100), kSmall,
                              kPendingSmallest, QRect(0, 0, 200, 100)},
                      FitCase{"UnderAPanelMovesBelowIt", QRect(10, 0, 200, 100), kBelowPanels,
                              kPendingSmallest, QRect(48, 24, 200, 100)},
                      FitCase{"WiderAndHigherThanTheAreaShrinksToIt", kPending, kSmallAtScale2,
                              kPendingSmallest, kSmallAtScale2},
                      FitCase{"OnlyWiderShrinksOnlyItsWidth", QRect(252, 20, 605, 200),
                              kSmallAtScale2, kPendingSmallest, QRect(0, 20, 320, 200)},
                      FitCase{"ShrinksNoFurtherThanItCan", kPending, kSmallAtScale2,
                              QSize(400, 100), QRect(0, 0, 400, 240)},
                      FitCase{"AFixedSizeTooLargeKeepsItsTitleBarInside", QRect(100, 100, 605, 271),
                              kSmallAtScale2, QSize(605, 271), QRect(0, 0, 605, 271)},
                      FitCase{"OnAScreenThatDoesNotStartAtZero", QRect(3100, 900, 300, 200),
                              kRightScreen, kPendingSmallest, QRect(2900, 824, 300, 200)},
                      FitCase{"NoAreaLeavesItAlone", kPending, QRect(), kPendingSmallest,
                              kPending}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane
