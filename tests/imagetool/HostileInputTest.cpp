// Inputs that cost far more than they weigh or end before their picture
// does: refused or failed with their reason, never decoded at any price or
// framed with a grey lower half.
#include "NativeCalls.h"
#include "TestImages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace testimages;

namespace {

QByteArray hostileFile(const char* name) {
    QFile file(
        QDir(QStringLiteral(QUORVEL_TEST_DATA)).filePath(QStringLiteral("hostile/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing test file " << name;
        return {};
    }
    return file.readAll();
}

QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 13 + y * 7) % 256, (x * y) % 256));
        }
    }
    return image;
}

} // namespace

// A grid of one tile repeated: a few kilobytes that libheif would decode
// into more than a gigabyte.
TEST(HostileInput, HeifGridBeyondTheLimitIsRefusedWithTheSizeItDeclares) {
    struct GridCase {
        const char* file;
        int side;
    };
    for (const GridCase& c :
         {GridCase{"grid-13000x13000.heic", 13000}, GridCase{"grid-14000x14000.heic", 14000}}) {
        SCOPED_TRACE(c.file);
        const QByteArray grid = hostileFile(c.file);
        const native::Result result = native::compress(grid, 300, 0, 90);
        EXPECT_TRUE(result.nullWithLengthZero);
        EXPECT_EQ(result.info.value("problem").toString(), "tooLarge");
        EXPECT_EQ(result.info.value("width").toInt(), c.side);
        EXPECT_EQ(result.info.value("height").toInt(), c.side);
        EXPECT_TRUE(native::autoRotate(grid).nullWithLengthZero);
        EXPECT_TRUE(native::composeExport(grid, {}, 400, 400, 0, 0, 0, 0, 90, 400).nullWithLengthZero);
        EXPECT_TRUE(
            native::composeBlurred(grid, {}, {5, 5, 5, 5, 2, 2, 8.0f}, 0, 0, 90, 400).nullWithLengthZero);
    }
    // The same kind of grid within the limit is a photo like any other.
    const native::Result small = native::compress(hostileFile("grid-1000x1000.heic"), 300, 0, 90);
    ASSERT_FALSE(small.bytes.isEmpty()) << small.error.toStdString();
    EXPECT_EQ(decode(small.bytes).size(), QSize(300, 300));
    EXPECT_EQ(small.info.value("width").toInt(), 1000);
    EXPECT_FALSE(small.info.contains("problem"));
}

TEST(HostileInput, PhotoCutShortFailsAsEndingEarlyInEveryOperation) {
    struct CutCase {
        const char* name;
        QByteArray whole;
        double kept;
    };
    const QImage picture = noise(400, 300);
    const CutCase cases[] = {
        {"JpegHalf", encode(picture, "JPEG", 90), 0.5},
        {"JpegMostOf", encode(picture, "JPEG", 90), 0.9},
        {"PngHalf", encode(picture, "PNG"), 0.5},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray cut = c.whole.left(static_cast<int>(c.whole.size() * c.kept));
        const native::Result result = native::compress(cut, 300, 0, 90);
        EXPECT_TRUE(result.nullWithLengthZero);
        EXPECT_EQ(result.info.value("problem").toString(), "truncated");
        EXPECT_EQ(result.info.value("width").toInt(), 400) << "the header was read";
        EXPECT_TRUE(native::composeExport(cut, {}, 400, 300, 0, 0, 0, 0, 90, 0).nullWithLengthZero);
        EXPECT_TRUE(native::composeExport(cut, {}, 400, 300, 0, 0, 0, 0, 90, 200).nullWithLengthZero);
        EXPECT_TRUE(
            native::composeBlurred(cut, {}, {5, 5, 5, 5, 2, 2, 8.0f}, 0, 0, 90, 0).nullWithLengthZero);

        const native::Result whole = native::compress(c.whole, 300, 0, 90);
        ASSERT_FALSE(whole.bytes.isEmpty());
        EXPECT_FALSE(whole.info.contains("problem"));
    }
}

// A damaged middle is not a short file: it says so differently.
TEST(HostileInput, DamagedCameraPhotoFailsAsDamagedOrEndingEarly) {
    const native::Result result = native::compress(readPhoto("corrupted.jpg"), 300, 0, 90);
    EXPECT_TRUE(result.nullWithLengthZero);
    const QString problem = result.info.value("problem").toString();
    EXPECT_TRUE(problem == "damaged" || problem == "truncated") << problem.toStdString();
}

// A panorama on a 100:1 canvas written with a long edge of 4096: only the
// written canvas has to fit the limits.
TEST(HostileInput, LongEdgeExportChecksTheCanvasAsWritten) {
    const QByteArray photo = solidJpeg(1000, 1000, Qt::darkCyan);
    const native::Result reduced =
        native::composeExport(photo, {}, 181600, 1816, -90300, -408, 0, 0, 90, 4096);
    ASSERT_FALSE(reduced.bytes.isEmpty()) << reduced.error.toStdString();
    const QImage written = decode(reduced.bytes);
    EXPECT_EQ(written.size(), QSize(4096, 41));
    EXPECT_LT(qBlue(written.pixel(2048, 20)), 200) << "the photo sits in the middle";
    EXPECT_TRUE(native::composeExport(photo, {}, 181600, 1816, -90300, -408, 0, 0, 90, 0).nullWithLengthZero)
        << "at full size the canvas is still too large";
    EXPECT_FALSE(native::composeBlurred(photo, {}, {90300, 408, 90300, 408, 0, 0, 10.0f}, 0, 0, 90, 4096)
                     .nullWithLengthZero);
}
