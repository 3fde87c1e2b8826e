// The centred, on-photo and instant film frames rendered for the preview and
// for the export, on a landscape and a portrait photo: every text is really
// drawn into the export, exactly where the preview shows its item, and
// nothing else differs between the two.
#include "RenderTestSupport.h"
#include "core/frame/FrameKeys.h"
#include "core/render/TemplateComposer.h"
#include "core/render/WatermarkPainter.h"
#include "support/LayoutIds.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QImage render(const ImageDetailInfoPtr& photo, bool isExport) {
    QFuture<QByteArray> future = createTemplateImage(photo, isExport);
    EXPECT_TRUE(waitFor(future));
    return QImage::fromData(future.result()).convertToFormat(QImage::Format_RGB32);
}

// Pixels where the two images differ clearly (more than JPEG noise).
bool differs(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 90;
}

int differingPixels(const QImage& a, const QImage& b, const QRect& area) {
    int count = 0;
    const QRect r = area & a.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += differs(a.pixel(x, y), b.pixel(x, y)) ? 1 : 0;
    return count;
}

struct RenderCase {
    const char* name;
    QString key;
    bool portrait;
    QSize canvas;
};

void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutRender : public testing::TestWithParam<RenderCase> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

TEST_P(LayoutRender, ExportDrawsEveryTextWhereThePreviewShowsIt) {
    const RenderCase& c = GetParam();
    // orientation-landscape_1.jpg is an upright 600 x 450 photo; the portrait
    // one is made here.
    const QString file = c.portrait ? writeJpeg(dir.path(), QStringLiteral("portrait.jpg"), 450, 600)
                                    : testPhoto(QStringLiteral("orientation-landscape_1.jpg"));
    auto photo = c.portrait ? makePhoto(file, 450, 600, c.key) : makePhoto(file, 600, 450, c.key);
    photo->borderSettingInfo.setSelectLogo(QStringLiteral("Canon"));
    photo->templateSettingInfo.layoutOptions[QStringLiteral("instantLogo")] = true;

    const QImage preview = render(photo, false);
    ASSERT_EQ(preview.size(), c.canvas);
    // What the preview's items show, in framed-image pixels.
    QList<QPair<QString, QRectF>> boxes;
    for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList)
        boxes.append({text->key, WatermarkPainter::textBounds(*text)});
    for (const LogoPaintInfoPtr& logo : photo->templateSettingInfo.logoPaintInfoList)
        boxes.append({QStringLiteral("logo"),
                      WatermarkPainter::imageBounds(logo->position, logo->width, logo->height)});
    ASSERT_GE(boxes.size(), 4);

    const QImage exported = render(photo, true);
    ASSERT_EQ(exported.size(), c.canvas);
    // The export ran the layout again: nothing moved.
    QList<QPair<QString, QRectF>> again;
    for (const TextWatermarkPtr& text : photo->templateSettingInfo.textWatermarkList)
        again.append({text->key, WatermarkPainter::textBounds(*text)});
    for (const LogoPaintInfoPtr& logo : photo->templateSettingInfo.logoPaintInfoList)
        again.append({QStringLiteral("logo"),
                      WatermarkPainter::imageBounds(logo->position, logo->width, logo->height)});
    EXPECT_EQ(again, boxes);

    QImage outside = exported;
    for (const auto& [key, box] : boxes) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(QRectF(exported.rect()).contains(box));
        // Drawn: the export differs from the frame under the box.
        EXPECT_GT(differingPixels(exported, preview, box.toAlignedRect()), 10);
        // Glyphs may overhang their box a little; JPEG blocks blur edges.
        const QRect blot = box.toAlignedRect().adjusted(-12, -12, 12, 12) & outside.rect();
        for (int y = blot.top(); y <= blot.bottom(); ++y)
            for (int x = blot.left(); x <= blot.right(); ++x)
                outside.setPixel(x, y, preview.pixel(x, y));
    }
    // Nowhere else: the same frame, the texts at the preview's places.
    EXPECT_LT(differingPixels(outside, preview, outside.rect()), 20);
}

INSTANTIATE_TEST_SUITE_P(
    LandscapeAndPortrait, LayoutRender,
    testing::Values(RenderCase{"center_landscape", LayoutIds::center, false, QSize(636, 552)},
                    RenderCase{"center_portrait", LayoutIds::center, true, QSize(486, 702)},
                    RenderCase{"overlay_landscape", LayoutIds::overlay, false, QSize(600, 450)},
                    RenderCase{"overlay_portrait", LayoutIds::overlay, true, QSize(450, 600)},
                    RenderCase{"instant_landscape", LayoutIds::instant, false, QSize(666, 627)},
                    RenderCase{"instant_portrait", LayoutIds::instant, true, QSize(500, 733)}),
    [](const testing::TestParamInfo<RenderCase>& testCase) { return std::string(testCase.param.name); });

TEST(LayoutRender, TheShadeDarkensThePhotosBottomEdgeInPreviewAndExport) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Its lower half is one colour.
    const QString file = writeJpeg(dir.path(), QStringLiteral("plain.jpg"), 600, 450);
    auto photo = makePhoto(file, 600, 450, LayoutIds::overlay);
    photo->templateSettingInfo.showTemplateTextAndLogo = false;
    photo->templateSettingInfo.layoutOptions[QStringLiteral("overlayShade")] = false;
    const QImage plain = render(photo, false);
    photo->templateSettingInfo.layoutOptions[QStringLiteral("overlayShade")] = true;
    for (const bool isExport : {false, true}) {
        SCOPED_TRACE(isExport ? "export" : "preview");
        const QImage shaded = render(photo, isExport);
        ASSERT_EQ(shaded.size(), plain.size());
        // Above the shade (its top at 450 - 81 = 369) the photo is untouched;
        // at the bottom row it is darkened to about 55%.
        for (const int x : {50, 300, 550}) {
            EXPECT_NEAR(qGray(shaded.pixel(x, 300)), qGray(plain.pixel(x, 300)), 6);
            const double ratio = double(qGray(shaded.pixel(x, 448))) / qGray(plain.pixel(x, 448));
            EXPECT_NEAR(ratio, 1 - WatermarkPainter::shadeOpacity, 0.12) << x;
        }
    }
}

} // namespace
