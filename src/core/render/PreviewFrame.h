#pragma once

#include "core/layouts/FrameGeometry.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <utility>

// The preview's picture of a framed photo: the frame drawn at a fraction of
// its size, enough for the pixels the view shows. The texts, logo and line are
// not in it (the view draws them over it, in frame pixels), so it depends only
// on the photo and the frame's shape.
struct PreviewImage {
    QImage image;
    // The frame's size in pixels.
    QSize frameSize;
    // The canvas the export's ratio puts the frame on, in frame pixels: the
    // preview's coordinates (the frame's own size without a ratio). The
    // picture may hold fewer pixels; it is drawn over the whole canvas.
    QSize canvasSize;
    // Where the frame's top-left corner is on that canvas.
    QPoint frameAt;

    // A picture of the frame alone, on no larger canvas.
    static PreviewImage ofFrame(QImage image, const QSize& frame) {
        return {std::move(image), frame, frame, {}};
    }

    // Picture pixels per frame pixel.
    double scale() const { return canvasSize.width() > 0 ? double(image.width()) / canvasSize.width() : 0.0; }
};

// What a preview picture shows: the photo's file, the frame's shape and the
// canvas it sits on. Two renders of the same shape give the same picture,
// whatever the texts.
struct PreviewShape {
    QString file;
    FrameGeometry geometry; // with the frame off: the photo alone
    QRect shade;            // the on-photo template's shade, in frame pixels
    // The export ratio's canvas and the frame's place on it; empty: the
    // frame alone.
    QSize canvas;
    QPoint frameAt;
    bool operator==(const PreviewShape&) const = default;

    QSize frameSize() const { return QSize(geometry.canvasWidth, geometry.canvasHeight); }
    QSize canvasSize() const { return canvas.isEmpty() ? frameSize() : canvas; }
};

namespace PreviewFrame {

// The frame of an upright picture of the photo (any size: the frame is drawn
// at the picture's scale). `background`, when given, is the blurred
// template's canvas at any size; without it the blurred template gets a
// quick approximation of it. Safe on any thread.
QImage compose(const QImage& photo, const PreviewShape& shape, const QImage& background = QImage());

// The sharp preview picture from the photo's file bytes at `scale` (0 < scale
// <= 1) of the frame's size: decoded with shrink-on-load where the scale
// allows, turned upright, the blurred template's canvas made by the image
// library as the export makes it. Runs on a render thread; throws RenderError
// when the photo cannot be decoded.
PreviewImage render(const QByteArray& fileBytes, const PreviewShape& shape, double scale);

// The quick preview picture from the import's thumbnail: a few milliseconds,
// for the UI thread. Null when the thumbnail cannot be decoded.
PreviewImage fromThumbnail(const QByteArray& thumbnail, const PreviewShape& shape);

// The scale of the first sharp picture: twice the view's pixels (a frame
// fitted into `viewPixels`), never above the frame's own size.
double sharpScale(const QSize& frame, const QSizeF& viewPixels);

} // namespace PreviewFrame
