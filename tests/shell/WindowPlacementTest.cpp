/*
 * Checks the pure geometry functions of WindowPlacement against fixed Display lists.
 * centredTopLeft picks the display under the pointer, or the given primary index when no display
 * is under it, and centres the window in that display's work area. startSize chooses the opening
 * size, and place combines a remembered geometry with the displays present now. Each Display holds
 * a full size, an optional work area and a name, and a remembered geometry refers to its display
 * by that name.
 */
#include "ui/app/WindowPlacement.h"

#include <gtest/gtest.h>

using WindowPlacement::centredTopLeft;
using WindowPlacement::Display;

namespace {

// Same as the 1270 × 950 preferred size that startSize returns when there is room.
const QSize kWindow(1270, 950);

// Primary 1920 x 1080 with a 40-pixel panel at the bottom; a second 2560 x 1440
// display to its right.
QList<Display> twoDisplays() {
    return {
        {QSize(1920, 1080), QRect(0, 0, 1920, 1040), "DP-1"},
        {QSize(2560, 1440), QRect(1920, 0, 2560, 1440), "DP-2"},
    };
}

} // namespace

TEST(WindowPlacement, CentresInWorkAreaOfDisplayUnderPointer) {
    // (3000, 700) lies on DP-2, which spans x 1920 to 4479: x = 1920 + 645, y = 245. The second
    // call centres on DP-1's work area: y = (1040 − 950) / 2 = 45, using the work area and not the
    // full 1080.
    EXPECT_EQ(centredTopLeft(twoDisplays(), 0, QPoint(3000, 700), kWindow),
              QPoint(1920 + (2560 - 1270) / 2, (1440 - 950) / 2));
    EXPECT_EQ(centredTopLeft(twoDisplays(), 0, QPoint(10, 10), kWindow),
              QPoint((1920 - 1270) / 2, (1040 - 950) / 2));
}

TEST(WindowPlacement, PointerOutsideEveryDisplayUsesPrimary) {
    // The second display is primary here, so the fallback is visibly not "the first".
    EXPECT_EQ(centredTopLeft(twoDisplays(), 1, QPoint(-500, -500), kWindow),
              QPoint(1920 + (2560 - 1270) / 2, (1440 - 950) / 2));
}

// With no work area, the full size from the origin is used: x = 165, y = 125.
TEST(WindowPlacement, MissingWorkAreaUsesFullSizeAtOrigin) {
    const QList<Display> displays{{QSize(1600, 1200), std::nullopt, "VGA-1"}};
    EXPECT_EQ(centredTopLeft(displays, 0, QPoint(5, 5), kWindow),
              QPoint((1600 - 1270) / 2, (1200 - 950) / 2));
}

TEST(WindowPlacement, WindowLargerThanWorkAreaGoesNegative) {
    const QList<Display> displays{{QSize(1024, 768), QRect(0, 0, 1024, 768), "LVDS-1"}};
    // Integer division truncates toward zero: −246 / 2 = −123 and −182 / 2 = −91, so the top-left
    // is not clamped onto the screen.
    EXPECT_EQ(centredTopLeft(displays, 0, QPoint(5, 5), kWindow), QPoint((1024 - 1270) / 2, (768 - 950) / 2));
}

namespace {

using WindowPlacement::kMinimumSize;
using WindowPlacement::kPreferredSize;
using WindowPlacement::place;
using WindowPlacement::Placement;
using WindowPlacement::Remembered;
using WindowPlacement::startSize;

// A laptop (1366 x 768 with a 32-pixel panel), a 2560 x 1440 screen at a
// scale factor of 2 (1280 x 720 logical, panel of 36), a 1920 x 1080 screen.
const Display kLaptop{QSize(1366, 768), QRect(0, 0, 1366, 736), "eDP-1"};
// This panel is at the top, so the work area starts at y 36, not 0.
const Display kHalfScaled{QSize(1280, 720), QRect(0, 36, 1280, 684), "DP-1"};
const Display kFullHd{QSize(1920, 1080), QRect(1366, 0, 1920, 1040), "HDMI-1"};

} // namespace

// The window opens at 1270 x 950 where the screen has room, else at the
// screen's work area; its minimum size fits both small screens.
TEST(WindowPlacement, StartSizeFitsTheScreen) {
    // A work area of exactly 1270 × 950 still gets the preferred size; the check is not a strict
    // comparison.
    EXPECT_EQ(startSize(QRect(0, 0, 1920, 1040)), kPreferredSize);
    EXPECT_EQ(startSize(QRect(0, 0, 1270, 950)), kPreferredSize);
    EXPECT_EQ(startSize(*kLaptop.visible), QSize(1366, 736));
    EXPECT_EQ(startSize(*kHalfScaled.visible), QSize(1280, 684));
    // Wide but short: the work area, not a window taller than the screen.
    EXPECT_EQ(startSize(QRect(0, 0, 2560, 900)), QSize(2560, 900));
    EXPECT_LE(kMinimumSize.width(), 1024);
    EXPECT_LE(kMinimumSize.height(), 640);
    // Both small work areas must leave 40 px above the minimum height: the laptop has 736 − 40 =
    // 696 and the scaled screen has 684 − 40 = 644.
    for (const Display& small : {kLaptop, kHalfScaled}) {
        EXPECT_LE(kMinimumSize.width(), small.visible->width()) << small.name.toStdString();
        EXPECT_LE(kMinimumSize.height(), small.visible->height() - 40) << "room for a title bar";
    }
}

TEST(WindowPlacement, OpensWhereItWasOrCentredWhenThatScreenIsGone) {
    const QList<Display> both{kLaptop, kFullHd};
    // Each case pairs a display set, a pointer, and a remembered state or none, with the geometry
    // and maximised flag that place must return.
    const struct {
        const char* name;
        QList<Display> displays;
        QPoint pointer;
        std::optional<Remembered> remembered;
        Placement expected;
    } cases[] = {
        {"first start on the laptop",
         {kLaptop},
         QPoint(10, 10),
         std::nullopt,
         {QRect(0, 0, 1366, 736), true}},
        {"first start at scale 2",
         {kHalfScaled},
         QPoint(10, 10),
         std::nullopt,
         {QRect(0, 36, 1280, 684), true}},
        {"first start on the full HD screen under the pointer",
         both,
         QPoint(2000, 500),
         std::nullopt,
         {QRect(1366 + (1920 - 1270) / 2, (1040 - 950) / 2, 1270, 950), false}},
        {"remembered on the second screen",
         both,
         QPoint(10, 10),
         Remembered{"HDMI-1", QRect(1500, 60, 1400, 900), false},
         {QRect(1500, 60, 1400, 900), false}},
        {"remembered maximised",
         both,
         QPoint(10, 10),
         Remembered{"eDP-1", QRect(20, 20, 1000, 650), true},
         {QRect(20, 20, 1000, 650), true}},
        {"its screen is gone: centred on the one under the pointer, still maximised",
         {kLaptop},
         QPoint(10, 10),
         Remembered{"HDMI-1", QRect(1500, 60, 1400, 900), true},
         {QRect(0, 0, 1366, 736), true}},
        {"its screen shrank: kept within its work area",
         {kLaptop},
         QPoint(10, 10),
         Remembered{"eDP-1", QRect(300, 200, 1600, 1000), false},
         {QRect(0, 0, 1366, 736), false}},
        {"hanging off its screen: moved back onto it",
         both,
         QPoint(10, 10),
         Remembered{"HDMI-1", QRect(3000, 900, 1000, 700), false},
         {QRect(1366 + 1920 - 1000, 1040 - 700, 1000, 700), false}},
        {"smaller than the minimum: the minimum",
         both,
         QPoint(10, 10),
         Remembered{"HDMI-1", QRect(1400, 10, 300, 200), false},
         {QRect(QPoint(1400, 10), kMinimumSize), false}},
    };
    for (const auto& c : cases) {
        // Display 0 is primary in every case. For example, the window left hanging off HDMI-1 at
        // (3000, 900), 1000 × 700 is pushed back until its right and bottom edges meet the work
        // area: x = 1366 + 1920 − 1000 = 2286, y = 1040 − 700 = 340.
        const Placement got = place(c.displays, 0, c.pointer, c.remembered);
        EXPECT_EQ(got.geometry, c.expected.geometry) << c.name;
        EXPECT_EQ(got.maximized, c.expected.maximized) << c.name;
    }
}
