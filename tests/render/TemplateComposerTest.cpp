/*
 * Checks the template composer through createTemplateImage, frameGeometry, frameSizeProblem,
 * placeComponents and _createWatermarkImage. A render runs on a future: a photo of unknown, too
 * large or too small size, or with an unreadable file, finishes that future with a RenderError and
 * leaves the photo's text and logo lists empty. A successful render fills those lists in the
 * photo's templateSettingInfo, and the tests read the component boxes back from there. An export
 * draws the components into the frame, while the preview draws the same canvas without them.
 */
#include "core/render/TemplateComposer.h"
#include "RenderTestSupport.h"
#include "core/layouts/WatermarkLayout.h"
#include "core/render/RenderError.h"
#include "core/render/WatermarkPainter.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace render_test;

namespace {

// orientation-landscape_1.jpg is an upright 600 x 450 photo: bar 54.
const QString kPhoto = QStringLiteral("orientation-landscape_1.jpg");

// The wait is only checked non-fatally here, so each caller's size assertion is what stops a test
// whose render did not finish.
QImage render(const ImageDetailInfoPtr& photo, bool isExport) {
    QFuture<QByteArray> future = createTemplateImage(photo, isExport);
    EXPECT_TRUE(waitFor(future));
    return QImage::fromData(future.result());
}

// Dark pixels within a rectangle of the frame.
int darkPixels(const QImage& image, const QRectF& area) {
    int count = 0;
    // toAlignedRect rounds the box outward to whole pixels, and the intersection keeps pixel()
    // inside the image when a box reaches past an edge.
    const QRect r = area.toAlignedRect() & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return count;
}

// With the height reset the future still finishes, but it holds a RenderError that waitForFinished
// rethrows; the empty text list shows that no layout ran.
TEST(CreateTemplateImage, PhotoOfUnknownSizeFailsBeforeAnyLayout) {
    auto photo = makePhoto(testPhoto(kPhoto), 600, 450);
    photo->basicEntity.height.reset();
    QFuture<QByteArray> future = createTemplateImage(photo, true);
    ASSERT_TRUE(waitFor(future));
    EXPECT_THROW(future.waitForFinished(), RenderError);
    EXPECT_TRUE(photo->templateSettingInfo.textWatermarkList.isEmpty());
}

TEST(CreateTemplateImage, UnreadablePhotoFileFailsTheRender) {
    auto photo = makePhoto(testPhoto(QStringLiteral("no-such-photo.jpg")), 600, 450);
    QFuture<QByteArray> future = createTemplateImage(photo);
    ASSERT_TRUE(waitFor(future));
    EXPECT_THROW(future.waitForFinished(), RenderError);
}

// Gives the RenderError's text, or an empty string when the future finished without one; any other
// exception passes through to the test.
QString renderError(QFuture<QByteArray> future) {
    try {
        future.waitForFinished();
    } catch (const RenderError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// Sizes come from a photo's header, which may declare anything: each is
// checked against the image library's limits (200 megapixels, 65500 a side)
// before a pixel is allocated; a photo needs 64 pixels on its shorter side to
// carry a frame.
TEST(FrameSize, PhotosAndFramesBeyondTheLibraryLimitsAreNamed) {
    // An empty problem means the geometry is accepted, and a message quotes the framed size that
    // frameGeometry computed. For example, 64500 x 64 around the border still fits, while 65495 x
    // 640 becomes 65559 wide, past the 65500 limit.
    const struct {
        const char* templateKey;
        int w;
        int h;
        const char* problem;
    } cases[] = {
        {"templateBottomNormal", 6000, 4000, ""},
        {"templateGaussianBlur", 10000, 10000, ""},
        {"templateBottomNormal", 65000, 65000, "The photo is too large (65000 x 65000)"},
        {"templateBottomNormal", 70000, 10, "The photo is too large (70000 x 10)"},
        // A panorama's bar and borders follow its shorter side: it fits...
        {"templateBottomNormal", 60000, 64, ""},
        {"templateAroundBoder", 64500, 64, ""},
        // ...unless its borders take it past the widest side.
        {"templateAroundBoder", 65495, 640, "The framed photo would be too large (65559 x 832)"},
        {"templateBottomNormal", 20000, 10000, "The framed photo would be too large (20000 x 11800)"},
        // Too small to carry a frame: its bar would be a few pixels of noise.
        {"templateBottomNormal", 50000, 1, "The photo is too small to frame"},
        {"templateBottomNormal", 1, 1, "The photo is too small to frame"},
        {"templateGaussianBlur", 63, 400, "The photo is too small to frame"},
        {"templateBottomNormal", 64, 64, ""},
        {"templateBottomNormal", 14000, 14000, "The framed photo would be too large (14000 x 15400)"},
        {"templateAroundBoder", 13000, 14000, "The framed photo would be too large (13520 x 15560)"},
        {"templateGaussianBlur", 12000, 15000, "The framed photo would be too large (13920 x 16950)"},
    };
    for (const auto& c : cases) {
        // Labels each row as "key WxH", so a failure names its case.
        SCOPED_TRACE(
            QStringLiteral("%1 %2x%3").arg(QLatin1String(c.templateKey)).arg(c.w).arg(c.h).toStdString());
        EXPECT_EQ(frameSizeProblem(frameGeometry(QString::fromLatin1(c.templateKey), c.w, c.h)).text(),
                  QString::fromLatin1(c.problem));
    }
}

// Both modes, export (refresh false) and refresh (export false), must fail with the same reason.
// For the unread photo, the reason comes from the error set on its thumbnail, even though the file
// itself exists.
TEST(CreateTemplateImage, TooLargeOrUnreadablePhotoFailsWithItsReasonBeforeAnyLayout) {
    auto giant = makePhoto(testPhoto(kPhoto), 65000, 65000);
    auto unread = makePhoto(testPhoto(kPhoto), 600, 450);
    unread->thumbnail.error = Reason(Reason::Key::notRegularFile);
    for (const auto& [photo, reason] :
         {std::pair{giant, QStringLiteral("The photo is too large (65000 x 65000)")},
          std::pair{unread, QStringLiteral("It is not a regular file")}}) {
        for (const bool refresh : {false, true}) {
            QFuture<QByteArray> future = createTemplateImage(photo, !refresh, refresh);
            ASSERT_TRUE(waitFor(future));
            EXPECT_EQ(renderError(future), reason);
            EXPECT_TRUE(photo->templateSettingInfo.textWatermarkList.isEmpty());
            EXPECT_TRUE(photo->templateSettingInfo.logoPaintInfoList.isEmpty());
        }
    }
}

// The file is missing, yet the future succeeds with no bytes while the layout still creates the
// cameraModel text.
TEST(CreateTemplateImage, RefreshOnlyLaysOutAndGivesNoImage) {
    // The file is not even read: a text edit costs a layout run only.
    auto photo = makePhoto(testPhoto(QStringLiteral("no-such-photo.jpg")), 600, 450);
    QFuture<QByteArray> future = createTemplateImage(photo, false, true);
    ASSERT_TRUE(waitFor(future));
    EXPECT_TRUE(future.result().isEmpty());
    EXPECT_TRUE(getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList,
                                          QStringLiteral("cameraModel")));
}

struct TemplateCase {
    const char* key;
    QSize canvas;
    // frameProbe lies in the border or bar, where no component is drawn.
    QPoint frameProbe; // a frame pixel without components
};

class ExportRender : public testing::TestWithParam<TemplateCase> {};

TEST_P(ExportRender, DrawsTextsIntoTheFrameOnlyForTheExport) {
    const TemplateCase& c = GetParam();
    auto photo = makePhoto(testPhoto(kPhoto), 600, 450, QString::fromLatin1(c.key));

    // The export is rendered first so that textWatermarkList holds the laid-out texts; modelBox,
    // taken from it, is then reused for the preview and hidden renders.
    const QImage exported = render(photo, true);
    ASSERT_EQ(exported.size(), c.canvas);
    const TextWatermarkPtr model = getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList,
                                                             QStringLiteral("cameraModel"));
    ASSERT_TRUE(model);
    const QRectF modelBox = WatermarkPainter::textBounds(*model);
    // The blurred band has no fixed colour, so dark-pixel counts would mean nothing there; that
    // template is checked for near-white text pixels instead.
    const bool lightFrame = QString::fromLatin1(c.key) != QStringLiteral("templateGaussianBlur");
    if (lightFrame) {
        // The bar is light; the black model text is painted on it.
        EXPECT_GT(qGray(exported.pixel(c.frameProbe)), 200);
        EXPECT_GT(darkPixels(exported, modelBox), 20);
    } else {
        // The band is the blurred photo with white texts.
        int white = 0;
        const QRect r = modelBox.toAlignedRect() & exported.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                white += qGray(exported.pixel(x, y)) > 240 ? 1 : 0;
        EXPECT_GT(white, 20);
    }

    // The preview frame has the same size but no components in it.
    const QImage preview = render(photo, false);
    ASSERT_EQ(preview.size(), c.canvas);
    if (lightFrame) {
        // Zero dark pixels: the preview keeps the light bar empty where the export drew the model
        // text.
        EXPECT_EQ(darkPixels(preview, modelBox), 0);
    }

    // Hidden texts and logo: an empty frame in the export too.
    photo->templateSettingInfo.showTemplateTextAndLogo = false;
    const QImage hidden = render(photo, true);
    ASSERT_EQ(hidden.size(), c.canvas);
    if (lightFrame) {
        EXPECT_EQ(darkPixels(hidden, modelBox), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ExportRender,
    testing::Values(TemplateCase{"templateBottomNormal", QSize(600, 504), QPoint(300, 452)},
                    TemplateCase{"templateAroundBoder", QSize(624, 516), QPoint(6, 6)},
                    TemplateCase{"templateGaussianBlur", QSize(696, 535), QPoint(0, 0)}),
    [](const testing::TestParamInfo<TemplateCase>& testCase) { return std::string(testCase.param.key); });

TEST(CreateTemplateImage, AroundTemplatePlacesThePhotoInsideItsBorder) {
    auto photo = makePhoto(testPhoto(kPhoto), 600, 450, QStringLiteral("templateAroundBoder"));
    const QImage framed = render(photo, false);
    const QImage original(testPhoto(kPhoto));
    ASSERT_EQ(framed.size(), QSize(624, 516));
    // s = 12: the photo's centre pixel sits at (12 + 300, 12 + 225).
    const QColor a = framed.pixelColor(312, 237);
    const QColor b = original.pixelColor(300, 225);
    EXPECT_NEAR(a.red(), b.red(), 24);
    EXPECT_NEAR(a.green(), b.green(), 24);
    EXPECT_NEAR(a.blue(), b.blue(), 24);
}

TEST(CreateWatermarkImage, TransparentCanvasWithTheComponents) {
    auto photo = makePhoto(testPhoto(kPhoto), 6000, 4000);
    // With no template key the components are laid out for a 6000 x 4000 photo; the overlay below
    // is 4540 high, so the lower 540 rows hold the bar.
    QFuture<void> layout = placeComponents(photo, frameGeometry(std::nullopt, 6000, 4000), std::nullopt);
    ASSERT_TRUE(waitFor(layout));
    QFuture<QByteArray> png = _createWatermarkImage(photo, 6000, 4540);
    ASSERT_TRUE(waitFor(png));
    const QImage overlay = QImage::fromData(png.result(), "png");
    ASSERT_EQ(overlay.size(), QSize(6000, 4540));
    // (3000, 2000) lies over the photo area, where the overlay must stay fully transparent.
    EXPECT_EQ(qAlpha(overlay.pixel(3000, 2000)), 0);
    const TextWatermarkPtr lens =
        getTextWatermarkListByKey(photo->templateSettingInfo.textWatermarkList, QStringLiteral("lensModel"));
    const QRect box = WatermarkPainter::textBounds(*lens).toAlignedRect();
    // The box is widened by 20 pixels on each side for overhanging glyphs. Ink here means alpha
    // above 128, measured in the coordinates of the copy.
    const QRect ink = inkBounds(overlay.copy(box.adjusted(-20, -20, 20, 20)), 128, true);
    ASSERT_FALSE(ink.isEmpty());
    // An ink span wider than 90 % of the box shows that the lens text really fills the place the
    // layout gave it.
    EXPECT_GT(ink.width(), box.width() * 0.9);
}

} // namespace
