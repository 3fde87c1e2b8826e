/*
 * A graphics view whose whole scene-to-screen mapping is a fit of the content rectangle into the
 * viewport, followed by a user view transform for zoom and pan. Every change to either goes
 * through applyTransform, which sets the scene rect to exactly the visible area and emits
 * transformChanged. A press on a movable item that travels past the slop becomes itemDragged
 * deltas in image coordinates, and a press elsewhere pans. A release emits clicked or
 * itemDragFinished. Wheel zoom, zoomToPixelScale and panning keep part of the content on screen.
 */
#include "ui/preview/ZoomableImageWidget.h"

#include "ui/preview/CustomMovedWidget.h"
#include "ui/preview/PreviewGeometry.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Movement below this many pixels between press and release is a click.
constexpr double kClickSlop = 2.0;
// Wheel zoom about the pointer: this ratio per notch (120 eighths of a degree).
constexpr double kWheelRatioPerNotch = 1.1;
// After a pan, at least this many pixels of the content stay on screen.
constexpr double kVisibleMargin = 40.0;

} // namespace

ZoomableImageWidget::ZoomableImageWidget(QWidget* parent)
    : QGraphicsView(parent), _scene(new QGraphicsScene(this)) {
    setScene(_scene);
    setFrameShape(QFrame::NoFrame);
    // Scroll bars stay off because panning is done with the view transform, not by scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With no anchors, Qt does not shift the view on a transform change or resize; all placement
    // comes from fullTransform.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setDragMode(QGraphicsView::NoDrag);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    _scene->setItemIndexMethod(QGraphicsScene::NoIndex);
}

void ZoomableImageWidget::setContentRect(const QRectF& rect) {
    // An equal rectangle returns early, so a refresh with the same content neither refits nor
    // emits transformChanged.
    if (rect == _content)
        return;
    _content = rect;
    applyTransform();
}

void ZoomableImageWidget::setViewTransform(const QTransform& transform) {
    _viewTransform = transform;
    applyTransform();
}

QTransform ZoomableImageWidget::fullTransform() const {
    const QSizeF area = viewport()->size();
    // With no content there is nothing to fit, so only the view transform applies.
    if (_content.isEmpty())
        return _viewTransform;
    const double fit = PreviewGeometry::fitScale(_content.size(), area);
    // Row-vector order: move the content's top-left to the origin, scale by the fit, then centre
    // in the area. Example: content 1040x840 in 520x520 gives a fit of min(0.5, 0.62) = 0.5, so
    // 520x420 is shown, offset by (0, 50).
    const QTransform fitted = QTransform::fromTranslate(-_content.left(), -_content.top()) *
                              QTransform::fromScale(fit, fit) *
                              QTransform::fromTranslate((area.width() - _content.width() * fit) / 2,
                                                        (area.height() - _content.height() * fit) / 2);
    // The view transform applies after the fit, in viewport pixels, so the identity shows the
    // content fitted and centred.
    return fitted * _viewTransform;
}

void ZoomableImageWidget::applyTransform() {
    const QTransform full = fullTransform();
    // The scene rectangle is exactly what the viewport shows, so the view
    // never scrolls and the whole mapping (translation included) is `full`.
    const QRectF visible(QPointF(0, 0), QSizeF(viewport()->size()));
    setSceneRect(full.inverted().mapRect(visible));
    setTransform(full);
    // The scene rect equals the visible area, so any scroll offset would shift the picture.
    // Pinning both bars at their minimum keeps the mapping exactly `full`.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    viewport()->update();
    // Emitted on every call, including resizes and repeats of the same view transform.
    Q_EMIT transformChanged();
}

QPointF ZoomableImageWidget::viewToImage(const QPointF& viewPoint) const {
    return fullTransform().inverted().map(viewPoint);
}

QPointF ZoomableImageWidget::imageToView(const QPointF& imagePoint) const {
    return fullTransform().map(imagePoint);
}

double ZoomableImageWidget::totalScale() const {
    return PreviewGeometry::maxAxisScale(fullTransform());
}

double ZoomableImageWidget::pixelScale() const {
    // Multiplying by the device pixel ratio counts physical pixels, so 1.0 means one photo pixel
    // per device pixel on high-density screens.
    return totalScale() * devicePixelRatioF();
}

double ZoomableImageWidget::fitPixels() const {
    if (_content.isEmpty())
        return 0;
    // Returns 0 without content, which makes zoomToPixelScale return early.
    return PreviewGeometry::fitScale(_content.size(), viewport()->size()) * devicePixelRatioF();
}

double ZoomableImageWidget::maxViewZoom() const {
    return PreviewGeometry::maxViewZoom(fitPixels());
}

void ZoomableImageWidget::zoomToPixelScale(double wanted) {
    const double fit = fitPixels();
    const double current = PreviewGeometry::maxAxisScale(_viewTransform);
    // A current scale of 0 would mean a degenerate view transform, for which no zoom ratio exists.
    if (fit <= 0 || current <= 0)
        return;
    // Example: a fit of 0.25 device pixels per photo pixel and a wanted 1.0 give a factor of 4.
    // That is within the limit of 8 / 0.25 = 32.
    const double factor = std::clamp(wanted / fit, PreviewGeometry::minZoom, maxViewZoom());
    // About the middle of the view: what is there now stays there.
    const QPointF middle(viewport()->width() / 2.0, viewport()->height() / 2.0);
    // The zoom is applied as a ratio to the present scale because the view transform is
    // multiplied, not replaced. Moving the middle to the origin, scaling and moving it back keeps
    // that point fixed.
    const double ratio = factor / current;
    const QTransform zoomed = _viewTransform * QTransform::fromTranslate(-middle.x(), -middle.y()) *
                              QTransform::fromScale(ratio, ratio) *
                              QTransform::fromTranslate(middle.x(), middle.y());
    setViewTransform(keepContentVisible(zoomed));
}

CustomMovedWidget* ZoomableImageWidget::movableItemAt(const QPointF& viewPoint) const {
    const QPointF imagePoint = viewToImage(viewPoint);
    // Scene::items honours the clip of the image box and sorts topmost first.
    const QList<QGraphicsItem*> hits =
        _scene->items(imagePoint, Qt::IntersectsItemShape, Qt::DescendingOrder, transform());
    for (QGraphicsItem* hit : hits) {
        // Only CustomMovedWidget items count, so a press on the picture or the clip box beneath
        // them pans.
        if (auto* item = dynamic_cast<CustomMovedWidget*>(hit); item && item->isVisible())
            return item;
    }
    return nullptr;
}

void ZoomableImageWidget::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // Refits to the new viewport; the view transform is kept, so the zoom stays relative to the
    // new fit.
    applyTransform();
}

void ZoomableImageWidget::wheelEvent(QWheelEvent* event) {
    // Qt counts rotation away from the user as positive; "scrolling down" is
    // the opposite.
    double delta = event->angleDelta().y();
    if (delta == 0)
        delta = event->pixelDelta().y();
    // Touchpads send phase events without any movement; they zoom nothing.
    if (delta == 0) {
        event->accept();
        return;
    }
    const double current = PreviewGeometry::maxAxisScale(_viewTransform);
    if (event->modifiers() & Qt::ControlModifier) {
        // Control uses the fixed steps of zoomStepFactor, and zoomStepTransform recentres the
        // content, dropping any pan.
        zoomStep(delta < 0);
    } else {
        // Example: one notch up (delta 120) multiplies the scale by 1.1, and one notch down (-120)
        // divides it by 1.1.
        const double wanted = current * std::pow(kWheelRatioPerNotch, delta / 120.0);
        const double factor = std::clamp(wanted, PreviewGeometry::minZoom, maxViewZoom());
        // Nothing is set or emitted when the scale is already at a limit.
        if (current > 0 && factor != current) {
            const QPointF at = event->position();
            const double ratio = factor / current;
            // The zoom is about the pointer: the scene point under the cursor stays under it.
            const QTransform zoomed = _viewTransform * QTransform::fromTranslate(-at.x(), -at.y()) *
                                      QTransform::fromScale(ratio, ratio) *
                                      QTransform::fromTranslate(at.x(), at.y());
            setViewTransform(keepContentVisible(zoomed));
        }
    }
    event->accept();
}

void ZoomableImageWidget::zoomStep(bool out) {
    const double current = PreviewGeometry::maxAxisScale(_viewTransform);
    const double factor = PreviewGeometry::zoomStepFactor(current, out, maxViewZoom());
    // Without an outer-size provider, the widget's own size is used.
    const QSizeF outer = _outerSize ? _outerSize() : QSizeF(size());
    setViewTransform(PreviewGeometry::zoomStepTransform(factor, viewport()->size(), outer));
}

QTransform ZoomableImageWidget::keepContentVisible(const QTransform& transform) const {
    if (_content.isEmpty())
        return transform;
    // Recovers the fit alone by undoing the current view transform, so the candidate transform can
    // be tested against where the content would land.
    const QTransform fitted = fullTransform() * _viewTransform.inverted();
    const QRectF shown = (fitted * transform).mapRect(_content);
    const QRectF area(QPointF(0, 0), QSizeF(viewport()->size()));
    // The margin is capped at the shown size, so content narrower than 40 pixels must stay wholly
    // on screen.
    const double marginX = std::min(kVisibleMargin, shown.width());
    const double marginY = std::min(kVisibleMargin, shown.height());
    double dx = 0;
    double dy = 0;
    // Example: in an area 800 wide, content whose right edge lands at 10 gets dx = 40 - 10 = 30,
    // leaving 40 pixels showing.
    if (shown.right() < area.left() + marginX)
        dx = area.left() + marginX - shown.right();
    else if (shown.left() > area.right() - marginX)
        dx = area.right() - marginX - shown.left();
    if (shown.bottom() < area.top() + marginY)
        dy = area.top() + marginY - shown.bottom();
    else if (shown.top() > area.bottom() - marginY)
        dy = area.bottom() - marginY - shown.top();
    return transform * QTransform::fromTranslate(dx, dy);
}

void ZoomableImageWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // _lastPos follows each handled move, so a drag emits incremental deltas rather than totals
    // from the press.
    _pressPos = _lastPos = event->position();
    _moved = false;
    _pressedItem = movableItemAt(_pressPos);
    // The item is chosen at the press; a drag continues with it even after the pointer leaves it.
    _press = _pressedItem ? Press::Item : Press::Background;
    if (_press == Press::Background)
        viewport()->setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void ZoomableImageWidget::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is on, so moves also arrive with no button down; they go to the scene for
    // hover handling.
    if (_press == Press::None) {
        // Hover borders and cursors of the items.
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF now = event->position();
    if (!_moved) {
        const QPointF travel = now - _pressPos;
        // Below the slop, nothing moves and _lastPos stays at the press, so the first real step
        // carries the whole travel.
        if (std::hypot(travel.x(), travel.y()) < kClickSlop)
            return;
        _moved = true;
    }
    if (_press == Press::Item) {
        if (_pressedItem)
            Q_EMIT itemDragged(_pressedItem, viewToImage(now) - viewToImage(_lastPos));
    } else {
        const QPointF shift = now - _lastPos;
        // A pan adds the screen shift to the view transform, limited by keepContentVisible.
        setViewTransform(
            keepContentVisible(_viewTransform * QTransform::fromTranslate(shift.x(), shift.y())));
    }
    _lastPos = now;
    event->accept();
}

void ZoomableImageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || _press == Press::None) {
        event->ignore();
        return;
    }
    // The state is copied and reset before emitting, so a slot that reaches back into the view
    // sees no press under way.
    const bool click = !_moved;
    const Press press = _press;
    CustomMovedWidget* item = _pressedItem;
    _press = Press::None;
    _moved = false;
    _pressedItem = nullptr;
    viewport()->unsetCursor();
    if (click)
        Q_EMIT clicked(press == Press::Item ? item : nullptr);
    else if (press == Press::Item)
        Q_EMIT itemDragFinished();
    event->accept();
}

void ZoomableImageWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is two clicks; the second press starts like the first.
    mousePressEvent(event);
}
