// Frames written with the photo's JPEG data kept (composeFramedExport with
// IMAGE_TOOL_KEEP_JPEG_DATA): the photo's blocks must decode to the very
// pixels they decoded to before, the frame must be white where nothing is
// drawn, and every photo that cannot be kept must still be framed, re-encoded.
#include "NativeCalls.h"
#include "TestImages.h"
#include "TestJpegs.h"

#include "image_tool.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace testjpegs;

namespace {

// A text of the frame: a dark block with a red one beside it, on
// transparency, as the export's overlay carries them.
QByteArray textOverlay(QSize size = QSize(60, 16)) {
    QImage overlay(size, QImage::Format_ARGB32);
    overlay.fill(Qt::transparent);
    QPainter painter(&overlay);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), QColor(30, 30, 30));
    painter.fillRect(QRect(size.width() / 2, 0, size.width() / 2, size.height()), QColor(230, 0, 18, 200));
    painter.end();
    return testimages::encode(overlay, "png");
}

QByteArray withOrientation(const QByteArray& jpeg, int orientation) {
    if (orientation == 1) {
        return jpeg;
    }
    return testimages::withTags(jpeg, {{"Exif.Image.Orientation", "Short", std::to_string(orientation)}});
}

// The stored picture as it shows upright (orientations 1, 3, 6 and 8).
Decoded upright(const Decoded& stored, int orientation) {
    Decoded image = stored;
    const int quarterTurns = orientation == 6 ? 1 : orientation == 3 ? 2 : orientation == 8 ? 3 : 0;
    for (int i = 0; i < quarterTurns; ++i) {
        image = turnedClockwise(image);
    }
    return image;
}

struct KeptCase {
    const char* name;
    Coding coding;
    QSize stored; // the photo as coded, before its EXIF turn
    int orientation;
    QSize canvas;
    QPoint photoAt;
    QPoint textAt; // none when negative
    // Sampling of the written luma (turned with the photo).
    int lumaHorizontal;
    int lumaVertical;
};

class KeptPhoto : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptPhoto, PhotoDecodesToItsOwnPixelsAndTheFrameIsWhite) {
    const KeptCase& c = GetParam();
    const QByteArray photo =
        withOrientation(codedJpeg(c.stored.width(), c.stored.height(), c.coding), c.orientation);
    const QByteArray overlay = c.textAt.x() >= 0 ? textOverlay() : QByteArray();
    const native::Result result =
        native::composeFramed(photo, overlay, c.canvas, c.photoAt, c.textAt, IMAGE_TOOL_QUALITY_OF_PHOTO, 0,
                              IMAGE_TOOL_KEEP_JPEG_DATA);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_TRUE(result.infoIsObject);
    EXPECT_TRUE(result.info.value("lossless").toBool())
        << result.info.value("whyNotLossless").toString().toStdString();
    EXPECT_EQ(result.info.value("quality").toInt(), c.coding.quality);

    const Header header = headerOf(result.bytes);
    EXPECT_EQ(header.width, c.canvas.width());
    EXPECT_EQ(header.height, c.canvas.height());
    EXPECT_EQ(header.progressive, c.coding.progressive);
    if (c.coding.components == 3) {
        EXPECT_EQ(header.lumaHorizontal, c.lumaHorizontal);
        EXPECT_EQ(header.lumaVertical, c.lumaVertical);
    }

    const Decoded written = plainDecode(result.bytes);
    const Decoded expected = upright(plainDecode(photo), c.orientation);
    const Decoded area = cropped(written, c.photoAt.x(), c.photoAt.y(), expected.width, expected.height);
    if (c.orientation == 1) {
        EXPECT_EQ(largestDifference(area, expected), 0);
    } else {
        // Turned blocks hold the same coefficients, transposed and mirrored;
        // the integer IDCT rounds a mirrored block a level or so differently.
        // A block in the wrong place or a wrong sign differs by tens.
        EXPECT_LE(largestDifference(area, expected), 4);
        EXPECT_LT(meanDifference(area, expected), 0.3);
    }

    // The frame's white where nothing is drawn: above the photo, or below it.
    const QPoint white = c.photoAt.y() > 0 ? QPoint(c.canvas.width() - 2, 1)
                                           : QPoint(c.canvas.width() - 2, c.canvas.height() - 2);
    for (int ch = 0; ch < written.components; ++ch) {
        EXPECT_EQ(written.at(white.x(), white.y())[ch], 255) << "channel " << ch;
    }
    if (c.textAt.x() >= 0) {
        // The dark half of the text.
        const uint8_t* dark = written.at(c.textAt.x() + 10, c.textAt.y() + 8);
        EXPECT_LT(dark[0], 70);
    }

    // An ordinary decoder (chroma upsampled smoothly) shows the same photo
    // away from its outermost pixels, whose chroma blends with the frame's.
    const QImage shown = testimages::decode(result.bytes).convertToFormat(QImage::Format_RGB32);
    const QImage before = testimages::decode(photo).convertToFormat(QImage::Format_RGB32);
    if (c.orientation == 1) {
        const QRect inner(1, 1, before.width() - 2, before.height() - 2);
        EXPECT_TRUE(shown.copy(inner.translated(c.photoAt)) == before.copy(inner));
    }
}

Coding sampled(int h, int v, bool progressive = false, int components = 3) {
    Coding coding;
    coding.lumaHorizontal = h;
    coding.lumaVertical = v;
    coding.progressive = progressive;
    coding.components = components;
    coding.quality = 88;
    return coding;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeptPhoto,
    testing::Values(
        // The bottom bar: the photo at the top-left corner, texts below.
        KeptCase{"BottomBar420", sampled(2, 2), {256, 160}, 1, {256, 200}, {0, 0}, {20, 172}, 2, 2},
        // A border all round, on the 16 x 8 grid of 4:2:2.
        KeptCase{"Border422", sampled(2, 1), {240, 160}, 1, {272, 216}, {16, 16}, {30, 184}, 2, 1},
        KeptCase{"Border444", sampled(1, 1), {200, 120}, 1, {216, 160}, {8, 8}, {30, 134}, 1, 1},
        KeptCase{"Progressive420", sampled(2, 2, true), {256, 160}, 1, {256, 200}, {0, 0}, {20, 172}, 2, 2},
        // The canvas ratio's padding: 1:1 around the bar frame.
        KeptCase{"SquarePadding", sampled(2, 2), {256, 160}, 1, {256, 256}, {0, 48}, {20, 220}, 2, 2},
        // Width off the grid, but the photo's right edge is the canvas' own.
        KeptCase{"PartialBlocksAtTheCanvasEdge",
                 sampled(2, 2),
                 {250, 160},
                 1,
                 {250, 200},
                 {0, 0},
                 {20, 172},
                 2,
                 2},
        // Stored sideways: turned in the coded domain, the sampling with it.
        KeptCase{"Turned90_420", sampled(2, 2), {160, 256}, 6, {256, 200}, {0, 0}, {20, 172}, 2, 2},
        KeptCase{"Turned90_422", sampled(2, 1), {160, 256}, 6, {272, 208}, {8, 16}, {30, 180}, 1, 2},
        KeptCase{"Turned180_444", sampled(1, 1), {200, 120}, 3, {200, 160}, {0, 0}, {20, 130}, 1, 1},
        KeptCase{"Turned270_420", sampled(2, 2), {160, 256}, 8, {256, 200}, {0, 0}, {20, 172}, 2, 2},
        KeptCase{
            "GreyWithoutTexts", sampled(1, 1, false, 1), {200, 120}, 1, {216, 160}, {8, 8}, {-1, -1}, 1, 1}),
    [](const testing::TestParamInfo<KeptCase>& testCase) { return std::string(testCase.param.name); });

struct FallbackCase {
    const char* name;
    Coding coding;
    QSize stored;
    int orientation;
    QSize canvas;
    QPoint photoAt;
    QPoint textAt;
    int longEdge;
    const char* why; // part of the reason reported
};

class NotKept : public testing::TestWithParam<FallbackCase> {};

TEST_P(NotKept, PhotoIsReencodedAndTheReasonReported) {
    const FallbackCase& c = GetParam();
    const QByteArray photo =
        withOrientation(codedJpeg(c.stored.width(), c.stored.height(), c.coding), c.orientation);
    const native::Result result = native::composeFramed(photo, textOverlay(), c.canvas, c.photoAt, c.textAt,
                                                        90, c.longEdge, IMAGE_TOOL_KEEP_JPEG_DATA);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_FALSE(result.info.value("lossless").toBool());
    EXPECT_TRUE(result.info.value("whyNotLossless").toString().contains(QLatin1String(c.why)))
        << result.info.value("whyNotLossless").toString().toStdString();
    const QImage written = testimages::decode(result.bytes);
    const QSize expectedSize =
        c.longEdge > 0 ? c.canvas.scaled(c.longEdge, c.longEdge, Qt::KeepAspectRatio) : c.canvas;
    EXPECT_EQ(written.size(), expectedSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotKept,
    testing::Values(
        FallbackCase{
            "PlaceOffTheGrid", sampled(2, 2), {256, 160}, 1, {272, 216}, {8, 8}, {30, 184}, 0, "block grid"},
        // The bar would start inside the photo's last row of blocks.
        FallbackCase{
            "HeightOffTheGrid", sampled(2, 2), {256, 150}, 1, {256, 190}, {0, 0}, {20, 160}, 0, "block grid"},
        FallbackCase{"TextOverThePhoto",
                     sampled(2, 2),
                     {256, 160},
                     1,
                     {256, 200},
                     {0, 0},
                     {20, 40},
                     0,
                     "over the photo"},
        FallbackCase{
            "LongEdge", sampled(2, 2), {256, 160}, 1, {256, 200}, {0, 0}, {20, 172}, 128, "long edge"},
        FallbackCase{
            "Cmyk", sampled(1, 1, false, 4), {256, 160}, 1, {256, 200}, {0, 0}, {20, 172}, 0, "CMYK"},
        // Upright 250 wide reaching the canvas' edge, but the stored height
        // of 250 cannot be turned without moving its partial blocks.
        FallbackCase{
            "TurnCuttingBlocks", sampled(2, 2), {160, 250}, 6, {250, 200}, {0, 0}, {20, 172}, 0, "turning"},
        FallbackCase{"GreyWithTexts",
                     sampled(1, 1, false, 1),
                     {200, 120},
                     1,
                     {216, 160},
                     {8, 8},
                     {30, 134},
                     0,
                     "grey"}),
    [](const testing::TestParamInfo<FallbackCase>& testCase) { return std::string(testCase.param.name); });

TEST(NotKept, OtherPhotosAreFramedAsBefore) {
    const QByteArray png = testimages::encode(testimages::decode(codedJpeg(256, 160, sampled(2, 2))), "png");
    const native::Result result = native::composeFramed(png, textOverlay(), QSize(256, 200), QPoint(0, 0),
                                                        QPoint(20, 172), 90, 0, IMAGE_TOOL_KEEP_JPEG_DATA);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_FALSE(result.info.value("lossless").toBool());
    EXPECT_TRUE(result.info.value("whyNotLossless").toString().contains(QLatin1String("not a JPEG")));
    EXPECT_EQ(testimages::decode(result.bytes).size(), QSize(256, 200));
}

TEST(NotKept, ADamagedJpegIsRefusedNotKeptNorReencoded) {
    // Cut short: neither its blocks nor a re-encoding with a grey lower part
    // may pass for the photo.
    const QByteArray damaged = codedJpeg(256, 160, sampled(2, 2)).left(2000);
    const native::Result result = native::composeFramed(damaged, textOverlay(), QSize(256, 200), QPoint(0, 0),
                                                        QPoint(20, 172), 90, 0, IMAGE_TOOL_KEEP_JPEG_DATA);
    EXPECT_TRUE(result.bytes.isEmpty());
    EXPECT_TRUE(result.error.contains(QLatin1String("ends before"))) << result.error.toStdString();
}

TEST(KeptPhoto, MetadataGoesAlongWithTheCanvasSizeAndUpright) {
    Coding coding = sampled(2, 2);
    coding.icc = displayP3Profile();
    const QByteArray photo =
        testimages::withTags(codedJpeg(160, 256, coding), {{"Exif.Image.Orientation", "Short", "6"},
                                                           {"Exif.Image.Make", "Ascii", "Canon"},
                                                           {"Exif.Photo.PixelXDimension", "Long", "160"},
                                                           {"Exif.Photo.PixelYDimension", "Long", "256"},
                                                           {"Xmp.dc.title", "", "Harbour at dawn"}});
    const native::Result result = native::composeFramed(photo, textOverlay(), QSize(256, 200), QPoint(0, 0),
                                                        QPoint(20, 172), 0, 0, IMAGE_TOOL_KEEP_JPEG_DATA);
    ASSERT_TRUE(result.info.value("lossless").toBool());
    const auto exif = testimages::exifOf(result.bytes);
    EXPECT_EQ(exif.at("Orientation"), "1");
    EXPECT_EQ(exif.at("Make"), "Canon");
    EXPECT_EQ(exif.at("PixelXDimension"), "256");
    EXPECT_EQ(exif.at("PixelYDimension"), "200");
    EXPECT_EQ(iccOf(result.bytes), coding.icc);
    EXPECT_TRUE(result.bytes.contains("Harbour at dawn"));
}

TEST(KeptPhoto, WithoutTheFlagThePhotoIsReencoded) {
    const QByteArray photo = codedJpeg(256, 160, sampled(2, 2));
    const native::Result result =
        native::composeFramed(photo, textOverlay(), QSize(256, 200), QPoint(0, 0), QPoint(20, 172), 88, 0, 0);
    ASSERT_TRUE(result.error.isEmpty());
    EXPECT_FALSE(result.info.value("lossless").toBool());
    EXPECT_FALSE(result.info.contains("whyNotLossless"));
    const Decoded area = cropped(plainDecode(result.bytes), 0, 0, 256, 160);
    EXPECT_GT(largestDifference(area, plainDecode(photo)), 0);
}

} // namespace
