// compositeImages and applyBlurShadow: canvas sizes, placement, fill,
// overlay blending, and the photo's metadata surviving into the frame.
#include "NativeCalls.h"
#include "TestImages.h"

#include <QColorSpace>

#include <gtest/gtest.h>

using namespace testimages;

namespace {

// Only the three colour channels are compared, alpha ignored, each within the tolerance.
bool near(QRgb pixel, QColor colour, int tolerance = 12) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

TEST(CompositeImages, PlacesTheBaseAtMinusOriginOnWhite) {
    const QByteArray base = solidJpeg(40, 30, QColor(200, 30, 30));
    // The origin is where the canvas's top-left lies in base coordinates: (-10, -5) puts the 40 x
    // 30 base at canvas x 10..49, y 5..34, with white at (3, 3) and (55, 45) outside it.
    const native::Result result = native::composite(base, {}, 60, 50, -10, -5);
    const QImage canvas = decode(result.bytes);
    ASSERT_EQ(canvas.size(), QSize(60, 50));
    EXPECT_TRUE(result.bytes.startsWith("\xFF\xD8"));
    EXPECT_TRUE(near(canvas.pixel(3, 3), Qt::white));
    EXPECT_TRUE(near(canvas.pixel(30, 20), QColor(200, 30, 30)));
    EXPECT_TRUE(near(canvas.pixel(55, 45), Qt::white));
    // Positive origin: the canvas starts inside the base.
    const QImage cropped = decode(native::composite(base, {}, 40, 40, 20, 0).bytes);
    ASSERT_EQ(cropped.size(), QSize(40, 40));
    EXPECT_TRUE(near(cropped.pixel(10, 10), QColor(200, 30, 30)));
    EXPECT_TRUE(near(cropped.pixel(30, 10), Qt::white));
    EXPECT_TRUE(near(cropped.pixel(10, 35), Qt::white));
}

TEST(CompositeImages, DrawsTheOverlayWithItsAlpha) {
    // Two 10-pixel-wide columns, opaque blue at x 0..9 and half-alpha black at x 20..29, with the
    // rest transparent.
    QImage overlay(60, 20, QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) {
            overlay.setPixel(x, y, qRgba(0, 0, 255, 255));    // opaque blue
            overlay.setPixel(x + 20, y, qRgba(0, 0, 0, 128)); // half black
        }
    }
    const QByteArray base = solidJpeg(60, 40, Qt::white);
    // The overlay is placed at (0, 40), on the 20 white rows that the 60 x 60 canvas adds below
    // the 40-high base.
    const QImage canvas = decode(native::composite(base, encode(overlay, "png"), 60, 60, 0, 0, 0, 40).bytes);
    ASSERT_EQ(canvas.size(), QSize(60, 60));
    EXPECT_TRUE(near(canvas.pixel(5, 50), Qt::blue));
    // Alpha 128 of black over white leaves 255 * 127 / 255 = 127 per channel.
    EXPECT_TRUE(near(canvas.pixel(25, 50), QColor(127, 127, 127)));
    EXPECT_TRUE(near(canvas.pixel(45, 50), Qt::white)) << "transparent areas change nothing";
    EXPECT_TRUE(near(canvas.pixel(5, 20), Qt::white)) << "the overlay starts at its position";
}

TEST(CompositeImages, OverlayOnTheBarLeavesThePhotoUntouched) {
    // The usual export: the photo on top, an overlay of texts on the bar only.
    QImage overlay(30, 10, QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            overlay.setPixel(x, y, qRgba(0, 0, 255, 255));
        }
    }
    const QByteArray base = solidJpeg(60, 40, QColor(200, 30, 30));
    // Placed at (20, 45), the block covers x 20..29, y 45..54; (24, 50) is inside it, while (30,
    // 20) in the photo and (5, 50), (45, 50) on the bar must stay as they were.
    const QImage canvas = decode(native::composite(base, encode(overlay, "png"), 60, 60, 0, 0, 20, 45).bytes);
    ASSERT_EQ(canvas.size(), QSize(60, 60));
    EXPECT_TRUE(near(canvas.pixel(30, 20), QColor(200, 30, 30)));
    const QRgb ink = canvas.pixel(24, 50); // JPEG keeps colour edges a little soft
    EXPECT_GT(qBlue(ink), 220);
    EXPECT_LT(qRed(ink), 40);
    EXPECT_TRUE(near(canvas.pixel(45, 50), Qt::white));
    EXPECT_TRUE(near(canvas.pixel(5, 50), Qt::white));
}

TEST(CompositeImages, OverlayReachingPastTheCanvasIsClipped) {
    QImage overlay(100, 100, QImage::Format_ARGB32);
    overlay.fill(qRgba(0, 0, 255, 255));
    // The 100 x 100 overlay at (30, -20) reaches only columns 30..49 and rows 0..49 of the 50 x 50
    // canvas, its negative start cut off; left of x 30 stays white.
    const QImage canvas = decode(
        native::composite(solidJpeg(50, 50, Qt::white), encode(overlay, "png"), 50, 50, 0, 0, 30, -20).bytes);
    ASSERT_EQ(canvas.size(), QSize(50, 50));
    EXPECT_TRUE(near(canvas.pixel(40, 10), Qt::blue));
    EXPECT_TRUE(near(canvas.pixel(10, 10), Qt::white));
}

TEST(CompositeImages, KeepsTheBaseExifWithOrientationOneAndTheNewSize) {
    const QByteArray canon = readPhoto("Canon_40D.jpg");
    // The 120 x 90 canvas differs from the 100 x 68 photo, so the dimension tags must take the
    // canvas size while the camera tags pass through.
    const auto exif = exifOf(native::composite(canon, {}, 120, 90, 0, 0).bytes);
    EXPECT_EQ(exif.at("Make"), "Canon");
    EXPECT_EQ(exif.at("Model"), "Canon EOS 40D");
    EXPECT_EQ(exif.at("FocalLength"), "135/1");
    EXPECT_EQ(exif.at("DateTimeOriginal"), "2008:05:30 15:56:01");
    EXPECT_EQ(exif.at("Orientation"), "1");
    EXPECT_EQ(exif.at("PixelXDimension"), "120");
    EXPECT_EQ(exif.at("PixelYDimension"), "90");
}

TEST(CompositeImages, TurnsAnOrientedBaseUprightAndKeepsItsColourProfile) {
    const QByteArray sideways = readPhoto("orientation-landscape_6.jpg");
    ASSERT_TRUE(decode(sideways).colorSpace().isValid()) << "the test photo carries an ICC profile";
    // The upright photo is 600 x 450 and origin 0 puts it at the top of the 600 x 500 canvas, so
    // only that top part is compared with the upright original.
    const native::Result result = native::composite(sideways, {}, 600, 500, 0, 0);
    const QImage canvas = decode(result.bytes);
    ASSERT_EQ(canvas.size(), QSize(600, 500));
    EXPECT_TRUE(canvas.colorSpace().isValid());
    EXPECT_TRUE(showsUpright(canvas.copy(0, 0, 600, 450), decode(readPhoto("orientation-landscape_1.jpg"))));
    EXPECT_EQ(exifOf(result.bytes).at("Orientation"), "1");
}

TEST(CompositeImages, NothingToDoReturnsTheUprightBaseUnchanged) {
    // The blurred frame is already the full canvas and the preview's overlay
    // is empty: encoding again would only cost time and quality.
    const QByteArray canon = readPhoto("Canon_40D.jpg");
    QImage empty(100, 10, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    // The base is returned as given only when the canvas equals the upright base (100 x 68), the
    // origin is 0 and the overlay is empty or fully transparent; one opaque pixel or an origin of
    // 1 must produce a new file.
    EXPECT_EQ(native::composite(canon, encode(empty, "png"), 100, 68, 0, 0).bytes, canon);
    EXPECT_EQ(native::composite(canon, {}, 100, 68, 0, 0).bytes, canon);
    QImage mark = empty;
    mark.setPixel(50, 5, qRgba(0, 0, 0, 255));
    const native::Result marked = native::composite(canon, encode(mark, "png"), 100, 68, 0, 0);
    EXPECT_NE(marked.bytes, canon);
    // The pixel under the mark must be dark, proving the overlay was drawn and not only
    // re-encoded.
    EXPECT_LT(luminance(decode(marked.bytes).pixel(50, 5)), 60);
    EXPECT_NE(native::composite(canon, {}, 100, 68, 1, 0).bytes, canon);
}

TEST(ApplyBlurShadow, PutsThePhotoUnscaledOnABlurredCanvasOfTheFrameSize) {
    QImage photo(80, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            photo.setPixel(x, y, x < 40 ? qRgb(20, 180, 20) : qRgb(20, 20, 200));
        }
    }
    // Arguments are left 20, top 10, right 24, bottom 30, shadows 4 and 4, blur 12: the frame is
    // 124 x 100 and the unscaled photo sits at (20, 10).
    const native::Result result = native::blurShadow(encode(photo, "jpeg", 95), 20, 10, 24, 30, 4, 4, 12.0f);
    const QImage frame = decode(result.bytes);
    ASSERT_EQ(frame.size(), QSize(80 + 20 + 24, 60 + 10 + 30));
    // (30, 40) and (90, 40) lie 10 pixels inside each half of the photo, away from the green-blue
    // edge.
    EXPECT_TRUE(near(frame.pixel(20 + 10, 10 + 30), QColor(20, 180, 20)));
    EXPECT_TRUE(near(frame.pixel(20 + 70, 10 + 30), QColor(20, 20, 200)));
    // The margin shows the photo's own colours, blurred: no white, no black.
    const QRgb corner = frame.pixel(2, 2);
    EXPECT_GT(qGreen(corner) + qBlue(corner), 120);
    EXPECT_LT(luminance(corner), 200);
}

TEST(ApplyBlurShadow, ShadowDarkensTheMarginBelowThePhoto) {
    const QByteArray grey = solidJpeg(100, 80, QColor(180, 180, 180));
    // Margins 30, 20, 30, 60 around 100 x 80 give 160 x 160; y 106 is 6 pixels under the photo's
    // bottom edge at 100, while y 155 lies near the canvas bottom.
    const QImage frame = decode(native::blurShadow(grey, 30, 20, 30, 60, 10, 8, 20.0f).bytes);
    ASSERT_EQ(frame.size(), QSize(160, 160));
    const int underPhoto = luminance(frame.pixel(80, 20 + 80 + 6));
    const int farBelow = luminance(frame.pixel(80, 155));
    EXPECT_LT(underPhoto + 25, farBelow);
    EXPECT_TRUE(near(frame.pixel(80, 60), QColor(180, 180, 180))) << "the photo itself is not shaded";
}

TEST(ApplyBlurShadow, StrongBlurOnALargerPhotoKeepsSizeAndExif) {
    const QByteArray canon = readPhoto("Canon_40D.jpg");
    // A blur of 300 is larger than the whole 116 x 82 frame; size and camera tags must come out as
    // with any other blur.
    const native::Result result = native::blurShadow(canon, 8, 4, 8, 10, 1, 1, 300.0f);
    ASSERT_EQ(decode(result.bytes).size(), QSize(116, 82));
    const auto exif = exifOf(result.bytes);
    EXPECT_EQ(exif.at("Model"), "Canon EOS 40D");
    EXPECT_EQ(exif.at("PixelXDimension"), "116");
}

} // namespace
