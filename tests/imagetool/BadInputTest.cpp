// Input that is not a usable image, and arguments out of range: every export
// fails cleanly (NULL, length 0, an error text, a JSON information object)
// and nothing crashes. Run under AddressSanitizer with -DQUORVEL_SANITIZE=ON.
#include "NativeCalls.h"
#include "TestImages.h"

#include "core/imagebridge/ImageLimits.h"
#include "image_tool.h"

#include <QJsonDocument>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

using namespace testimages;

namespace {

// One unusable input. The name becomes the case's suffix through the name generator below, so it
// must be a unique identifier. make is called inside the test body, so reading or building the
// bytes happens only when that case runs.
struct BadInput {
    const char* name;
    QByteArray (*make)();
};

// An ISO media file (AVIF brand) with a box that claims 770 MB; exiv2 takes
// it for a QuickTime video, whose reader never returned on it (found by the
// HEIF fuzz target).
QByteArray isoMediaThatLoopedTheVideoReader() {
    return QByteArray::fromHex(
        "2e00001c6674797061766966000031000061766969660000314d656d467265656d696630666d6966"
        "306d6961660000012b6d65746100000000000000000066747970617669660000310000617669666d"
        "696630666d6966306d6961660000012b6d6574610000000000000000001000000000000000");
}

QByteArray randomBytes() {
    QByteArray bytes(4096, '\0');
    // A fixed seed gives the same 4096 bytes on every run, so a failure on this input can be
    // reproduced.
    QRandomGenerator generator(7);
    for (char& c : bytes) {
        c = static_cast<char>(generator.bounded(256));
    }
    return bytes;
}

class UnusableImage : public ::testing::TestWithParam<BadInput> {};

// Only compress is checked for its full failure shape: null with length zero, an error text, and
// an info object holding an exif object. The other exports need only a null result and some error.
TEST_P(UnusableImage, EveryExportFailsCleanly) {
    const QByteArray input = GetParam().make();
    const native::Result compressed = native::compress(input, 300, 0, 90);
    EXPECT_TRUE(compressed.nullWithLengthZero);
    EXPECT_FALSE(compressed.error.isEmpty());
    EXPECT_TRUE(compressed.infoIsObject);
    EXPECT_TRUE(compressed.info.value("exif").isObject());

    std::vector<native::Result> results = {
        native::autoRotate(input),
        native::composite(input, {}, 100, 100, 0, 0),
        native::blurShadow(input, 10, 10, 10, 10, 2, 2, 5.0f),
        native::blurred(input, 3.0f, 0.5f),
        native::composeBlurred(input, {}, {10, 10, 10, 10, 2, 2, 5.0f}, 0, 0, 92, 0),
        native::composeBlurred(input, {}, {10, 10, 10, 10, 2, 2, 5.0f}, 0, 0, 92, 50)};
    // With the Null and Empty cases these two calls would succeed on the red photo, so they would
    // break the expectations of the loop below.
    if (!input.isEmpty()) { // an empty overlay means "no overlay"
        results.push_back(native::composite(solidJpeg(8, 8, Qt::red), input, 100, 100, 0, 0));
        results.push_back(native::composeBlurred(solidJpeg(8, 8, Qt::red), input,
                                                 {10, 10, 10, 10, 2, 2, 5.0f}, 0, 0, 92, 0));
    }
    for (const native::Result& result : results) {
        EXPECT_TRUE(result.nullWithLengthZero);
        EXPECT_TRUE(result.errorPresent);
    }
    // Even for unusable input the EXIF text must parse as a JSON object, not come back as an error
    // string.
    EXPECT_TRUE(QJsonDocument::fromJson(native::exifText(input).toUtf8()).isObject());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, UnusableImage,
    ::testing::Values(BadInput{"Null", [] { return QByteArray(); }},
                      BadInput{"Empty", [] { return QByteArray(""); }}, BadInput{"RandomBytes", randomBytes},
                      BadInput{"JpegCutInsideItsHeader", [] { return readPhoto("Canon_40D.jpg").left(300); }},
                      BadInput{"DeclaresSixtyThousandSquared", [] { return jpegDeclaring(60000, 60000); }},
                      BadInput{"IsoMediaThatLoopedTheVideoReader", isoMediaThatLoopedTheVideoReader}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// 60000 x 60000 is 3.6 billion pixels, so the file is refused from its header alone. The info
// object still carries the declared size and format.
TEST(BadInput, HugeDeclaredSizeIsRefusedBeforeDecodingAndStillReported) {
    const native::Result result = native::compress(jpegDeclaring(60000, 60000), 300, 0, 90);
    EXPECT_TRUE(result.nullWithLengthZero);
    EXPECT_TRUE(result.error.contains("200 megapixel"));
    EXPECT_EQ(result.info.value("width").toInt(), 60000);
    EXPECT_EQ(result.info.value("height").toInt(), 60000);
    EXPECT_EQ(result.info.value("format").toString(), "jpeg");
}

// A half-copied camera photo is refused with its reason, never framed with a
// grey lower half.
TEST(BadInput, TruncatedJpegFailsAsEndingEarly) {
    const QByteArray whole = readPhoto("orientation-landscape_1.jpg");
    // Half of the file keeps the header whole, so the declared width of 600 is still read while
    // the pixel data ends early.
    const QByteArray half = whole.left(whole.size() / 2);
    const native::Result result = native::compress(half, 300, 0, 90);
    EXPECT_TRUE(result.nullWithLengthZero);
    EXPECT_EQ(result.info.value("problem").toString(), "truncated");
    EXPECT_EQ(result.info.value("width").toInt(), 600) << "what the header says is still reported";
    EXPECT_TRUE(native::autoRotate(half).nullWithLengthZero);
    // The whole file compresses to 300 x 225 (600 x 450 scaled to width 300), showing the half is
    // refused for being cut and for nothing else in the photo.
    EXPECT_EQ(decode(native::compress(whole, 300, 0, 90).bytes).size(), QSize(300, 225));
}

// These calls only have to return without crashing; apart from compress, their results are not
// checked.
TEST(BadInput, DamagedCameraFilesDoNotCrashAnyExport) {
    for (const char* name : {"invalid-image00971.jpg", "invalid-image01088.jpg", "corrupted.jpg"}) {
        SCOPED_TRACE(name);
        const QByteArray input = readPhoto(name);
        const native::Result compressed = native::compress(input, 300, 0, 90);
        EXPECT_TRUE(compressed.infoIsObject);
        // Whether or not compress succeeds, an empty byte result and the null-with-length-zero
        // flag must agree.
        EXPECT_EQ(compressed.bytes.isEmpty(), compressed.nullWithLengthZero);
        native::autoRotate(input);
        native::composite(input, {}, 200, 200, 0, 0);
        native::blurShadow(input, 5, 5, 5, 5, 2, 2, 8.0f);
        native::composeBlurred(input, {}, {5, 5, 5, 5, 2, 2, 8.0f}, 0, 0, 92, 0);
        native::composeBlurred(input, {}, {5, 5, 5, 5, 2, 2, 8.0f}, 0, 0, 92, 40);
        native::composeExport(input, {}, 200, 200, 0, 0, 0, 0, 92, 60);
    }
}

struct BadCanvas {
    const char* name;
    int width;
    int height;
};

class OutOfRangeCanvas : public ::testing::TestWithParam<BadCanvas> {};

// Each canvas size is refused even though the 8 x 8 photo itself is valid.
TEST_P(OutOfRangeCanvas, IsRefused) {
    const native::Result result =
        native::composite(solidJpeg(8, 8, Qt::red), {}, GetParam().width, GetParam().height, 0, 0);
    EXPECT_TRUE(result.nullWithLengthZero);
    EXPECT_FALSE(result.error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, OutOfRangeCanvas,
                         ::testing::Values(BadCanvas{"Zero", 0, 0}, BadCanvas{"Negative", -5, 10},
                                           BadCanvas{"WiderThanJpeg", 70000, 10},
                                           BadCanvas{"AboveThePixelLimit", 20000, 20000}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(BadInput, BlurShadowRefusesNegativeMarginsAndNonFiniteBlur) {
    const QByteArray photo = solidJpeg(20, 20, Qt::red);
    // The four ints after the photo are the left, top, right and bottom margins: 10, 5, 10, 15
    // around the 100 x 68 photo give 120 x 88 in the concurrency test.
    EXPECT_TRUE(native::blurShadow(photo, -1, 0, 0, 0, 1, 1, 2.0f).nullWithLengthZero);
    EXPECT_TRUE(native::blurShadow(photo, 1, 1, 1, 1, 1, 1, std::nanf("")).nullWithLengthZero);
    EXPECT_TRUE(native::blurShadow(photo, 1, 1, 1, 1, -2, 1, 2.0f).nullWithLengthZero);
    // Margins of 40000 on both sides make the canvas 20 + 80000 = 80020 pixels wide, wider than
    // the 70000 already refused as a canvas.
    EXPECT_TRUE(native::blurShadow(photo, 40000, 0, 40000, 0, 1, 1, 2.0f).nullWithLengthZero);
}

// Calls the C exports directly. A null length cell must make them return null. With a length cell
// the same call succeeds, and its buffer is handed back through releaseImageToolMemory.
TEST(BadInput, MissingOutCellsAreTolerated) {
    const QByteArray photo = readPhoto("Canon_40D.jpg");
    const auto* data = reinterpret_cast<const uint8_t*>(photo.constData());
    EXPECT_EQ(compressImage(data, static_cast<int32_t>(photo.size()), nullptr, 300, 0, 90, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(autoRotateImage(data, static_cast<int32_t>(photo.size()), nullptr), nullptr);
    // -1 is a starting value that a successful call must overwrite with a positive length.
    int32_t length = -1;
    uint8_t* out =
        compressImage(data, static_cast<int32_t>(photo.size()), &length, 300, 0, 90, nullptr, nullptr);
    EXPECT_GT(length, 0);
    releaseImageToolMemory(out);
}

} // namespace

// The program checks sizes against its own copy of the library's limits
// before it allocates anything: the copy must not drift.
TEST(ImageLimits, ProgramChecksTheLimitsTheLibraryEnforces) {
    EXPECT_EQ(ImageLimits::kMaxPixels, IMAGE_TOOL_MAX_PIXELS);
    EXPECT_EQ(ImageLimits::kMaxSide, IMAGE_TOOL_MAX_SIDE);
    // A side at the maximum passes while the area stays small, and one pixel more on a side fails
    // by itself. 20000 x 10001 is 200,020,000 pixels, just above 200 million, and fails.
    EXPECT_TRUE(ImageLimits::fits(IMAGE_TOOL_MAX_SIDE, 3000));
    EXPECT_FALSE(ImageLimits::fits(IMAGE_TOOL_MAX_SIDE + 1, 1));
    EXPECT_FALSE(ImageLimits::fits(20000, 10001));
}
