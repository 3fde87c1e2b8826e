#include "core/export/KeptJpegData.h"

#include "core/frame/FrameKeys.h"
#include "core/photos/PhotoBasicEntity.h"

bool asksToKeepJpegData(const FrameGeometry& geometry, const PhotoBasicEntity& photo,
                        const ExportOptions& options, const QRect& inked) {
    if (!options.keepsJpegData() || !photo.jpegBlockGrid)
        return false;
    // The blurred template lays the photo on its own blurred copy, the
    // on-photo template draws over it: both are encoded whole.
    const QString& key = geometry.templateKey;
    if (key == FrameKeys::templateGaussianBlur || key == FrameKeys::templateOverlay)
        return false;
    const QSize frame(geometry.canvasWidth, geometry.canvasHeight);
    const QSize canvas = options.placeOnCanvas(frame, geometry.blockGrid).canvas;
    if (options.writtenSize(canvas) != canvas)
        return false;
    const QRect photoArea(geometry.photoX, geometry.photoY, geometry.photoWidth, geometry.photoHeight);
    return !inked.intersects(photoArea);
}
