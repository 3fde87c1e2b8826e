// The frame's colours on a wide-gamut photo: the texts are chosen as sRGB
// and must read as that colour once the written file is shown through its
// own profile (Display P3 here), whichever way the frame was written.
#include "NativeCalls.h"
#include "TestImages.h"
#include "TestJpegs.h"

#include "image_tool.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace testjpegs;

namespace {

// The red of the issue, #E60012, as an opaque block.
QByteArray redText() {
    // A single flat colour with no transparent edge, so any pixel inside the 48 x 24 block reads
    // the chosen red; the tests sample its centre, 24 and 12 pixels in from the block's corner.
    QImage text(48, 24, QImage::Format_ARGB32);
    text.fill(QColor(230, 0, 18));
    return testimages::encode(text, "png");
}

QByteArray p3Photo() {
    // A flat, noiseless photo tagged with the Display P3 profile, so its stored numbers differ
    // from what they show in sRGB and any colour handling of the frame becomes visible; the same
    // channel values appear as the p3 array in the next test.
    Coding coding;
    coding.icc = displayP3Profile();
    coding.flatRgb = 0x4080C0;
    coding.noise = 0;
    coding.quality = 95;
    return codedJpeg(128, 96, coding);
}

// The written pixel at `at`, as sRGB through the file's own profile (none:
// as it is).
void shownAsSrgb(const QByteArray& file, QPoint at, uint8_t out[3]) {
    const QRgb pixel = testimages::decode(file).pixel(at);
    const uint8_t rgb[3] = {static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)),
                            static_cast<uint8_t>(qBlue(pixel))};
    const QByteArray icc = iccOf(file);
    if (icc.isEmpty()) {
        std::copy_n(rgb, 3, out);
        return;
    }
    // The embedded profile maps the stored numbers to sRGB, so the check compares what a viewer
    // that honours the profile would show.
    toSrgb(icc, rgb, out);
}

// Each channel is checked on its own against the same tolerance, so a failure names the channel
// that drifted.
void expectNear(const uint8_t got[3], int r, int g, int b, int tolerance) {
    EXPECT_NEAR(got[0], r, tolerance);
    EXPECT_NEAR(got[1], g, tolerance);
    EXPECT_NEAR(got[2], b, tolerance);
}

// One way of writing the frame: blurred picks composeBlurredFramed over composeFramed, flags and
// longEdge are passed through, and lossless is what the result's info must report for that way.
struct Way {
    const char* name;
    bool blurred;
    int flags;
    int longEdge;
    bool lossless;
};

TEST(FrameColours, RedTextReadsAsChosenOnADisplayP3Photo) {
    const QByteArray photo = p3Photo();
    // Only the kept way, with IMAGE_TOOL_KEEP_JPEG_DATA and no long edge, must report lossless;
    // the other three re-encode the photo.
    for (const Way& way :
         {Way{"kept", false, IMAGE_TOOL_KEEP_JPEG_DATA, 0, true}, Way{"re-encoded", false, 0, 0, false},
          Way{"long edge", false, 0, 72, false}, Way{"blurred", true, 0, 0, false}}) {
        SCOPED_TRACE(way.name);
        // The text lies below the 96-pixel-high photo: on the 48-pixel bar that makes the 128 x
        // 144 canvas, or in the blurred frame's 48-pixel bottom margin.
        const QPoint textAt(16, 104);
        const native::Result result =
            way.blurred ? native::composeBlurredFramed(photo, redText(), {16, 0, 16, 48, 2, 2, 6.0f}, textAt,
                                                       95, 0, way.flags)
                        : native::composeFramed(photo, redText(), QSize(128, 144), QPoint(0, 0), textAt, 95,
                                                way.longEdge, way.flags);
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.info.value("lossless").toBool(), way.lossless);
        // Whichever way, the result must report that the frame's colours were converted and must
        // carry the photo's own profile unchanged; both are needed for the red to read back as
        // chosen.
        EXPECT_TRUE(result.info.value("frameColoursConverted").toBool());
        EXPECT_EQ(iccOf(result.bytes), iccOf(photo));
        // With a long edge of 72 the 144-high canvas is written at half size, so the block's
        // centre (40, 116) is sampled at (20, 58); without a long edge the scale is 1.
        const double scale = way.longEdge > 0 ? way.longEdge / 144.0 : 1.0;
        uint8_t shown[3];
        shownAsSrgb(result.bytes, QPoint(int((textAt.x() + 24) * scale), int((textAt.y() + 12) * scale)),
                    shown);
        expectNear(shown, 230, 0, 18, 4);
    }
}

TEST(FrameColours, ConvertToSrgbWritesThePhotoInSrgb) {
    const QByteArray photo = p3Photo();
    // The photo's flat colour as stored; converted below through Display P3, it gives the sRGB
    // numbers the converted photo must hold.
    const uint8_t p3[3] = {0x40, 0x80, 0xC0};
    uint8_t expected[3];
    toSrgb(displayP3Profile(), p3, expected);
    for (const bool blurred : {false, true}) {
        SCOPED_TRACE(blurred ? "blurred" : "bar");
        // Asking for sRGB overrides keeping the JPEG data: the result must not be lossless, must
        // report the photo converted, and must report no separate conversion of the frame's
        // colours.
        const int flags = IMAGE_TOOL_CONVERT_TO_SRGB | IMAGE_TOOL_KEEP_JPEG_DATA;
        const native::Result result =
            blurred ? native::composeBlurredFramed(photo, redText(), {16, 0, 16, 48, 2, 2, 6.0f},
                                                   QPoint(16, 104), 95, 0, flags)
                    : native::composeFramed(photo, redText(), QSize(128, 144), QPoint(0, 0), QPoint(16, 104),
                                            95, 0, flags);
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_FALSE(result.info.value("lossless").toBool());
        EXPECT_TRUE(result.info.value("convertedToSrgb").toBool());
        EXPECT_FALSE(result.info.value("frameColoursConverted").toBool());
        // A site that ignores profiles shows the numbers as sRGB.
        const QImage written = testimages::decode(result.bytes);
        const QRgb text = written.pixel(16 + 24, 104 + 12);
        EXPECT_NEAR(qRed(text), 230, 4);
        EXPECT_NEAR(qGreen(text), 0, 4);
        EXPECT_NEAR(qBlue(text), 18, 4);
        // The photo's centre: half of 128 x 96 is (64, 48), shifted right by the 16-pixel left
        // margin in the blurred frame and not shifted on the bar frame.
        const QRgb inPhoto = written.pixel((blurred ? 16 : 0) + 64, 48);
        EXPECT_NEAR(qRed(inPhoto), expected[0], 3);
        EXPECT_NEAR(qGreen(inPhoto), expected[1], 3);
        EXPECT_NEAR(qBlue(inPhoto), expected[2], 3);
        // Its profile, when it carries one, is sRGB's.
        const QByteArray icc = iccOf(result.bytes);
        // A written profile must map the P3 numbers to themselves within 1, that is act as sRGB; a
        // file without one is read as sRGB anyway.
        if (!icc.isEmpty()) {
            uint8_t same[3];
            toSrgb(icc, p3, same);
            expectNear(same, p3[0], p3[1], p3[2], 1);
        }
    }
}

TEST(FrameColours, SrgbPhotosKeepTheirNumbers) {
    // Same size and colour as p3Photo, but no profile is assigned to the coding.
    Coding coding;
    coding.flatRgb = 0x4080C0;
    coding.noise = 0;
    const QByteArray photo = codedJpeg(128, 96, coding);
    const native::Result result =
        native::composeFramed(photo, redText(), QSize(128, 144), QPoint(0, 0), QPoint(16, 104), 95, 0,
                              IMAGE_TOOL_CONVERT_TO_SRGB | IMAGE_TOOL_KEEP_JPEG_DATA);
    ASSERT_TRUE(result.error.isEmpty());
    // Nothing to convert: the photo's data is kept even when sRGB is asked.
    EXPECT_TRUE(result.info.value("lossless").toBool());
    EXPECT_FALSE(result.info.value("frameColoursConverted").toBool());
    EXPECT_FALSE(result.info.value("convertedToSrgb").toBool());
    const QRgb text = testimages::decode(result.bytes).pixel(16 + 24, 104 + 12);
    // The text is checked on its raw numbers, with no profile lookup.
    EXPECT_NEAR(qRed(text), 230, 6);
    EXPECT_NEAR(qGreen(text), 0, 6);
    EXPECT_NEAR(qBlue(text), 18, 6);
}

} // namespace
