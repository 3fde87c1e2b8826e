#include "service/TemplateComposer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct GeometryCase {
    const char* name;
    std::optional<QString> key;
    int w, h;
    int canvasWidth, canvasHeight, photoX, photoY, barHeight, textBandHeight;
    int emptyOverlayWidth;
    // Blurred template only.
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0, shadow = 0;
    double blur = 0;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameGeometryTable : public testing::TestWithParam<GeometryCase> {};

TEST_P(FrameGeometryTable, CanvasPhotoPlaceAndBands) {
    const GeometryCase& c = GetParam();
    const FrameGeometry g = frameGeometry(c.key, c.w, c.h);
    EXPECT_EQ(g.canvasWidth, c.canvasWidth);
    EXPECT_EQ(g.canvasHeight, c.canvasHeight);
    EXPECT_EQ(g.photoX, c.photoX);
    EXPECT_EQ(g.photoY, c.photoY);
    EXPECT_EQ(g.barHeight, c.barHeight);
    EXPECT_EQ(g.textBandHeight, c.textBandHeight);
    EXPECT_EQ(g.emptyOverlayWidth, c.emptyOverlayWidth);
    EXPECT_EQ(g.emptyOverlayHeight, c.barHeight);
    EXPECT_EQ(g.marginLeft, c.marginLeft);
    EXPECT_EQ(g.marginTop, c.marginTop);
    EXPECT_EQ(g.marginRight, c.marginRight);
    EXPECT_EQ(g.marginBottom, c.marginBottom);
    EXPECT_EQ(g.shadow1, c.shadow);
    EXPECT_EQ(g.shadow2, c.shadow);
    EXPECT_DOUBLE_EQ(g.blur, c.blur);
}

const QString bottom = QStringLiteral("templateBottomNormal");
const QString around = QStringLiteral("templateAroundBoder");
const QString blur = QStringLiteral("templateGaussianBlur");

INSTANTIATE_TEST_SUITE_P(
    ThreeShapesThreeTemplates, FrameGeometryTable,
    testing::Values(
        // Landscape: the bar is 9% of the width.
        GeometryCase{"landscape_bottom", bottom, 6000, 4000, 6000, 4540, 0, 0, 540, 540, 6000},
        GeometryCase{"landscape_around", around, 6000, 4000, 6240, 4660, 120, 120, 540, 540, 6240},
        GeometryCase{"landscape_blur", blur, 6000, 4000, 6960, 4850, 480, 270, 540, 580, 6000, 480, 270, 480,
                     580, 100, 300.0},
        // Portrait and square: 10% of the width.
        GeometryCase{"portrait_bottom", bottom, 4000, 6000, 4000, 6400, 0, 0, 400, 400, 4000},
        GeometryCase{"portrait_around", around, 4000, 6000, 4160, 6480, 80, 80, 400, 400, 4160},
        GeometryCase{"portrait_blur", blur, 4000, 6000, 4640, 6660, 320, 200, 400, 460, 4000, 320, 200, 320,
                     460, 66, 200.0},
        GeometryCase{"square_bottom", bottom, 3000, 3000, 3000, 3300, 0, 0, 300, 300, 3000},
        GeometryCase{"square_around", around, 3000, 3000, 3120, 3360, 60, 60, 300, 300, 3120},
        GeometryCase{"square_blur", blur, 3000, 3000, 3480, 3480, 240, 150, 300, 330, 3000, 240, 150, 240,
                     330, 50, 150.0},
        // Truncation: B = 100.1 -> 100, m = 80.08 -> 80, e = 10.01 -> 10,
        // shadows 1001 / 60 -> 16; the blur value keeps its fraction.
        GeometryCase{"odd_blur", blur, 1001, 1001, 1001 + 2 * 80, 1001 + 50 + 100 + 10, 80, 50, 100, 110,
                     1001, 80, 50, 80, 110, 16, 50.05},
        // An odd bar: B = 1001 x 0.09 = 90.09 -> 90, its half 45.
        GeometryCase{"odd_landscape_blur", blur, 1001, 667, 1001 + 160, 667 + 45 + 90 + 6, 80, 45, 90, 96,
                     1001, 80, 45, 80, 96, 16, 50.05},
        // No template, or a key that is none of the three: the bottom frame.
        GeometryCase{"absent_key", std::nullopt, 6000, 4000, 6000, 4540, 0, 0, 540, 540, 6000},
        GeometryCase{"unknown_key", QStringLiteral("templateBorder"), 6000, 4000, 6000, 4540, 0, 0, 540, 540,
                     6000}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

TEST(FrameGeometry, UnknownKeyIsFramedAsBottomTemplate) {
    EXPECT_EQ(frameGeometry(QStringLiteral("nonsense"), 6000, 4000).templateKey, bottom);
    EXPECT_EQ(frameGeometry(std::nullopt, 6000, 4000).templateKey, bottom);
    EXPECT_EQ(frameGeometry(blur, 6000, 4000).templateKey, blur);
}

} // namespace
