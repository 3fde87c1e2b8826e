#include "core/render/PreviewFrame.h"

#include "core/imagebridge/ImageExTool.h"
#include "core/render/RenderError.h"
#include "core/render/WatermarkPainter.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The view of a frame nobody has told us about: about a 1000 x 800 pixel view.
const QSizeF kDefaultViewPixels(1000, 800);

// Above this scale the photo is decoded whole by Qt instead of shrunk on load
// by the image library: no JPEG to encode and decode again in between.
constexpr double kDirectDecodeScale = 0.5;

// The blurred canvas of the export is made from a reduced copy anyway; a
// quarter of the photo is plenty for the preview's.
constexpr double kBackgroundScale = 0.25;

bool isBlurred(const PreviewShape& shape) {
    return shape.geometry.blurredBackground;
}

int scaled(int value, double scale) {
    return static_cast<int>(std::lround(value * scale));
}

// The photo upright, decoded by Qt: the 100 % view of a large photo. Only
// formats Qt decodes as the library does: a RAW file is a TIFF to Qt's TIFF
// plugin, which would show its small first picture; such files are shrunk by
// the library (null here).
QImage decodeWhole(const QByteArray& bytes, int width) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png" && format != "webp")
        return {};
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() || image.width() == width)
        return image;
    return image.scaledToWidth(width, Qt::SmoothTransformation);
}

// The size an encoded picture declares, without decoding it.
QSize encodedSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// The photo upright at `width`, shrunk on load by the image library (any
// format it reads), as encoded bytes.
QByteArray shrunk(const QByteArray& bytes, int width) {
    return ImageExTool::compressImage(bytes, std::max(1, width), 0, 95).imageBytes;
}

// The blurred template's canvas made by the image library from a small
// encoded copy of the photo, `scale` its width over the photo's.
// The blurred background reaches the whole canvas of the export's ratio, as
// in the export.
QImage blurredCanvas(const QByteArray& small, const PreviewShape& shape, double scale) {
    const FrameGeometry& g = shape.geometry;
    const QMargins margins = g.blurMarginsOn(shape.canvasSize(), shape.frameAt);
    const QByteArray bytes = ImageExTool::applyBlurShadow(
        scaled(g.shadow1, scale), scaled(g.shadow2, scale), scaled(margins.left(), scale),
        scaled(margins.top(), scale), scaled(margins.right(), scale), scaled(margins.bottom(), scale), small,
        g.blur * scale);
    return QImage::fromData(bytes);
}

// A quick stand-in for the blurred canvas: the photo enlarged to cover the
// canvas, smoothed by a round trip through a tiny copy.
QImage approximateBlur(const QImage& photo, const QSize& canvas, double blurPixels) {
    const QImage cover = photo.scaled(canvas, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QImage centred =
        cover.copy((cover.width() - canvas.width()) / 2, (cover.height() - canvas.height()) / 2,
                   canvas.width(), canvas.height());
    const double step = std::max(1.0, blurPixels);
    const QSize tiny(std::max(1, int(canvas.width() / step)), std::max(1, int(canvas.height() / step)));
    return centred.scaled(tiny, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(canvas, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

namespace PreviewFrame {

QImage compose(const QImage& photo, const PreviewShape& shape, const QImage& background) {
    const FrameGeometry& g = shape.geometry;
    if (photo.isNull() || g.photoWidth <= 0)
        return {};
    const double s = double(photo.width()) / g.photoWidth;
    const QSize whole = shape.canvasSize();
    const QSize size(std::max(1, scaled(whole.width(), s)), std::max(1, scaled(whole.height(), s)));
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return {};
    // Areas the photo does not cover take the frame's colour, as in the
    // export.
    canvas.fill(g.background);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isBlurred(shape)) {
        const QImage under = background.isNull() ? approximateBlur(photo, size, g.blur * s) : background;
        painter.drawImage(QRectF(canvas.rect()), under);
    }
    const QPoint at = shape.frameAt;
    painter.drawImage(
        QRectF((at.x() + g.photoX) * s, (at.y() + g.photoY) * s, g.photoWidth * s, g.photoHeight * s), photo);
    if (!shape.shade.isEmpty()) {
        // The same shade as the export's, drawn at the picture's scale.
        painter.scale(s, s);
        painter.translate(at);
        WatermarkPainter::paintShade(painter, shape.shade);
    }
    painter.end();
    return canvas;
}

PreviewImage render(const QByteArray& fileBytes, const PreviewShape& shape, double scale) {
    const FrameGeometry& g = shape.geometry;
    scale = std::clamp(scale, 0.0, 1.0);
    const int width = std::max(1, scaled(g.photoWidth, scale));
    QImage photo;
    QByteArray small;
    if (scale > kDirectDecodeScale)
        photo = decodeWhole(fileBytes, width);
    if (photo.isNull()) {
        small = shrunk(fileBytes, width);
        photo = QImage::fromData(small);
    }
    if (photo.isNull())
        throw RenderError(Reason(Reason::Key::previewNotDecoded));

    QImage background;
    if (isBlurred(shape)) {
        const double backgroundScale = std::min(scale, kBackgroundScale);
        if (small.isEmpty() || scale > kBackgroundScale)
            small = shrunk(fileBytes, scaled(g.photoWidth, backgroundScale));
        const QSize smallSize = encodedSize(small);
        if (!smallSize.isEmpty())
            background = blurredCanvas(small, shape, double(smallSize.width()) / g.photoWidth);
    }
    return {compose(photo, shape, background), shape.frameSize(), shape.canvasSize(), shape.frameAt};
}

PreviewImage fromThumbnail(const QByteArray& thumbnail, const PreviewShape& shape) {
    const QImage photo = QImage::fromData(thumbnail);
    if (photo.isNull())
        return {};
    return {compose(photo, shape), shape.frameSize(), shape.canvasSize(), shape.frameAt};
}

double sharpScale(const QSize& frame, const QSizeF& viewPixels) {
    if (frame.isEmpty())
        return 1.0;
    const QSizeF view = viewPixels.isEmpty() ? kDefaultViewPixels : viewPixels;
    const double fit = std::min(view.width() / frame.width(), view.height() / frame.height());
    return std::clamp(2 * fit, 0.01, 1.0);
}

} // namespace PreviewFrame
