// RAW files framed from the JPEG they hold: a DNG made at test time with a
// full-size preview, with a small one (LibRaw decodes the raw data), and
// with raw data nobody can decode.
#include "NativeCalls.h"
#include "TestImages.h"
#include "support/RawPhotos.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace testimages;
using quorvel::test::DngSpec;
using quorvel::test::makeDng;

namespace {

// Four coloured quarters, so that a turn or a mirror shows.
QImage quarters(int width, int height) {
    QImage scene(width, height, QImage::Format_RGB32);
    QPainter painter(&scene);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 40, 40));
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(40, 160, 40));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(40, 40, 200));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(220, 220, 60));
    return scene;
}

// Which quarter is brightest in red, green and blue tells the layout of the
// scene whatever the colours' exact values after a raw conversion.
struct QuarterColours {
    int red = -1;
    int blue = -1;
};

QuarterColours layoutOf(const QImage& image) {
    QuarterColours layout;
    int bestRed = -1000;
    int bestBlue = -1000;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QRgb pixel = image.pixel((quarter % 2) * image.width() / 2 + image.width() / 4,
                                       (quarter / 2) * image.height() / 2 + image.height() / 4);
        const int red = qRed(pixel) - (qGreen(pixel) + qBlue(pixel)) / 2;
        const int blue = qBlue(pixel) - (qRed(pixel) + qGreen(pixel)) / 2;
        if (red > bestRed) {
            bestRed = red;
            layout.red = quarter;
        }
        if (blue > bestBlue) {
            bestBlue = blue;
            layout.blue = quarter;
        }
    }
    return layout;
}

struct RawCase {
    const char* name;
    int previewLongEdge;
    int orientation;
    QSize upright;         // reported and exported
    QuarterColours layout; // quarters of red and blue, upright
};

class RawFraming : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawFraming, IsFramedFromTheLargestPictureWithTheRawFilesFacts) {
    const RawCase& c = GetParam();
    DngSpec spec;
    spec.scene = quarters(1800, 1200);
    spec.previewLongEdge = c.previewLongEdge;
    spec.orientation = c.orientation;
    const QByteArray dng = makeDng(spec);

    const native::Result thumbnail = native::compress(dng, 300, 0, 90);
    ASSERT_FALSE(thumbnail.bytes.isEmpty()) << thumbnail.error.toStdString();
    EXPECT_EQ(thumbnail.info.value("format").toString(), "raw");
    EXPECT_EQ(thumbnail.info.value("width").toInt(), c.upright.width());
    EXPECT_EQ(thumbnail.info.value("height").toInt(), c.upright.height());
    const QJsonObject exif = thumbnail.info.value("exif").toObject();
    EXPECT_EQ(exif.value("Make").toString(), "Quorvel");
    EXPECT_EQ(exif.value("ISOSpeedRatings").toString(), "400");
    EXPECT_EQ(exif.value("LensModel").toString(), "Quorvel 35mm F2.8");
    const QImage small = decode(thumbnail.bytes);
    EXPECT_EQ(small.width(), 300);
    EXPECT_EQ(layoutOf(small).red, c.layout.red);
    EXPECT_EQ(layoutOf(small).blue, c.layout.blue);

    // The export frames the whole picture, upright, and keeps the facts.
    const native::Result framed =
        native::composeExport(dng, {}, c.upright.width(), c.upright.height() + 100, 0, 0, 0, 0, 90, 0);
    ASSERT_FALSE(framed.bytes.isEmpty()) << framed.error.toStdString();
    const QImage picture = decode(framed.bytes);
    ASSERT_EQ(picture.size(), QSize(c.upright.width(), c.upright.height() + 100));
    EXPECT_EQ(layoutOf(picture.copy(0, 0, c.upright.width(), c.upright.height())).red, c.layout.red);
    const auto written = exifOf(framed.bytes);
    EXPECT_EQ(written.at("Make"), "Quorvel");
    EXPECT_EQ(written.at("ISOSpeedRatings"), "400");
    EXPECT_EQ(written.count("DNGVersion"), 0u) << "the raw data's calibration stays behind";
    EXPECT_EQ(written.count("Orientation") ? written.at("Orientation") : "1", "1");
}

// Red is the top left quarter (0) of the scene; turned by orientation 6
// (90 degrees clockwise) it is the top right one (1) and blue the top left.
INSTANTIATE_TEST_SUITE_P(
    Dng, RawFraming,
    ::testing::Values(RawCase{"FullSizePreview", 1800, 1, {1800, 1200}, {0, 2}},
                      RawCase{"FullSizePreviewTurned", 1800, 6, {1200, 1800}, {1, 0}},
                      RawCase{"SmallPreviewDecodedByLibRaw", 512, 1, {1800, 1200}, {0, 2}},
                      RawCase{"SmallPreviewDecodedByLibRawTurned", 512, 6, {1200, 1800}, {1, 0}}),
    [](const ::testing::TestParamInfo<RawCase>& param) { return std::string(param.param.name); });

TEST(RawFraming, RawDataNobodyDecodesBesideASmallPreviewFailsAndStillTellsItsFacts) {
    DngSpec spec;
    spec.scene = quarters(1800, 1200);
    spec.previewLongEdge = 512;
    spec.rawDecodable = false;
    const QByteArray dng = makeDng(spec);
    const native::Result result = native::compress(dng, 300, 0, 90);
    EXPECT_TRUE(result.nullWithLengthZero);
    EXPECT_EQ(result.info.value("problem").toString(), "noLargePreview");
    EXPECT_EQ(result.info.value("exif").toObject().value("ISOSpeedRatings").toString(), "400");
    EXPECT_TRUE(native::composeExport(dng, {}, 1800, 1200, 0, 0, 0, 0, 90, 0).nullWithLengthZero)
        << "never framed from the small preview";
}

TEST(RawFraming, TiffPhotoIsNoRawFile) {
    const native::Result result = native::compress(quorvel::test::makeTiff(quarters(64, 48)), 32, 0, 90);
    ASSERT_FALSE(result.bytes.isEmpty());
    EXPECT_EQ(result.info.value("format").toString(), "tiff");
    EXPECT_EQ(result.info.value("width").toInt(), 64);
}

} // namespace
