// Frames that can keep a JPEG photo's coded data: bordered frames put the
// photo on its block grid, the ratio's padding keeps it there, and an export
// asks the image library to keep the data only where the frame allows it.
#include "core/export/KeptJpegData.h"
#include "RenderTestSupport.h"
#include "core/frame/FrameKeys.h"
#include "core/render/TemplateComposer.h"
#include "support/LayoutIds.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace render_test;

namespace {

struct GridCase {
    const char* name;
    QString key;
    int w, h, grid;
    int photoX, photoY, canvasWidth, canvasHeight, blockGrid;
};

TEST(KeptJpegData, BordersOfBorderedFramesRoundToTheBlockGrid) {
    const GridCase cases[] = {
        // 2 % of 6000 = 120, to the nearest 16: 128.
        {"around", LayoutIds::around, 6000, 4000, 16, 128, 128, 6256, 4668, 16},
        {"around without a grid", LayoutIds::around, 6000, 4000, 0, 120, 120, 6240, 4660, 0},
        {"around on an 8 grid", LayoutIds::around, 6000, 4000, 8, 120, 120, 6240, 4660, 8},
        // 3 % of the longer side, 180, to 176; the band below stays 840.
        {"centred", LayoutIds::center, 6000, 4000, 16, 176, 176, 6352, 5016, 16},
        // 5.5 % of 4000, 220, to 224; the bottom border stays 960.
        {"instant portrait", LayoutIds::instant, 4000, 6000, 16, 224, 224, 4448, 7184, 16},
        // A border never shrinks to nothing: 2 % of 320 is 6, one grid step.
        {"small around", LayoutIds::around, 320, 240, 16, 16, 16, 352, 284, 16},
        // The bottom frame's photo is at the corner already.
        {"bottom", LayoutIds::bottom, 6000, 4000, 16, 0, 0, 6000, 4540, 16},
        // The blurred and on-photo frames encode the photo whole anyway.
        {"blurred", LayoutIds::blur, 6000, 4000, 16, 480, 270, 6960, 4850, 0},
        {"on-photo", LayoutIds::overlay, 6000, 4000, 16, 0, 0, 6000, 4000, 0},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameGeometry g = frameGeometry(c.key, c.w, c.h, c.grid);
        EXPECT_EQ(g.photoX, c.photoX);
        EXPECT_EQ(g.photoY, c.photoY);
        EXPECT_EQ(g.canvasWidth, c.canvasWidth);
        EXPECT_EQ(g.canvasHeight, c.canvasHeight);
        EXPECT_EQ(g.blockGrid, c.blockGrid);
    }
}

TEST(KeptJpegData, GridOfAPhotoWhoseSizeIsOnIt) {
    const struct {
        const char* name;
        std::optional<QSize> grid;
        int w, h;
        int expected;
    } cases[] = {
        {"4:2:0", QSize(16, 16), 6000, 4000, 16},
        {"4:2:2 (one grid for both sides)", QSize(16, 8), 6000, 4000, 16},
        {"4:4:4", QSize(8, 8), 6000, 4008, 8},
        {"height off the grid", QSize(16, 16), 6000, 4008, 0},
        {"not a JPEG", std::nullopt, 6000, 4000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoBasicEntity entity;
        entity.width = c.w;
        entity.height = c.h;
        entity.jpegBlockGrid = c.grid;
        EXPECT_EQ(keptDataGrid(entity), c.expected);
    }
}

TEST(KeptJpegData, RatioPaddingKeepsTheFrameOnTheGrid) {
    ExportOptions square;
    square.ratio = QSize(1, 1);
    // 6000 x 4540 centred on 6000 x 6000 would sit 730 down.
    EXPECT_EQ(square.placeOnCanvas(QSize(6000, 4540)).frameAt, QPoint(0, 730));
    EXPECT_EQ(square.placeOnCanvas(QSize(6000, 4540), 16).frameAt, QPoint(0, 720));
    EXPECT_EQ(square.placeOnCanvas(QSize(6000, 4540), 16).canvas, QSize(6000, 6000));
    ExportOptions tall;
    tall.ratio = QSize(9, 16);
    // Wider than the ratio's room: padded above and below.
    EXPECT_EQ(tall.placeOnCanvas(QSize(4000, 4600), 8).frameAt, QPoint(0, (7112 - 4600) / 2 / 8 * 8));
}

TEST(KeptJpegData, ExportAsksOnlyWhereTheFrameAllowsIt) {
    PhotoBasicEntity jpeg;
    jpeg.width = 6000;
    jpeg.height = 4000;
    jpeg.jpegBlockGrid = QSize(16, 16);
    PhotoBasicEntity png = jpeg;
    png.jpegBlockGrid.reset();
    const FrameGeometry bottomFrame = frameGeometry(LayoutIds::bottom, 6000, 4000, 16);
    const FrameGeometry aroundFrame = frameGeometry(LayoutIds::around, 6000, 4000, 16);
    const FrameGeometry blurred = frameGeometry(LayoutIds::blur, 6000, 4000, 16);
    const FrameGeometry onPhoto = frameGeometry(LayoutIds::overlay, 6000, 4000, 16);
    const QRect inBar(300, 4200, 2000, 300);
    const QRect overPhoto(300, 3900, 2000, 300);
    ExportOptions defaults;
    ExportOptions off;
    off.keepJpegData = false;
    ExportOptions longEdge;
    longEdge.longEdge = 2048;
    ExportOptions largeEdge; // larger than the frame: written as framed
    largeEdge.longEdge = 8000;
    ExportOptions square;
    square.ratio = QSize(1, 1);
    ExportOptions quality80; // a chosen number asks for smaller files
    quality80.quality = 80;
    ExportOptions instagram;
    instagram.size = QSize(1080, 1350);
    const struct {
        const char* name;
        const FrameGeometry& geometry;
        const PhotoBasicEntity& photo;
        const ExportOptions& options;
        QRect inked;
        bool asks;
    } cases[] = {
        {"bottom bar with texts", bottomFrame, jpeg, defaults, inBar, true},
        {"border all round", aroundFrame, jpeg, defaults, inBar, true},
        {"no texts at all", bottomFrame, jpeg, defaults, QRect(), true},
        {"ratio padding", bottomFrame, jpeg, square, inBar, true},
        {"long edge larger than the frame", bottomFrame, jpeg, largeEdge, inBar, true},
        {"option off", bottomFrame, jpeg, off, inBar, false},
        {"a quality of 80", bottomFrame, jpeg, quality80, inBar, false},
        {"an exact size", bottomFrame, jpeg, instagram, inBar, false},
        {"not a JPEG", bottomFrame, png, defaults, inBar, false},
        {"text moved over the photo", bottomFrame, jpeg, defaults, overPhoto, false},
        {"long edge", bottomFrame, jpeg, longEdge, inBar, false},
        {"blurred", blurred, jpeg, defaults, QRect(), false},
        {"on-photo", onPhoto, jpeg, defaults, QRect(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(asksToKeepJpegData(c.geometry, c.photo, c.options, c.inked), c.asks);
    }
}

// A 4:2:0 JPEG (Qt writes that) of 640 x 480, on its 16-pixel grid.
ImageDetailInfoPtr gridPhoto(const QString& folder, const QString& templateKey) {
    auto photo = makePhoto(writeJpeg(folder, QStringLiteral("grid.jpg"), 640, 480), 640, 480, templateKey);
    photo->basicEntity.jpegBlockGrid = QSize(16, 16);
    return photo;
}

TEST(KeptJpegData, ExportKeepsThePhotoPixelForPixel) {
    QTemporaryDir folder;
    for (const QString& key : {LayoutIds::bottom, LayoutIds::around, LayoutIds::center, LayoutIds::instant}) {
        SCOPED_TRACE(key.toStdString());
        auto photo = gridPhoto(folder.path(), key);
        for (const bool keep : {true, false}) {
            ExportOptions options;
            options.keepJpegData = keep;
            QFuture<ExportedFrame> future = createExportImage(photo, options);
            ASSERT_TRUE(waitFor(future));
            const ExportedFrame frame = future.result();
            EXPECT_EQ(frame.lossless, keep) << frame.whyNotLossless.toStdString();
            const FrameGeometry g = checkedFrameGeometry(photo);
            const QImage written = QImage::fromData(frame.bytes).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(written.size(), QSize(g.canvasWidth, g.canvasHeight));
            // Away from the outermost pixels, whose smoothed chroma meets the
            // frame's, the photo is the very photo.
            const QImage source = QImage(photo->file).convertToFormat(QImage::Format_RGB32);
            const QRect inner(1, 1, 638, 478);
            const QImage area = written.copy(inner.translated(g.photoX, g.photoY));
            EXPECT_EQ(area == source.copy(inner), keep);
        }
    }
}

TEST(KeptJpegData, TextOverThePhotoIsDrawnIntoAReencodedPhoto) {
    QTemporaryDir folder;
    auto photo = gridPhoto(folder.path(), LayoutIds::bottom);
    QFuture<ExportedFrame> laidOut = createExportImage(photo, {});
    ASSERT_TRUE(waitFor(laidOut));
    ASSERT_TRUE(laidOut.result().lossless);
    // The model text dragged up into the photo.
    TextWatermarkPtr text = photo->templateSettingInfo.textWatermarkList.first();
    text->position = QPointF(40, 200);
    QFuture<ExportedFrame> moved = createExportImage(photo, {});
    ASSERT_TRUE(waitFor(moved));
    EXPECT_FALSE(moved.result().lossless);
    const QImage written = QImage::fromData(moved.result().bytes);
    EXPECT_TRUE(inkBounds(written.copy(0, 0, 640, 480)).isValid());
}

} // namespace
