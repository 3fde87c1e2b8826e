// What the export options do to the written image: JPEG quality, the long
// edge the whole framed image is scaled to, and the canvas ratio reached by
// extending the frame's background around it.
#include "core/export/ExportOptions.h"
#include "RenderTestSupport.h"
#include "core/imagebridge/ImageLimits.h"
#include "core/render/TemplateComposer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

using namespace render_test;

namespace {

// An upright 600 x 450 photo: the bottom template frames it as 600 x 504.
const QString kPhoto = QStringLiteral("orientation-landscape_1.jpg");

QByteArray exportBytes(const ImageDetailInfoPtr& photo, const ExportOptions& options) {
    QFuture<QByteArray> future = createTemplateImage(photo, true, false, options);
    EXPECT_TRUE(waitFor(future));
    return future.result();
}

ExportOptions withQuality(int quality) {
    ExportOptions options;
    options.quality = quality;
    return options;
}

ExportOptions withLongEdge(int longEdge) {
    ExportOptions options;
    options.longEdge = longEdge;
    return options;
}

ExportOptions withRatio(int width, int height) {
    ExportOptions options;
    options.ratio = QSize(width, height);
    return options;
}

TEST(ExportOptionsRender, LowerQualityGivesSmallerFilesOfTheSameSize) {
    auto photo = makePhoto(testPhoto(kPhoto), 600, 450);
    qsizetype previous = std::numeric_limits<qsizetype>::max();
    for (int quality : {100, 92, 75, 60}) {
        const QByteArray bytes = exportBytes(photo, withQuality(quality));
        EXPECT_EQ(QImage::fromData(bytes).size(), QSize(600, 504)) << quality;
        EXPECT_LT(bytes.size(), previous) << quality;
        previous = bytes.size();
    }
}

TEST(ExportOptionsRender, LongEdgeScalesTheWholeFrameAndNeverEnlarges) {
    const struct {
        const char* key;
        int photoWidth;
        int photoHeight;
        int longEdge;
        QSize written;
    } cases[] = {
        {"templateBottomNormal", 600, 450, 300, QSize(300, 252)},
        {"templateBottomNormal", 600, 450, 1080, QSize(600, 504)}, // smaller already: as framed
        {"templateBottomNormal", 600, 450, 600, QSize(600, 504)},
        {"templateAroundBoder", 600, 450, 312, QSize(312, 258)},
        {"templateGaussianBlur", 600, 450, 348, QSize(348, 268)}, // 696 x 535 framed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.longEdge));
        auto photo = makePhoto(testPhoto(kPhoto), c.photoWidth, c.photoHeight, QString::fromLatin1(c.key));
        // At quality 100: the comparison below is about the pixels, not
        // about JPEG noise.
        const QImage full = QImage::fromData(exportBytes(photo, withQuality(100)));
        ExportOptions options = withLongEdge(c.longEdge);
        options.quality = 100;
        const QImage scaled = QImage::fromData(exportBytes(photo, options));
        ASSERT_EQ(scaled.size(), c.written);
        EXPECT_EQ(withLongEdge(c.longEdge).writtenSize(full.size()), c.written);
        // Texts and logo shrink with the photo: the written image is the
        // full-size frame made smaller, not a frame laid out anew.
        const QImage reference = full.scaled(c.written, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The reduced frame is built at its own size, each position rounded
        // to its pixels: the blurred frame's odd margins (27 px halved) put
        // photo and texts within half a pixel of the reduced full frame's.
        const bool halfPixel = QString::fromLatin1(c.key) == QStringLiteral("templateGaussianBlur");
        EXPECT_LT(quorvel::test::meanDifference(scaled, reference), halfPixel ? 5.0 : 4.0);
    }
}

TEST(ExportOptionsRender, RatioExtendsTheFrameEvenlyAndKeepsThePhotoPixels) {
    const struct {
        const char* key;
        QSize ratio;
    } cases[] = {
        {"templateBottomNormal", QSize(1, 1)},  {"templateBottomNormal", QSize(16, 9)},
        {"templateBottomNormal", QSize(9, 16)}, {"templateAroundBoder", QSize(4, 5)},
        {"templateAroundBoder", QSize(3, 2)},   {"templateGaussianBlur", QSize(1, 1)},
        {"templateGaussianBlur", QSize(16, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + ExportOptions::ratioText(c.ratio).toStdString());
        auto photo = makePhoto(testPhoto(kPhoto), 600, 450, QString::fromLatin1(c.key));
        // At quality 100, so that JPEG blocks falling elsewhere on the
        // larger canvas change almost nothing.
        const QImage framed = QImage::fromData(exportBytes(photo, withQuality(100)));
        ExportOptions options = withRatio(c.ratio.width(), c.ratio.height());
        options.quality = 100;
        const QImage canvas = QImage::fromData(exportBytes(photo, options));
        ASSERT_FALSE(canvas.isNull());
        // The ratio within one pixel, the frame whole inside.
        EXPECT_LE(std::abs(canvas.width() - double(canvas.height()) * c.ratio.width() / c.ratio.height()),
                  1.0);
        EXPECT_GE(canvas.width(), framed.width());
        EXPECT_GE(canvas.height(), framed.height());
        EXPECT_TRUE(canvas.width() == framed.width() || canvas.height() == framed.height());
        // Centred: the frame's pixels (photo, texts) sit unchanged in the middle.
        const QPoint at((canvas.width() - framed.width()) / 2, (canvas.height() - framed.height()) / 2);
        const bool blurred = QString::fromLatin1(c.key) == QStringLiteral("templateGaussianBlur");
        // The blurred background itself is computed for the larger canvas;
        // the photo on it is the same.
        const QRect compared = blurred ? QRect(48, 27, 600, 450) : QRect(QPoint(0, 0), framed.size());
        EXPECT_LT(quorvel::test::meanDifference(canvas.copy(compared.translated(at)), framed.copy(compared)),
                  1.0);
        // What was added is the frame's light background, or the blur.
        const QPoint corner(1, 1);
        if (blurred) {
            const QColor added = canvas.pixelColor(corner);
            EXPECT_FALSE(added.red() > 245 && added.green() > 245 && added.blue() > 245);
        } else {
            EXPECT_GT(qGray(canvas.pixel(corner)), 245);
            EXPECT_GT(qGray(canvas.pixel(canvas.width() - 2, canvas.height() - 2)), 245);
        }
    }
}

TEST(ExportOptionsRender, AllOptionsTogether) {
    auto photo = makePhoto(testPhoto(kPhoto), 600, 450);
    ExportOptions options = withRatio(9, 16);
    options.longEdge = 320;
    options.quality = 70;
    const QImage written = QImage::fromData(exportBytes(photo, options));
    // 600 x 504 on 9:16 is 600 x 1067, scaled to 180 x 320.
    EXPECT_EQ(written.size(), QSize(180, 320));
}

// An exact size (Instagram's 1080 x 1350, 1080 x 1080, 1080 x 1920, or a
// smaller one) is what the file holds, to the pixel: the framed image scaled
// up or down to fit, centred, the rest the frame's background.
TEST(ExportOptionsRender, ExactSizeScalesTheFrameToFitAndFillsTheRest) {
    const struct {
        const char* key;
        QSize size;
    } cases[] = {
        {"templateBottomNormal", QSize(1080, 1350)}, {"templateBottomNormal", QSize(1080, 1080)},
        {"templateBottomNormal", QSize(1080, 1920)}, {"templateBottomNormal", QSize(300, 200)},
        {"templateAroundBoder", QSize(1080, 1350)},  {"templateGaussianBlur", QSize(1080, 1350)},
        {"templateGaussianBlur", QSize(400, 400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + ExportOptions::sizeText(c.size).toStdString());
        auto photo = makePhoto(testPhoto(kPhoto), 600, 450, QString::fromLatin1(c.key));
        const QImage framed = QImage::fromData(exportBytes(photo, withQuality(100)));
        ExportOptions options;
        options.quality = 100;
        options.size = c.size;
        // A long edge and a ratio chosen before do not count beside it.
        options.longEdge = 2048;
        options.ratio = QSize(16, 9);
        const QImage written = QImage::fromData(exportBytes(photo, options));
        ASSERT_EQ(written.size(), c.size);
        EXPECT_EQ(options.writtenSize(framed.size()), c.size);
        // Where the frame lands: scaled to fit, centred.
        const double scale =
            std::min(double(c.size.width()) / framed.width(), double(c.size.height()) / framed.height());
        const QSize shown(int(std::lround(framed.width() * scale)),
                          int(std::lround(framed.height() * scale)));
        const QRect frame(
            QPoint((c.size.width() - shown.width()) / 2, (c.size.height() - shown.height()) / 2), shown);
        const bool blurred = QString::fromLatin1(c.key) == QStringLiteral("templateGaussianBlur");
        // The photo inside the frame is the framed export made larger or
        // smaller (the blurred background itself is computed for the whole
        // size, so only its photo is compared).
        const QRect inFrame = blurred ? QRect(48, 27, 600, 450) : QRect(QPoint(0, 0), framed.size());
        const QRect inWritten(frame.x() + int(std::lround(inFrame.x() * scale)),
                              frame.y() + int(std::lround(inFrame.y() * scale)),
                              int(std::lround(inFrame.width() * scale)),
                              int(std::lround(inFrame.height() * scale)));
        // Compared a quarter the size: resampling the foliage of the photo
        // up or down by different filters, and half a pixel of rounding in
        // the placement, are not what is checked here.
        const QSize coarse = inWritten.size() / 4;
        const QImage expected =
            framed.copy(inFrame).scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage got =
            written.copy(inWritten).scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The blurred frame's odd margins put its photo within half a pixel,
        // as with a long edge.
        EXPECT_LT(quorvel::test::meanDifference(got, expected), blurred ? 5.0 : 4.0);
        // What is left over is the frame's background: light, or the blur.
        const QPoint corner(1, 1);
        if (blurred) {
            const QColor added = written.pixelColor(corner);
            EXPECT_FALSE(added.red() > 245 && added.green() > 245 && added.blue() > 245);
        } else {
            EXPECT_GT(qGray(written.pixel(corner)), 245);
            EXPECT_GT(qGray(written.pixel(c.size.width() - 2, c.size.height() - 2)), 245);
        }
    }
}

TEST(ExportOptionsValue, SizesAreReadAndRefused) {
    const struct {
        const char* text;
        QSize size; // empty: refused
    } cases[] = {
        {"1080x1350", QSize(1080, 1350)},
        {" 1080X1080 ", QSize(1080, 1080)},
        {"1080 x 1920", QSize(1080, 1920)},
        {"640×480", QSize(640, 480)},
        {"1x1", QSize(1, 1)},
        {"65500x65500", QSize(65500, 65500)},
        {"", QSize()},
        {"1080", QSize()},
        {"1080x", QSize()},
        {"x1350", QSize()},
        {"0x100", QSize()},
        {"100x0", QSize()},
        {"-5x100", QSize()},
        {"65501x10", QSize()},
        {"10.5x10", QSize()},
        {"1080x1350x2", QSize()},
        {"4:5", QSize()},
    };
    for (const auto& c : cases) {
        const std::optional<QSize> parsed = ExportOptions::parseSize(QString::fromUtf8(c.text));
        if (c.size.isEmpty())
            EXPECT_FALSE(parsed) << c.text;
        else
            EXPECT_EQ(parsed, c.size) << c.text;
    }
    for (const QSize& size : ExportOptions::sizes())
        EXPECT_EQ(ExportOptions::parseSize(ExportOptions::sizeText(size)), size);
    // The size decides the canvas' ratio; without one the ratio does.
    ExportOptions options;
    options.ratio = QSize(16, 9);
    EXPECT_EQ(options.canvasRatio(), QSize(16, 9));
    options.size = QSize(1080, 1350);
    EXPECT_EQ(options.canvasRatio(), QSize(1080, 1350));
    EXPECT_EQ(options.placeOnCanvas(QSize(600, 504)).canvas, QSize(600, 750));
}

TEST(ExportOptionsValue, RatiosAreReadAndRefused) {
    EXPECT_EQ(ExportOptions::parseRatio(QStringLiteral("4:5")), QSize(4, 5));
    EXPECT_EQ(ExportOptions::parseRatio(QStringLiteral(" 16:9 ")), QSize(16, 9));
    for (const char* bad : {"", "4", "4:", ":5", "0:1", "1:0", "-1:2", "4:5:6", "a:b", "101:1", "1.5:1"})
        EXPECT_FALSE(ExportOptions::parseRatio(QString::fromLatin1(bad))) << bad;
    for (const QSize& ratio : ExportOptions::ratios()) {
        if (!ratio.isEmpty()) {
            EXPECT_EQ(ExportOptions::parseRatio(ExportOptions::ratioText(ratio)), ratio);
        }
    }
}

} // namespace

// A 200:1 canvas around a 600 x 504 frame is 100800 pixels wide, more than a
// JPEG holds; written with a long edge of 4096 it is 4096 x 20 and never
// exists at full size, so only that has to fit.
TEST(ExportOptionsRender, PanoramaCanvasIsCheckedAsWritten) {
    auto photo = makePhoto(testPhoto(kPhoto), 600, 450, QStringLiteral("templateBottomNormal"));
    ExportOptions options = withRatio(200, 1);
    options.longEdge = 4096;
    const QImage written = QImage::fromData(exportBytes(photo, options));
    ASSERT_EQ(written.size(), QSize(4096, 20));
    int darkest = 255;
    for (int x = 2036; x <= 2060; ++x) {
        for (int y = 0; y < 18; ++y)
            darkest = std::min(darkest, qGray(written.pixel(x, y)));
    }
    EXPECT_LT(darkest, 200) << "the photo in the middle";

    options.longEdge = 0;
    QFuture<QByteArray> full = createTemplateImage(photo, true, false, options);
    waitFor(full);
    try {
        full.result();
        ADD_FAILURE() << "a 100800 pixel wide canvas was written";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), ImageLimits::frameTooLarge(100800, 504).text());
    }
}
