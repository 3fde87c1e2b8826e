#include "core/render/PreviewFrame.h"
#include "RenderTestSupport.h"
#include "core/export/ExportOptions.h"
#include "core/frame/FrameKeys.h"
#include "core/render/TemplateComposer.h"
#include "support/LayoutIds.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace render_test;
using quorvel::test::meanDifference;

namespace {

// Mean difference per colour channel of two pictures of one size.
class PreviewPicture : public testing::TestWithParam<QString> {};

// The preview's picture is the export's frame without its texts, at a
// smaller size: the photo in the same place, the same border, the same
// shade, the blurred canvas made the same way, on the canvas of the export's
// ratio when one is chosen. Checked on a photo stored sideways, at the full
// size and at half of it.
TEST_P(PreviewPicture, LooksLikeTheFrameTheComposerMakes) {
    const QString key = GetParam();
    auto photo = makePhoto(testPhoto(QStringLiteral("orientation-landscape_6.jpg")), 600, 450, key);
    QFile file(photo->file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const bool blurred = key == LayoutIds::blur;
    PreviewShape shape;
    for (const QSize ratio : {QSize(), QSize(1, 1)}) {
        SCOPED_TRACE(ExportOptions::ratioText(ratio).toStdString());
        ExportOptions options;
        options.ratio = ratio;
        QFuture<QByteArray> composed = createTemplateImage(photo, false, false, options);
        ASSERT_TRUE(waitFor(composed));
        const QImage frame = QImage::fromData(composed.result());
        ASSERT_FALSE(frame.isNull());

        shape = PreviewShape();
        shape.file = photo->file;
        shape.geometry = checkedFrameGeometry(photo, options);
        shape.shade = frameShade(shape.geometry, photo->templateSettingInfo);
        if (!ratio.isEmpty()) {
            const ExportOptions::Placement placement = options.placeOnCanvas(shape.frameSize());
            shape.canvas = placement.canvas;
            shape.frameAt = placement.frameAt;
            ASSERT_NE(shape.canvasSize(), shape.frameSize());
        }
        for (const double scale : {1.0, 0.5}) {
            SCOPED_TRACE(scale);
            const PreviewImage preview = PreviewFrame::render(bytes, shape, scale);
            EXPECT_EQ(preview.canvasSize, frame.size());
            EXPECT_EQ(preview.frameSize, shape.frameSize());
            EXPECT_EQ(preview.frameAt, shape.frameAt);
            ASSERT_NEAR(preview.image.width(), frame.width() * scale, 1);
            ASSERT_NEAR(preview.image.height(), frame.height() * scale, 1);
            const QImage reference =
                frame.scaled(preview.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // JPEG noise, and at half size two different reduction filters (the
            // library's against Qt's on the reference); a photo misplaced by a
            // pixel at full size gives several times as much on this detailed
            // picture.
            const double tolerance = scale == 1.0 ? 3.0 : 8.0;
            EXPECT_LT(meanDifference(preview.image, reference), blurred ? 2 * tolerance : tolerance);
            if (scale == 1.0 && !blurred) {
                const QImage shifted =
                    preview.image.copy(1, 0, preview.image.width(), preview.image.height());
                EXPECT_GT(meanDifference(shifted, reference), 2 * tolerance);
            }
        }
    }

    // The quick picture from a thumbnail covers the same frame.
    QByteArray encoded;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(
            QImage(photo->file).scaledToWidth(300, Qt::SmoothTransformation).save(&buffer, "JPG", 90));
    }
    const PreviewImage quick = PreviewFrame::fromThumbnail(encoded, shape);
    EXPECT_EQ(quick.canvasSize, shape.canvasSize());
    EXPECT_NEAR(quick.image.width(), 300 * shape.canvasSize().width() / 600.0, 1);
}

INSTANTIATE_TEST_SUITE_P(Templates, PreviewPicture, testing::ValuesIn(LayoutIds::classic),
                         [](const testing::TestParamInfo<QString>& testCase) {
                             return testCase.param.toStdString();
                         });

TEST(PreviewPicture, SharpScaleIsTwiceTheFitNeverAboveTheFrame) {
    const struct {
        QSize frame;
        QSizeF view;
        double scale;
    } cases[] = {
        {QSize(6000, 4540), QSizeF(900, 700), 2 * 900.0 / 6000},
        {QSize(6000, 4540), QSizeF(1800, 700), 2 * 700.0 / 4540},
        {QSize(6000, 4000), QSizeF(1200, 700), 2 * 700.0 / 4000},
        {QSize(640, 537), QSizeF(900, 700), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PreviewFrame::sharpScale(c.frame, c.view), c.scale);
}

} // namespace
