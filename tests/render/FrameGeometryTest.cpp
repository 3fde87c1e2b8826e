#include "core/frame/FrameKeys.h"
#include "core/render/TemplateComposer.h"
#include "support/LayoutIds.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct GeometryCase {
    const char* name;
    std::optional<QString> key;
    int w, h;
    int canvasWidth, canvasHeight, photoX, photoY, barHeight, textBandHeight;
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
        GeometryCase{"landscape_bottom", bottom, 6000, 4000, 6000, 4540, 0, 0, 540, 540},
        GeometryCase{"landscape_around", around, 6000, 4000, 6240, 4660, 120, 120, 540, 540},
        GeometryCase{"landscape_blur", blur, 6000, 4000, 6960, 4850, 480, 270, 540, 580, 480, 270, 480, 580,
                     100, 300.0},
        // Portrait and square: 10% of the width.
        GeometryCase{"portrait_bottom", bottom, 4000, 6000, 4000, 6400, 0, 0, 400, 400},
        GeometryCase{"portrait_around", around, 4000, 6000, 4160, 6480, 80, 80, 400, 400},
        GeometryCase{"portrait_blur", blur, 4000, 6000, 4640, 6660, 320, 200, 400, 460, 320, 200, 320, 460,
                     66, 200.0},
        GeometryCase{"square_bottom", bottom, 3000, 3000, 3000, 3300, 0, 0, 300, 300},
        GeometryCase{"square_around", around, 3000, 3000, 3120, 3360, 60, 60, 300, 300},
        GeometryCase{"square_blur", blur, 3000, 3000, 3480, 3480, 240, 150, 300, 330, 240, 150, 240, 330, 50,
                     150.0},
        // Truncation: B = 100.1 -> 100, m = 80.08 -> 80, e = 10.01 -> 10,
        // shadows 1001 / 60 -> 16; the blur value keeps its fraction.
        GeometryCase{"odd_blur", blur, 1001, 1001, 1001 + 2 * 80, 1001 + 50 + 100 + 10, 80, 50, 100, 110, 80,
                     50, 80, 110, 16, 50.05},
        // An odd bar: B = 1001 x 0.09 = 90.09 -> 90, its half 45.
        GeometryCase{"odd_landscape_blur", blur, 1001, 667, 1001 + 160, 667 + 45 + 90 + 6, 80, 45, 90, 96, 80,
                     45, 80, 96, 16, 50.05},
        // A panorama's bar is a quarter of its height at most, not 9% of
        // its width (2700 rows on a photo 200 high), and its side border a
        // twentieth of it, not 2% of its width (600).
        GeometryCase{"panorama_bottom", bottom, 30000, 200, 30000, 250, 0, 0, 50, 50},
        GeometryCase{"panorama_around", around, 30000, 200, 30020, 260, 10, 10, 50, 50},
        // No template, or a key that is none of the three: the bottom frame.
        GeometryCase{"absent_key", std::nullopt, 6000, 4000, 6000, 4540, 0, 0, 540, 540},
        GeometryCase{"unknown_key", QStringLiteral("templateBorder"), 6000, 4000, 6000, 4540, 0, 0, 540,
                     540}),
    [](const testing::TestParamInfo<GeometryCase>& testCase) { return std::string(testCase.param.name); });

TEST(FrameGeometry, UnknownKeyIsFramedAsBottomTemplate) {
    EXPECT_EQ(frameGeometry(QStringLiteral("nonsense"), 6000, 4000).templateKey, bottom);
    EXPECT_EQ(frameGeometry(std::nullopt, 6000, 4000).templateKey, bottom);
    EXPECT_EQ(frameGeometry(blur, 6000, 4000).templateKey, blur);
}

} // namespace

namespace {

// The centred, on-photo and instant film frames: canvas, photo place, the
// rows that carry the texts, and the on-photo template's shade.
struct LayoutGeometryCase {
    const char* name;
    QString key;
    int w, h;
    int canvasWidth, canvasHeight, photoX, photoY;
    int sideBorder, textBandHeight, barHeight;
    int shadeTop = 0, shadeHeight = 0;
};

void PrintTo(const LayoutGeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutGeometryTable : public testing::TestWithParam<LayoutGeometryCase> {};

TEST_P(LayoutGeometryTable, CanvasPhotoPlaceAndBands) {
    const LayoutGeometryCase& c = GetParam();
    const FrameGeometry g = frameGeometry(c.key, c.w, c.h);
    EXPECT_EQ(g.templateKey, c.key);
    EXPECT_EQ(g.canvasWidth, c.canvasWidth);
    EXPECT_EQ(g.canvasHeight, c.canvasHeight);
    EXPECT_EQ(g.photoX, c.photoX);
    EXPECT_EQ(g.photoY, c.photoY);
    EXPECT_EQ(g.sideBorder, c.sideBorder);
    EXPECT_EQ(g.textBandHeight, c.textBandHeight);
    EXPECT_EQ(g.barHeight, c.barHeight);
    EXPECT_EQ(g.shadeTop, c.shadeTop);
    EXPECT_EQ(g.shadeHeight, c.shadeHeight);
    // The photo lies wholly on the canvas, and the text rows below it (or,
    // on the photo, inside the shade).
    EXPECT_LE(g.photoX + c.w, g.canvasWidth);
    EXPECT_LE(g.photoY + c.h + (c.key == LayoutIds::overlay ? 0 : g.textBandHeight), g.canvasHeight);
}

INSTANTIATE_TEST_SUITE_P(CentredOnPhotoInstant, LayoutGeometryTable,
                         testing::Values(
                             // Centred: 3% of the longer side left, top and right, a band of 14%
                             // of it below; rounded.
                             LayoutGeometryCase{"center_landscape", LayoutIds::center, 6000, 4000, 6360, 5020,
                                                180, 180, 180, 840, 840},
                             LayoutGeometryCase{"center_portrait", LayoutIds::center, 4000, 6000, 4360, 7020,
                                                180, 180, 180, 840, 840},
                             LayoutGeometryCase{"center_square", LayoutIds::center, 3000, 3000, 3180, 3510,
                                                90, 90, 90, 420, 420},
                             // 19.2 -> 19, 89.6 -> 90.
                             LayoutGeometryCase{"center_small_landscape", LayoutIds::center, 640, 480, 678,
                                                589, 19, 19, 19, 90, 90},
                             LayoutGeometryCase{"center_small_portrait", LayoutIds::center, 480, 640, 518,
                                                749, 19, 19, 19, 90, 90},
                             // On the photo: the canvas is the photo; the shade is its lowest 18%,
                             // the texts use the bottom template's bar.
                             LayoutGeometryCase{"overlay_landscape", LayoutIds::overlay, 6000, 4000, 6000,
                                                4000, 0, 0, 0, 720, 540, 3280, 720},
                             LayoutGeometryCase{"overlay_portrait", LayoutIds::overlay, 4000, 6000, 4000,
                                                6000, 0, 0, 0, 1080, 400, 4920, 1080},
                             LayoutGeometryCase{"overlay_square", LayoutIds::overlay, 3000, 3000, 3000, 3000,
                                                0, 0, 0, 540, 300, 2460, 540},
                             // 86.4 -> 86; the bar 57.6 -> 57 as in the bottom template.
                             LayoutGeometryCase{"overlay_small_landscape", LayoutIds::overlay, 640, 480, 640,
                                                480, 0, 0, 0, 86, 57, 394, 86},
                             LayoutGeometryCase{"overlay_small_portrait", LayoutIds::overlay, 480, 640, 480,
                                                640, 0, 0, 0, 115, 48, 525, 115},
                             // A panorama's bar would be taller than its shade: the texts keep
                             // to the shade.
                             LayoutGeometryCase{"overlay_panorama", LayoutIds::overlay, 6000, 1000, 6000,
                                                1000, 0, 0, 0, 180, 180, 820, 180},
                             // Instant film: 5.5% of the width left, top and right, 24% of it
                             // below; rounded.
                             LayoutGeometryCase{"instant_landscape", LayoutIds::instant, 6000, 4000, 6660,
                                                5770, 330, 330, 330, 1440, 1440},
                             LayoutGeometryCase{"instant_portrait", LayoutIds::instant, 4000, 6000, 4440,
                                                7180, 220, 220, 220, 960, 960},
                             LayoutGeometryCase{"instant_square", LayoutIds::instant, 3000, 3000, 3330, 3885,
                                                165, 165, 165, 720, 720},
                             // 35.2 -> 35, 153.6 -> 154; 26.4 -> 26, 115.2 -> 115.
                             LayoutGeometryCase{"instant_small_landscape", LayoutIds::instant, 640, 480, 710,
                                                669, 35, 35, 35, 154, 154},
                             LayoutGeometryCase{"instant_small_portrait", LayoutIds::instant, 480, 640, 532,
                                                781, 26, 26, 26, 115, 115}),
                         [](const testing::TestParamInfo<LayoutGeometryCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace
