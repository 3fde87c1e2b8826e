// A photo that has to be re-encoded is written the way its camera coded it:
// its chroma subsampling kept (turned with the photo), and with the quality
// "same as the photo" at the quality its tables show.
#include "NativeCalls.h"
#include "TestImages.h"
#include "TestJpegs.h"

#include "image_tool.h"

#include <QImage>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace testjpegs;

namespace {

// Builds the Coding that codedJpeg takes: horizontal and vertical luma sampling factors plus a
// quality. For example, coded(2, 1, 92) gives 4:2:2 at 92 in the cases below.
Coding coded(int h, int v, int quality) {
    Coding coding;
    coding.lumaHorizontal = h;
    coding.lumaVertical = v;
    coding.quality = quality;
    return coding;
}

// A small opaque text, so that the frame is never the photo alone.
QByteArray smallText() {
    // Filled over the whole 20 by 10 area with one dark colour and written as PNG, so the overlay
    // carries no JPEG coding of its own.
    QImage text(20, 10, QImage::Format_ARGB32);
    text.fill(QColor(20, 20, 20));
    return testimages::encode(text, "png");
}

// compress reports the photo's coding under info.jpeg. The block is 8 pixels times each luma
// factor, so factors 2 and 1 give 16 by 8. Orientation 6 swaps this to 8 by 16 and the name to
// 4:4:0, describing the photo as shown upright.
TEST(Reencoding, ImportReadsHowAJpegWasCoded) {
    const struct {
        const char* name;
        Coding coding;
        int orientation;
        int blockWidth;
        int blockHeight;
        const char* subsampling;
    } cases[] = {
        {"4:2:0 at 75", coded(2, 2, 75), 1, 16, 16, "4:2:0"},
        {"4:2:2 at 92", coded(2, 1, 92), 1, 16, 8, "4:2:2"},
        {"4:2:2 stored sideways", coded(2, 1, 92), 6, 8, 16, "4:4:0"},
        {"4:4:4 at 100", coded(1, 1, 100), 1, 8, 8, "4:4:4"},
        {"4:2:0 at 50", coded(2, 2, 50), 1, 16, 16, "4:2:0"},
        {"4:2:0 at 30", coded(2, 2, 30), 1, 16, 16, "4:2:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray photo = codedJpeg(64, 48, c.coding);
        if (c.orientation != 1) {
            photo = testimages::withTags(
                photo, {{"Exif.Image.Orientation", "Short", std::to_string(c.orientation)}});
        }
        const native::Result result = native::compress(photo, 32, 0, 90);
        const QJsonObject jpeg = result.info.value("jpeg").toObject();
        EXPECT_EQ(jpeg.value("quality").toInt(), c.coding.quality);
        EXPECT_EQ(jpeg.value("blockWidth").toInt(), c.blockWidth);
        EXPECT_EQ(jpeg.value("blockHeight").toInt(), c.blockHeight);
        EXPECT_EQ(jpeg.value("subsampling").toString(), QLatin1String(c.subsampling));
    }
    // A PNG decoded from a JPEG carries no JPEG coding, so info has no jpeg key at all.
    const QByteArray png = testimages::encode(testimages::decode(codedJpeg(64, 48, coded(2, 2, 90))), "png");
    EXPECT_FALSE(native::compress(png, 32, 0, 90).info.contains("jpeg"));
}

// Every framed export must write the listed luma factors. The turned 4:2:2 case expects 2,1 to
// become 1,2. PNG sources follow quality alone: 92 gives 1,1 and 80 gives 2,2.
TEST(Reencoding, KeepsThePhotosSubsampling) {
    const struct {
        const char* name;
        QByteArray photo;
        int orientation;
        int quality;
        int lumaHorizontal; // written
        int lumaVertical;
    } cases[] = {
        {"4:2:0", codedJpeg(128, 96, coded(2, 2, 92)), 1, 92, 2, 2},
        {"4:2:2", codedJpeg(128, 96, coded(2, 1, 92)), 1, 92, 2, 1},
        {"4:4:4", codedJpeg(128, 96, coded(1, 1, 80)), 1, 80, 1, 1},
        {"4:2:2 turned upright", codedJpeg(96, 128, coded(2, 1, 92)), 6, 92, 1, 2},
        // Not a JPEG: libvips' rule, full chroma from quality 90 on.
        {"PNG at 92", testimages::encode(testimages::decode(codedJpeg(128, 96, coded(2, 2, 90))), "png"), 1,
         92, 1, 1},
        {"PNG at 80", testimages::encode(testimages::decode(codedJpeg(128, 96, coded(2, 2, 90))), "png"), 1,
         80, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Orientation 1 leaves the photo untagged; any other value adds an Exif orientation tag.
        const QByteArray photo =
            c.orientation == 1
                ? c.photo
                : testimages::withTags(c.photo,
                                       {{"Exif.Image.Orientation", "Short", std::to_string(c.orientation)}});
        // The 128 by 120 canvas leaves 24 rows under the 96-row upright photo, and the text at y
        // 100 lands in them.
        const native::Result framed = native::composeFramed(photo, smallText(), QSize(128, 120), QPoint(0, 0),
                                                            QPoint(4, 100), c.quality, 0, 0);
        ASSERT_TRUE(framed.error.isEmpty()) << framed.error.toStdString();
        const Header header = headerOf(framed.bytes);
        EXPECT_EQ(header.lumaHorizontal, c.lumaHorizontal);
        EXPECT_EQ(header.lumaVertical, c.lumaVertical);
        // The blurred frame and the export of old keep it too.
        const native::Result blurred = native::composeBlurredFramed(
            photo, smallText(), {8, 8, 8, 16, 2, 2, 6.0f}, QPoint(10, 110), c.quality, 0, 0);
        ASSERT_TRUE(blurred.error.isEmpty()) << blurred.error.toStdString();
        EXPECT_EQ(headerOf(blurred.bytes).lumaHorizontal, c.lumaHorizontal);
        EXPECT_EQ(headerOf(blurred.bytes).lumaVertical, c.lumaVertical);
        // For composeExport only the horizontal factor is checked, and its error is not asserted
        // first.
        const native::Result old =
            native::composeExport(photo, smallText(), 128, 120, 0, 0, 4, 100, c.quality, 0);
        EXPECT_EQ(headerOf(old.bytes).lumaHorizontal, c.lumaHorizontal);
    }
}

// IMAGE_TOOL_QUALITY_OF_PHOTO asks the export to reuse the photo's quality. The report must give
// back 65, 85 or 97, and the written luma table must equal the photo's own.
TEST(Reencoding, SameQualityAsThePhotoWritesItsTables) {
    for (const int quality : {65, 85, 97}) {
        SCOPED_TRACE(quality);
        const QByteArray photo = codedJpeg(128, 96, coded(2, 2, quality));
        const native::Result framed =
            native::composeFramed(photo, smallText(), QSize(128, 120), QPoint(0, 0), QPoint(4, 100),
                                  IMAGE_TOOL_QUALITY_OF_PHOTO, 0, 0);
        ASSERT_TRUE(framed.error.isEmpty()) << framed.error.toStdString();
        EXPECT_EQ(framed.info.value("quality").toInt(), quality);
        EXPECT_EQ(framed.info.value("subsampling").toString(), QLatin1String("4:2:0"));
        EXPECT_EQ(headerOf(framed.bytes).lumaTable, headerOf(photo).lumaTable);
    }
    // A photo that is not a JPEG is written at the export's default, 92.
    const QByteArray png = testimages::encode(testimages::decode(codedJpeg(128, 96, coded(2, 2, 90))), "png");
    const native::Result framed = native::composeFramed(png, smallText(), QSize(128, 120), QPoint(0, 0),
                                                        QPoint(4, 100), IMAGE_TOOL_QUALITY_OF_PHOTO, 0, 0);
    EXPECT_EQ(framed.info.value("quality").toInt(), 92);
    // The fallback is checked by its table, compared with a fresh JPEG coded at 92, and not only
    // by the reported number.
    EXPECT_EQ(headerOf(framed.bytes).lumaTable, headerOf(codedJpeg(16, 16, coded(1, 1, 92))).lumaTable);
}

// The photo is stored 96 by 128 with orientation 6. The written Exif must say orientation 1 and
// give the 128 by 120 canvas as its pixel dimensions, while the model passes through unchanged.
TEST(Reencoding, WrittenExifIsUprightAndSizedEvenWhenReencoded) {
    const QByteArray photo = testimages::withTags(codedJpeg(96, 128, coded(2, 2, 90)),
                                                  {{"Exif.Image.Orientation", "Short", "6"},
                                                   {"Exif.Image.Model", "Ascii", "X100V"},
                                                   {"Exif.Photo.PixelXDimension", "Long", "96"},
                                                   {"Exif.Photo.PixelYDimension", "Long", "128"}});
    const native::Result framed =
        native::composeFramed(photo, smallText(), QSize(128, 120), QPoint(0, 0), QPoint(4, 100), 90, 0, 0);
    const auto exif = testimages::exifOf(framed.bytes);
    EXPECT_EQ(exif.at("Orientation"), "1");
    EXPECT_EQ(exif.at("Model"), "X100V");
    EXPECT_EQ(exif.at("PixelXDimension"), "128");
    EXPECT_EQ(exif.at("PixelYDimension"), "120");
}

} // namespace
