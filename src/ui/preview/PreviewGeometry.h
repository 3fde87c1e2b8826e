#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

// The arithmetic of the zoomable preview, kept free of widgets so that it can
// be checked with tables of cases.
namespace PreviewGeometry {

// The zoom limits of the view transform (on top of the fit): it zooms in at
// least to maxZoom, and further where that is needed to reach maxPixelZoom.
inline constexpr double minZoom = 0.2;
inline constexpr double maxZoom = 4.0;
// Photo pixels per screen pixel the view may zoom in to (800 %).
inline constexpr double maxPixelZoom = 8.0;

// Scale that fits content into the available area: a large picture shrinks,
// a small one grows.
double fitScale(const QSizeF& content, const QSizeF& available);

// The largest view zoom when the fit shows `fitPixels` screen pixels per
// photo pixel.
double maxViewZoom(double fitPixels);

// Where a dragged item of `itemSize` at `position` goes after a movement of
// `delta` over an image of `imageSize` (all in image pixels). An item that
// fits stays entirely inside the image; a larger one keeps 50 pixels of
// overlap with it.
QPointF boundedDragPosition(const QPointF& position, const QSizeF& itemSize, const QSizeF& imageSize,
                            const QPointF& delta);

// The largest axis scale of a transform.
double maxAxisScale(const QTransform& transform);

// The factor after one Control-wheel step from `current`: down (positive
// vertical movement) zooms out by 0.9, up zooms in by 1.1, within minZoom
// and `maxFactor`.
double zoomStepFactor(double current, bool scrollingDown, double maxFactor = maxZoom);

// The view transform after a zoom step to `factor`: scaled by it and placed
// by the sizes of the zoom area and of the whole preview.
QTransform zoomStepTransform(double factor, const QSizeF& zoomArea, const QSizeF& outer);

// The zoom label for `pixelScale` screen pixels per photo pixel: "110%" for
// 1.1 (100 % shows each photo pixel on one screen pixel), one decimal below
// 10 % ("6.5%").
QString zoomPercentText(double pixelScale);

} // namespace PreviewGeometry
