// compressImage, autoRotateImage and getExif on real camera files and on
// images made in the test.
#include "NativeCalls.h"
#include "TestImages.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace testimages;

namespace {

// The orientation test pictures are one 600 x 450 scene stored four ways.
class Orientation : public ::testing::TestWithParam<int> {};

// The upright file gives the reference picture. Each orientation must give a 300 x 225 thumbnail
// showing it, while the info reports 600 x 450 and the orientation tag as stored in the source.
TEST_P(Orientation, ThumbnailIsTheUprightPictureWithTheUprightSize) {
    const QImage upright =
        decode(native::compress(readPhoto("orientation-landscape_1.jpg"), 300, 0, 90).bytes);
    const native::Result result = native::compress(
        readPhoto(QStringLiteral("orientation-landscape_%1.jpg").arg(GetParam())), 300, 0, 90);
    const QImage thumbnail = decode(result.bytes);
    ASSERT_EQ(thumbnail.size(), QSize(300, 225));
    EXPECT_TRUE(showsUpright(thumbnail, upright));
    EXPECT_EQ(result.info.value("width").toInt(), 600);
    EXPECT_EQ(result.info.value("height").toInt(), 450);
    EXPECT_EQ(result.info.value("exif").toObject().value("Orientation").toString(),
              QString::number(GetParam()));
}

// Orientation 1 must come back byte for byte. The others must be turned to 600 x 450, with the tag
// reset to 1 and the pixel-dimension tags matching, so a viewer does not turn them a second time.
TEST_P(Orientation, AutoRotateTurnsThePixelsAndResetsTheOrientationTag) {
    const QByteArray original = readPhoto(QStringLiteral("orientation-landscape_%1.jpg").arg(GetParam()));
    const native::Result result = native::autoRotate(original);
    ASSERT_FALSE(result.bytes.isEmpty());
    if (GetParam() == 1) {
        EXPECT_EQ(result.bytes, original) << "an upright photo comes back unchanged";
        return;
    }
    const QImage turned = decode(result.bytes);
    ASSERT_EQ(turned.size(), QSize(600, 450));
    EXPECT_TRUE(showsUpright(turned, decode(readPhoto("orientation-landscape_1.jpg"))));
    const auto exif = exifOf(result.bytes);
    EXPECT_EQ(exif.at("Orientation"), "1");
    EXPECT_EQ(exif.at("PixelXDimension"), "600");
    EXPECT_EQ(exif.at("PixelYDimension"), "450");
}

// In EXIF, 3 is a half turn and 6 and 8 are the two quarter turns, so both 90 degree directions
// and the 180 degree case are covered.
INSTANTIATE_TEST_SUITE_P(Landscape, Orientation, ::testing::Values(1, 3, 6, 8));

struct ScaleCase {
    const char* name;
    uint32_t width;
    uint32_t height;
    QSize expected;
};

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

// Canon_40D.jpg is 100 x 68.
TEST_P(Scaling, KeepsTheAspectRatio) {
    // Expected sizes for 100 x 68: width 300 gives 68 x 3 = 204, and height 34 gives 50. With 80
    // and 20 the height decides: 100 x 20 / 68 = 29.4 gives 29 x 20, not the 80 x 54 the width
    // would give.
    const ScaleCase& c = GetParam();
    const native::Result result = native::compress(readPhoto("Canon_40D.jpg"), c.width, c.height, 90);
    EXPECT_EQ(decode(result.bytes).size(), c.expected);
    EXPECT_TRUE(result.bytes.startsWith("\xFF\xD8")) << "a JPEG stays a JPEG";
    EXPECT_EQ(result.info.value("format").toString(), "jpeg");
}

INSTANTIATE_TEST_SUITE_P(Canon40D, Scaling,
                         ::testing::Values(ScaleCase{"WidthOnlyEnlarges", 300, 0, QSize(300, 204)},
                                           ScaleCase{"HeightOnlyShrinks", 0, 34, QSize(50, 34)},
                                           ScaleCase{"HeightWinsWhenBothAreGiven", 80, 20, QSize(29, 20)}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CompressImage, QualityIsApplied) {
    const QByteArray photo = readPhoto("gps-DSCN0010.jpg");
    const int low = native::compress(photo, 300, 0, 10).bytes.size();
    const int high = native::compress(photo, 300, 0, 95).bytes.size();
    EXPECT_GT(low, 0);
    // Quality 10 must give less than half the bytes of quality 95 at the same size, so the quality
    // argument reaches the encoder.
    EXPECT_LT(low * 2, high);
}

// Width and height both 0 is no target, so the call fails, yet the info still holds the source's
// width of 100 and its EXIF.
TEST(CompressImage, NoTargetSizeFailsButStillDescribesTheSource) {
    const native::Result result = native::compress(readPhoto("Canon_40D.jpg"), 0, 0, 90);
    EXPECT_TRUE(result.nullWithLengthZero);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(result.info.value("width").toInt(), 100);
    EXPECT_EQ(result.info.value("exif").toObject().value("Make").toString(), "Canon");
}

TEST(CompressImage, PngLogoKeepsItsTransparency) {
    // The left half (x below 32) is opaque red and the right half is transparent. Height 16 halves
    // the image to 32 x 16, where x 28 comes from the transparent half and x 4 from the red one.
    QImage logo(64, 32, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            logo.setPixel(x, y, qRgba(200, 0, 0, 255));
        }
    }
    const native::Result result = native::compress(encode(logo, "png"), 0, 16, 100);
    ASSERT_TRUE(result.bytes.startsWith("\x89PNG"));
    const QImage small = decode(result.bytes);
    ASSERT_EQ(small.size(), QSize(32, 16));
    EXPECT_TRUE(small.hasAlphaChannel());
    EXPECT_EQ(qAlpha(small.pixel(28, 8)), 0);
    EXPECT_EQ(qAlpha(small.pixel(4, 8)), 255);
    // Above 190 rather than exactly 200 leaves room for resampling of the red value.
    EXPECT_GT(qRed(small.pixel(4, 8)), 190);
    EXPECT_EQ(result.info.value("format").toString(), "png");
    EXPECT_EQ(result.info.value("exif").toObject(), QJsonObject());
}

struct ExifCase {
    const char* file;
    const char* tag;
    const char* text;
};

class ExifTexts : public ::testing::TestWithParam<ExifCase> {};

// The texts as exiv2 prints them for these files: rationals as stored,
// GPS positions as three rationals, texts without padding.
TEST_P(ExifTexts, AreWhatExiv2Reports) {
    // Three readings of the same tag must agree: the exif object in compress's info, the test's
    // own exifOf reader, and the JSON from exifText, which must equal the whole exif object.
    const ExifCase& c = GetParam();
    const QByteArray photo = readPhoto(c.file);
    const QJsonObject exif = native::compress(photo, 300, 0, 90).info.value("exif").toObject();
    EXPECT_EQ(exif.value(c.tag).toString().toStdString(), c.text);
    EXPECT_EQ(exifOf(photo).at(c.tag), c.text);
    const QJsonObject fromGetExif = QJsonDocument::fromJson(native::exifText(photo).toUtf8()).object();
    EXPECT_EQ(fromGetExif, exif);
}

// The seconds keep their stored denominator: 281400000/100000000 is 2.814 seconds and is not
// reduced.
INSTANTIATE_TEST_SUITE_P(
    SharedPhotos, ExifTexts,
    ::testing::Values(
        ExifCase{"Canon_40D.jpg", "Make", "Canon"}, ExifCase{"Canon_40D.jpg", "Model", "Canon EOS 40D"},
        ExifCase{"Canon_40D.jpg", "FocalLength", "135/1"}, ExifCase{"Canon_40D.jpg", "FNumber", "71/10"},
        ExifCase{"Canon_40D.jpg", "ExposureTime", "1/160"},
        ExifCase{"Canon_40D.jpg", "ISOSpeedRatings", "100"}, ExifCase{"Canon_40D.jpg", "Flash", "9"},
        ExifCase{"Canon_40D.jpg", "DateTimeOriginal", "2008:05:30 15:56:01"},
        ExifCase{"Canon_40D.jpg", "Software", "GIMP 2.4.5"},
        ExifCase{"Nikon_D70.jpg", "Make", "NIKON CORPORATION"},
        ExifCase{"Nikon_D70.jpg", "ExposureBiasValue", "-1/1"},
        ExifCase{"gps-DSCN0010.jpg", "GPSLatitude", "43/1 28/1 281400000/100000000"},
        ExifCase{"gps-DSCN0010.jpg", "GPSLongitude", "11/1 53/1 645599999/100000000"},
        ExifCase{"gps-DSCN0010.jpg", "GPSLatitudeRef", "N"},
        ExifCase{"gps-DSCN0010.jpg", "GPSLongitudeRef", "E"},
        ExifCase{"gps-DSCN0010.jpg", "Model", "COOLPIX P6000"}));

TEST(CompressImage, ExifTextsLoseTrailingBlanks) {
    // Pentax and Fujifilm pad their maker and model texts with blanks; the
    // text that reaches the frame and the logo matching must not carry them.
    const QByteArray pentax = readPhoto("Pentax_K10D.jpg");
    // The raw reading keeps the padding, so the blanks are in the file and the trimming happens in
    // the export.
    ASSERT_EQ(exifOf(pentax).at("Model"), "PENTAX K10D        ");
    const QJsonObject exif = native::compress(pentax, 300, 0, 90).info["exif"].toObject();
    EXPECT_EQ(exif.value("Make").toString(), "PENTAX Corporation");
    EXPECT_EQ(exif.value("Model").toString(), "PENTAX K10D");
    const QJsonObject fuji =
        native::compress(readPhoto("Fujifilm_FinePix_E500.jpg"), 300, 0, 90).info["exif"].toObject();
    EXPECT_EQ(fuji.value("Model").toString(), "FinePix E500");
    EXPECT_EQ(fuji.value("Copyright").toString(), "");
    EXPECT_FALSE(fuji.contains("MakerNote"));
}

TEST(GenerateBlurImage, ScalesAndBlurs) {
    const QByteArray photo = readPhoto("Canon_40D.jpg");
    // Both calls scale by 0.5, from 100 x 68 to 50 x 34, and differ only in their first number, 0
    // against 8.
    const native::Result sharp = native::blurred(photo, 0, 0.5f);
    const native::Result soft = native::blurred(photo, 8, 0.5f);
    const QImage a = decode(sharp.bytes);
    const QImage b = decode(soft.bytes);
    ASSERT_EQ(a.size(), QSize(50, 34));
    ASSERT_EQ(b.size(), QSize(50, 34));
    EXPECT_GT(meanDifference(a, b), 2.0);
    // The blurred picture has less detail, so its JPEG must also be smaller.
    EXPECT_LT(soft.bytes.size(), sharp.bytes.size());
}

} // namespace
