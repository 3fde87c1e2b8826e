/*
 * Pure arithmetic for the zoomable preview: the fit scale, the zoom limits, bounded drag
 * positions, wheel step factors and transforms, and the zoom label. Each function stands alone.
 * The view combines fitScale with a view transform whose zoom is capped by maxViewZoom and stepped
 * by zoomStepFactor.
 */
#include "ui/preview/PreviewGeometry.h"

#include <algorithm>
#include <cmath>

namespace PreviewGeometry {

double fitScale(const QSizeF& content, const QSizeF& available) {
    // Any empty or negative size gives 1.0, so callers never divide by zero or get a degenerate
    // scale.
    if (content.width() <= 0 || content.height() <= 0 || available.width() <= 0 || available.height() <= 0)
        return 1.0;
    return std::min(available.width() / content.width(), available.height() / content.height());
}

double maxViewZoom(double fitPixels) {
    if (fitPixels <= 0)
        return maxZoom;
    // Example: a fit of 0.5 screen pixels per photo pixel gives 8 / 0.5 = 16, so the view can
    // reach 800 %. A fit of 4 gives 8 / 4 = 2, which is below maxZoom, so 4 stays.
    return std::max(maxZoom, maxPixelZoom / fitPixels);
}

namespace {

double boundedAxis(double value, double itemExtent, double imageExtent) {
    // The test is strictly greater, so an item exactly as wide as the image takes the overhang
    // branch. For a 100-pixel image and item, that allows positions from -50 to 50.
    if (imageExtent - itemExtent > 0)
        return std::clamp(value, 0.0, imageExtent - itemExtent);
    // Larger than the image: it may hang out on either side, but 50 pixels of
    // it always stay over the image so it can still be grabbed.
    const double low = 50 - itemExtent;
    const double high = imageExtent - 50;
    // Example: an image of 1000 and an item of 1200 allow -1150 to 950. On an image under 50
    // pixels, low exceeds high, so the bounds are swapped to keep std::clamp's range in order.
    return std::clamp(value, std::min(low, high), std::max(low, high));
}

} // namespace

QPointF boundedDragPosition(const QPointF& position, const QSizeF& itemSize, const QSizeF& imageSize,
                            const QPointF& delta) {
    return {boundedAxis(position.x() + delta.x(), itemSize.width(), imageSize.width()),
            boundedAxis(position.y() + delta.y(), itemSize.height(), imageSize.height())};
}

double maxAxisScale(const QTransform& transform) {
    // Each value is the length of a row vector, so a rotation or shear does not shrink the
    // reported scale.
    const double sx = std::hypot(transform.m11(), transform.m12());
    const double sy = std::hypot(transform.m21(), transform.m22());
    return std::max(sx, sy);
}

double zoomStepFactor(double current, bool scrollingDown, double maxFactor) {
    // The upper bound is at least minZoom, so the clamp range is never inverted. Example: 3.8
    // stepping up gives 4.18, which the default maximum clamps to 4.0.
    return std::clamp(current * (scrollingDown ? 0.9 : 1.1), minZoom, std::max(minZoom, maxFactor));
}

// Example: a zoom area 800 wide, an outer width of 1000 and a factor of 1.1 translate by (800 -
// 1100) / 2 = -150.
QTransform zoomStepTransform(double factor, const QSizeF& zoomArea, const QSizeF& outer) {
    // Qt composes row vectors: scale first, then the translation.
    return QTransform::fromScale(factor, factor) *
           QTransform::fromTranslate((zoomArea.width() - outer.width() * factor) / 2,
                                     (zoomArea.height() - outer.height() * factor) / 2);
}

QString zoomPercentText(double pixelScale) {
    const double percent = pixelScale * 100;
    // Example: 9.94 shows "9.9%", but 9.96 would print "10.0" with one decimal, so it takes the
    // integer branch and shows "10%".
    if (percent < 9.95)
        return QStringLiteral("%1%").arg(percent, 0, 'f', 1);
    return QStringLiteral("%1%").arg(std::lround(percent));
}

} // namespace PreviewGeometry
