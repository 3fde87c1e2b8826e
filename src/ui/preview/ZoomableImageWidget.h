#pragma once

#include <QGraphicsView>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <functional>

class CustomMovedWidget;
class QGraphicsScene;

// A zoom-and-pan view over a scene in image pixels. The content rectangle is
// fitted into the view (scaled down or up) and centred; the view transform,
// kept by this widget, is applied on top of that fit in view coordinates.
// Identity means "fitted".
//
// Input: a Control-wheel step zooms by a fixed ratio about the middle; a
// plain wheel zooms about the pointer; dragging the
// background pans; pressing on a CustomMovedWidget and moving drags it (the
// owner applies the movement); a click without movement reports the item
// under the pointer, or null.
class ZoomableImageWidget : public QGraphicsView {
    Q_OBJECT
public:
    explicit ZoomableImageWidget(QWidget* parent = nullptr);

    // The rectangle of the scene (in image pixels) that is fitted and centred.
    void setContentRect(const QRectF& rect);
    QRectF contentRect() const { return _content; }

    QTransform viewTransform() const { return _viewTransform; }
    void setViewTransform(const QTransform& transform);
    // Back to fitted and centred.
    void resetViewTransform() { setViewTransform(QTransform()); }

    // The size of the whole preview that holds this view; a zoom step places
    // the content by it.
    void setOuterSizeProvider(std::function<QSizeF()> provider) { _outerSize = std::move(provider); }
    // One zoom step about the middle, as a Control-wheel notch (the keyboard's
    // Ctrl++ and Ctrl+-).
    void zoomStep(bool out);

    // The one conversion between view (viewport) and image coordinates.
    QPointF viewToImage(const QPointF& viewPoint) const;
    QPointF imageToView(const QPointF& imagePoint) const;
    // Scale from image pixels to view pixels: fit times zoom.
    double totalScale() const;
    // Screen (device) pixels per image pixel: 1 shows each image pixel on
    // one pixel of the screen, whatever the fit and the screen's scale.
    double pixelScale() const;
    // Zooms about the middle of the view to `pixelScale` (within the
    // limits): 1 for the 1:1 view.
    void zoomToPixelScale(double pixelScale);

    // The topmost frame item under a viewport point, honouring clipping.
    CustomMovedWidget* movableItemAt(const QPointF& viewPoint) const;

Q_SIGNALS:
    void clicked(CustomMovedWidget* item);
    // A drag moved `item` by `imageDelta` image pixels.
    void itemDragged(CustomMovedWidget* item, QPointF imageDelta);
    // The button was released after dragging an item.
    void itemDragFinished();
    // The mapping of image pixels to the viewport changed (zoom, pan, a new
    // content rectangle, a new size).
    void transformChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Image pixels to viewport pixels: the fit, then the view transform.
    QTransform fullTransform() const;
    void applyTransform();
    // Keeps a part of the content on screen after a pan or pointer zoom.
    QTransform keepContentVisible(const QTransform& transform) const;
    // Screen pixels per image pixel of the fit alone, and the largest view
    // zoom it allows.
    double fitPixels() const;
    double maxViewZoom() const;

    QGraphicsScene* _scene;
    QRectF _content;
    QTransform _viewTransform;
    std::function<QSizeF()> _outerSize;

    enum class Press { None, Item, Background };
    Press _press = Press::None;
    bool _moved = false;
    QPointF _pressPos;
    QPointF _lastPos;
    QPointer<CustomMovedWidget> _pressedItem;
};
