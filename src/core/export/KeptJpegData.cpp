#include "core/export/KeptJpegData.h"

#include "core/photos/PhotoBasicEntity.h"

bool asksToKeepJpegData(const FrameGeometry& geometry, const PhotoBasicEntity& photo,
                        const ExportOptions& options, const QRect& inked) {
    if (!options.keepsJpegData() || !photo.jpegBlockGrid)
        return false;
    // A blurred background lays the photo on its own blurred copy, a shade
    // or rounded corners draw over it: such frames are encoded whole.
    if (geometry.blurredBackground || geometry.shadeHeight > 0 || geometry.cornerRadius > 0)
        return false;
    const QSize frame(geometry.canvasWidth, geometry.canvasHeight);
    const QSize canvas = options.placeOnCanvas(frame, geometry.blockGrid).canvas;
    if (options.writtenSize(canvas) != canvas)
        return false;
    const QRect photoArea(geometry.photoX, geometry.photoY, geometry.photoWidth, geometry.photoHeight);
    return !inked.intersects(photoArea);
}
