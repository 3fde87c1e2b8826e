#include "ui/app/WindowPlacement.h"

#include <gtest/gtest.h>

using WindowPlacement::centredTopLeft;
using WindowPlacement::Display;

namespace {

const QSize kWindow(1270, 950);

// Primary 1920 x 1080 with a 40-pixel panel at the bottom; a second 2560 x 1440
// display to its right.
QList<Display> twoDisplays() {
    return {
        {QSize(1920, 1080), QRect(0, 0, 1920, 1040)},
        {QSize(2560, 1440), QRect(1920, 0, 2560, 1440)},
    };
}

} // namespace

TEST(WindowPlacement, CentresInWorkAreaOfDisplayUnderPointer) {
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

TEST(WindowPlacement, MissingWorkAreaUsesFullSizeAtOrigin) {
    const QList<Display> displays{{QSize(1600, 1200), std::nullopt}};
    EXPECT_EQ(centredTopLeft(displays, 0, QPoint(5, 5), kWindow),
              QPoint((1600 - 1270) / 2, (1200 - 950) / 2));
}

TEST(WindowPlacement, WindowLargerThanWorkAreaGoesNegative) {
    const QList<Display> displays{{QSize(1024, 768), QRect(0, 0, 1024, 768)}};
    EXPECT_EQ(centredTopLeft(displays, 0, QPoint(5, 5), kWindow), QPoint((1024 - 1270) / 2, (768 - 950) / 2));
}
