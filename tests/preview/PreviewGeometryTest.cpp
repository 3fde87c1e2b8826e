#include "ui/preview/PreviewGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DragCase {
    std::string name;
    QPointF position;
    QSizeF item;
    QSizeF image;
    QPointF delta;
    QPointF expected;
};

class DragBounds : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragBounds, StopsAtTheEdgesOfTheImage) {
    const DragCase& c = GetParam();
    const QPointF got = PreviewGeometry::boundedDragPosition(c.position, c.item, c.image, c.delta);
    EXPECT_DOUBLE_EQ(got.x(), c.expected.x());
    EXPECT_DOUBLE_EQ(got.y(), c.expected.y());
}

const QSizeF kImage(6000, 4540);
const QSizeF kText(300, 60);

INSTANTIATE_TEST_SUITE_P(
    PreviewGeometry, DragBounds,
    ::testing::Values(
        DragCase{"FittingTextFarRight", {150, 4126}, kText, kImage, {1e6, 0}, {5700, 4126}},
        DragCase{"FittingTextFarUp", {150, 4126}, kText, kImage, {0, -1e6}, {150, 0}},
        DragCase{"FittingTextFarLeftAndDown", {150, 4126}, kText, kImage, {-1e6, 1e6}, {0, 4480}},
        DragCase{"SmallMoveInside", {150, 4126}, kText, kImage, {12.5, -7.25}, {162.5, 4118.75}},
        DragCase{"WiderThanImageFarLeft", {0, 100}, {7000, 60}, kImage, {-1e6, 0}, {-6950, 100}},
        DragCase{"WiderThanImageFarRight", {0, 100}, {7000, 60}, kImage, {1e6, 0}, {5950, 100}},
        // Exactly as wide as the image counts as "does not fit": 50 pixels of
        // overlap, not a frozen item.
        DragCase{"AsWideAsImage", {0, 100}, {6000, 60}, kImage, {1e6, 0}, {5950, 100}},
        DragCase{"TallerThanImageFarUp", {0, 0}, {300, 5000}, kImage, {0, -1e6}, {0, -4950}},
        // An image narrower than the overlap: the bounds cross, the item
        // still ends inside them instead of failing.
        DragCase{"ImageNarrowerThanOverlap", {0, 0}, {40, 10}, {30, 30}, {1e6, 0}, {10, 0}}),
    [](const ::testing::TestParamInfo<DragCase>& testCase) { return testCase.param.name; });

TEST(PreviewGeometry, ControlWheelStepsGrowByTenthsAndStopAtTheLimits) {
    const double expected[] = {1.1, 1.21, 1.331, 1.4641, 1.61051};
    const char* labels[] = {"110%", "121%", "133%", "146%", "161%"};
    double factor = 1.0;
    for (int i = 0; i < 5; ++i) {
        factor = PreviewGeometry::zoomStepFactor(factor, false);
        EXPECT_NEAR(factor, expected[i], 1e-12);
        EXPECT_EQ(PreviewGeometry::zoomPercentText(factor), QString::fromLatin1(labels[i]));
    }
    EXPECT_DOUBLE_EQ(PreviewGeometry::zoomStepFactor(3.9, false), 4.0);
    EXPECT_DOUBLE_EQ(PreviewGeometry::zoomStepFactor(1.0, true), 0.9);
    EXPECT_DOUBLE_EQ(PreviewGeometry::zoomStepFactor(0.21, true), 0.2);
    // A higher limit where the fit needs it to reach 800 %.
    EXPECT_DOUBLE_EQ(PreviewGeometry::zoomStepFactor(59, false, 60.0), 60.0);
}

// The label is photo pixels per screen pixel; below 10 % with a decimal.
TEST(PreviewGeometry, ZoomLabels) {
    const struct {
        double scale;
        const char* label;
    } cases[] = {{1.0, "100%"}, {0.1333, "13%"}, {0.0667, "6.7%"}, {8.0, "800%"}, {2.5, "250%"}};
    for (const auto& c : cases)
        EXPECT_EQ(PreviewGeometry::zoomPercentText(c.scale), QString::fromLatin1(c.label)) << c.scale;
}

// Fit shrinks a large frame and enlarges a small one to fill the view.
TEST(PreviewGeometry, FitScalesDownAndUp) {
    EXPECT_DOUBLE_EQ(PreviewGeometry::fitScale({100, 100}, {800, 600}), 6.0);
    EXPECT_DOUBLE_EQ(PreviewGeometry::fitScale({800, 600}, {800, 600}), 1.0);
    EXPECT_DOUBLE_EQ(PreviewGeometry::fitScale({6040, 4580}, {800, 600}), 600.0 / 4580);
    EXPECT_DOUBLE_EQ(PreviewGeometry::fitScale({6040, 1000}, {800, 600}), 800.0 / 6040);
    EXPECT_DOUBLE_EQ(PreviewGeometry::fitScale({0, 100}, {800, 600}), 1.0);
}

// The view zooms in at least four times the fit, further where that is
// needed to reach 800 % (a large photo fitted small).
TEST(PreviewGeometry, MaximumZoomReachesEightTimesOneToOne) {
    EXPECT_DOUBLE_EQ(PreviewGeometry::maxViewZoom(0.1), 80.0);
    EXPECT_DOUBLE_EQ(PreviewGeometry::maxViewZoom(2.0), 4.0);
    EXPECT_DOUBLE_EQ(PreviewGeometry::maxViewZoom(0.0), 4.0);
}

} // namespace
