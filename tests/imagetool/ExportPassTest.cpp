// The exports that decode, build and encode a frame in one pass: the blurred
// frame (composeBlurredExportImage) against the two steps it replaces
// (applyBlurShadow, then composeExportImage on its JPEG), and frames reduced
// to a long edge, whose photo is decoded reduced, against the full-size frame
// reduced afterwards.
#include "NativeCalls.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace testimages;

namespace {

// An overlay like the export's texts: an opaque blue block and a half
// transparent black one, on transparency.
QByteArray overlayPng() {
    QImage overlay(120, 40, QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    for (int y = 5; y < 35; ++y) {
        for (int x = 10; x < 40; ++x) {
            overlay.setPixel(x, y, qRgba(0, 0, 255, 255));
            overlay.setPixel(x + 60, y, qRgba(0, 0, 0, 128));
        }
    }
    return encode(overlay, "png");
}

int largestChannelDifference(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A full-size frame reduced to half its width by the library's own
// thumbnailer: what a reduction after building the whole frame gives.
QImage halved(const QByteArray& frame) {
    return decode(native::compress(frame, static_cast<uint32_t>(decode(frame).width() / 2), 0, 100).bytes);
}

// The blurred template's proportions for a 600 x 450 photo.
const native::BlurredFrame kFrame{48, 27, 48, 58, 10, 10, 30.0f};
const QSize kCanvas(600 + 48 + 48, 450 + 27 + 58);

struct BlurredCase {
    const char* name;
    const char* photo;
    QPoint overlayAt; // none when negative
};

class BlurredInOnePass : public ::testing::TestWithParam<BlurredCase> {};

TEST_P(BlurredInOnePass, EqualsTheTwoStepExportWithinJpegNoise) {
    const BlurredCase& c = GetParam();
    const QByteArray photo = readPhoto(c.photo);
    const QByteArray overlay = c.overlayAt.x() >= 0 ? overlayPng() : QByteArray();
    const QPoint at = c.overlayAt;
    // The two steps as the export ran them: the photo turned, framed, then
    // the overlay laid on the framed JPEG.
    const native::Result framed =
        native::blurShadow(native::autoRotate(photo).bytes, kFrame.left, kFrame.top, kFrame.right,
                           kFrame.bottom, kFrame.shadow1, kFrame.shadow2, kFrame.blur);
    const QImage twoSteps = decode(native::composeExport(framed.bytes, overlay, kCanvas.width(),
                                                         kCanvas.height(), 0, 0, at.x(), at.y(), 95, 0)
                                       .bytes);
    const native::Result result = native::composeBlurred(photo, overlay, kFrame, at.x(), at.y(), 95, 0);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    const QImage onePass = decode(result.bytes);
    ASSERT_EQ(twoSteps.size(), kCanvas);
    ASSERT_EQ(onePass.size(), kCanvas);
    // The two steps encode the canvas once more at quality 92: the results
    // differ by about what one such encoding changes.
    const double jpegNoise = meanDifference(decode(encode(onePass, "jpeg", 92)), onePass);
    EXPECT_LT(meanDifference(onePass, twoSteps), 1.5 * jpegNoise + 0.3);
    const struct {
        const char* what;
        QPoint at;
    } points[] = {
        {"photo", QPoint(48 + 300, 27 + 225)},
        {"shadow", QPoint(48 + 300, 27 + 450 + 8)},
        {"blurred edge", QPoint(3, 3)},
        {"blurred bottom corner", QPoint(kCanvas.width() - 4, kCanvas.height() - 4)},
    };
    for (const auto& point : points) {
        EXPECT_LE(largestChannelDifference(onePass.pixel(point.at), twoSteps.pixel(point.at)), 8)
            << point.what;
    }
    if (!overlay.isEmpty()) {
        const QPoint blue = at + QPoint(25, 20);
        const QPoint shade = at + QPoint(85, 20);
        EXPECT_GT(qBlue(onePass.pixel(blue)), 200);
        EXPECT_LT(qRed(onePass.pixel(blue)), 50);
        EXPECT_LE(largestChannelDifference(onePass.pixel(shade), twoSteps.pixel(shade)), 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlurredInOnePass,
                         ::testing::Values(BlurredCase{"OverlayOnTheMargin", "orientation-landscape_1.jpg",
                                                       QPoint(100, 27 + 450 + 12)},
                                           // Stored sideways: turned in the same pass.
                                           BlurredCase{"SidewaysOverlayOverThePhoto",
                                                       "orientation-landscape_6.jpg", QPoint(200, 300)},
                                           BlurredCase{"NoOverlay", "orientation-landscape_1.jpg",
                                                       QPoint(-1, -1)}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(BlurredInOnePass, LongEdgeBuildsTheReducedFrameOfTheSameLayout) {
    const QByteArray photo = readPhoto("orientation-landscape_6.jpg");
    const QByteArray overlay = overlayPng();
    // Even margins, so that every position of the frame halves exactly (an
    // odd one lands within half a pixel of it).
    const native::BlurredFrame even{48, 28, 48, 58, 10, 10, 30.0f};
    const QPoint at(100, 28 + 450 + 12);
    const QByteArray full = native::composeBlurred(photo, overlay, even, at.x(), at.y(), 100, 0).bytes;
    const native::Result result = native::composeBlurred(photo, overlay, even, at.x(), at.y(), 100, 348);
    const QImage reduced = decode(result.bytes);
    ASSERT_EQ(reduced.size(), QSize(348, 268)); // 696 x 536 halved
    const QImage reference = halved(full);
    ASSERT_EQ(reference.size(), reduced.size());
    EXPECT_LT(meanDifference(reduced, reference), 1.5);
    // The texts sit where the full frame has them, at half the size.
    const QPoint blue = (at + QPoint(25, 20)) / 2;
    EXPECT_GT(qBlue(reduced.pixel(blue)), 200);
    EXPECT_LT(qRed(reduced.pixel(blue)), 60);
    const struct {
        const char* what;
        QPoint at;
    } points[] = {{"half black text", blue + QPoint(30, 0)},
                  {"photo", QPoint(174, 120)},
                  {"shadow", QPoint(174, 14 + 225 + 4)},
                  {"blurred edge", QPoint(2, 2)}};
    for (const auto& point : points) {
        EXPECT_LE(largestChannelDifference(reduced.pixel(point.at), reference.pixel(point.at)), 10)
            << point.what;
    }
    // A long edge above the canvas' changes nothing; the quality is applied.
    EXPECT_EQ(decode(native::composeBlurred(photo, overlay, kFrame, at.x(), at.y(), 92, 5000).bytes).size(),
              kCanvas);
    EXPECT_LT(native::composeBlurred(photo, overlay, kFrame, at.x(), at.y(), 60, 0).bytes.size(),
              native::composeBlurred(photo, overlay, kFrame, at.x(), at.y(), 92, 0).bytes.size());
}

TEST(BlurredInOnePass, KeepsTheExifWithOrientationOneAndTheWrittenSize) {
    const QByteArray canon = readPhoto("Canon_40D.jpg");
    const native::Result result =
        native::composeBlurred(canon, overlayPng(), {8, 4, 8, 10, 1, 1, 5.0f}, 0, 70, 92, 58);
    ASSERT_EQ(decode(result.bytes).size(), QSize(58, 41));
    const auto exif = exifOf(result.bytes);
    EXPECT_EQ(exif.at("Model"), "Canon EOS 40D");
    EXPECT_EQ(exif.at("Orientation"), "1");
    EXPECT_EQ(exif.at("PixelXDimension"), "58");
}

TEST(BlurredInOnePass, TinyBlurWithTextsOnTheMargin) {
    // A blur too small to be made on a reduced copy: the background is not
    // enlarged, and the texts' patch reads it a second time all the same.
    const QByteArray canon = readPhoto("Canon_40D.jpg");
    const native::Result result =
        native::composeBlurred(canon, overlayPng(), {8, 4, 8, 10, 0, 0, 2.0f}, 0, 73, 92, 0);
    const QImage frame = decode(result.bytes);
    ASSERT_EQ(frame.size(), QSize(116, 82)) << result.error.toStdString();
    EXPECT_GT(qBlue(frame.pixel(25, 78)), 200);
    EXPECT_LT(qRed(frame.pixel(25, 78)), 60);
}

// The long edge of the other frames: the photo is decoded reduced and the
// overlay reduced with it; the result is the full frame made smaller.
TEST(ReducedOnLoad, FrameEqualsTheFullFrameReducedAfterwards) {
    const QByteArray overlay = overlayPng();
    const struct {
        const char* photo;
        QPoint overlayAt;
    } cases[] = {
        {"orientation-landscape_1.jpg", QPoint(40, 470)},  // texts on the bar
        {"orientation-landscape_6.jpg", QPoint(300, 430)}, // turned; texts over photo and bar
        {"orientation-portrait_6.jpg", QPoint(10, 10)},    // portrait, over the photo
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        const QByteArray photo = readPhoto(c.photo);
        const QSize upright = decode(native::autoRotate(photo).bytes).size();
        // Even sides: the reduced frame is exactly half of the full one.
        const QSize canvas(upright.width(), upright.height() + 2 * (upright.height() / 16));
        const QByteArray full = native::composeExport(photo, overlay, canvas.width(), canvas.height(), 0, 0,
                                                      c.overlayAt.x(), c.overlayAt.y(), 100, 0)
                                    .bytes;
        const int longEdge = std::max(canvas.width(), canvas.height()) / 2;
        const native::Result result =
            native::composeExport(photo, overlay, canvas.width(), canvas.height(), 0, 0, c.overlayAt.x(),
                                  c.overlayAt.y(), 100, longEdge);
        const QImage reduced = decode(result.bytes);
        ASSERT_EQ(reduced.size(), canvas / 2) << result.error.toStdString();
        const QImage reference = halved(full);
        ASSERT_EQ(reference.size(), reduced.size());
        EXPECT_LT(meanDifference(reduced, reference), 1.5);
        EXPECT_TRUE(showsUpright(reduced.copy(0, 0, upright.width() / 2, upright.height() / 2),
                                 reference.copy(0, 0, upright.width() / 2, upright.height() / 2)));
        const QPoint blue = (c.overlayAt + QPoint(25, 20)) / 2;
        EXPECT_GT(qBlue(reduced.pixel(blue)), 200);
        EXPECT_LT(qRed(reduced.pixel(blue)), 60);
        EXPECT_EQ(exifOf(result.bytes).at("Orientation"), "1");
    }
}

TEST(BadInput, BlurredExportRefusesWhatItCannotBuild) {
    const QByteArray photo = solidJpeg(40, 30, Qt::red);
    const struct {
        const char* what;
        native::BlurredFrame frame;
        int quality;
        int longEdge;
    } cases[] = {
        {"negative margin", {-1, 0, 0, 0, 1, 1, 2.0f}, 92, 0},
        {"blur not a number", {1, 1, 1, 1, 1, 1, std::nanf("")}, 92, 0},
        {"negative shadow", {1, 1, 1, 1, -2, 1, 2.0f}, 92, 0},
        {"wider than a JPEG", {40000, 0, 40000, 0, 1, 1, 2.0f}, 92, 0},
        {"above the pixel limit", {0, 0, 15000, 15000, 1, 1, 2.0f}, 92, 0},
        {"quality zero", {1, 1, 1, 1, 1, 1, 2.0f}, 0, 0},
        {"negative long edge", {1, 1, 1, 1, 1, 1, 2.0f}, 92, -5},
    };
    for (const auto& c : cases) {
        const native::Result result = native::composeBlurred(photo, {}, c.frame, 0, 0, c.quality, c.longEdge);
        EXPECT_TRUE(result.nullWithLengthZero) << c.what;
        EXPECT_FALSE(result.error.isEmpty()) << c.what;
    }
    // A damaged overlay fails the export rather than dropping the texts.
    const native::Result badOverlay = native::composeBlurred(photo, "not a png", kFrame, 0, 0, 92, 0);
    EXPECT_TRUE(badOverlay.nullWithLengthZero);
    EXPECT_FALSE(badOverlay.error.isEmpty());
}

} // namespace
